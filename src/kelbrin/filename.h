// ct_FileName: one host file name held as a string, split into drive, path,
// name and extension. '/' separates directories and ends every path part; a
// backslash is an ordinary byte. The host has no drives, so the drive part is
// always empty. The extension follows the last '.' of the final component;
// dots that lead the component belong to the name (".profile" is a name).
// Names are bytes, compared byte for byte and never case-folded.
//
// An invalid name is not an error: the valid flag and the tests say what is
// wrong. Bad positions or arguments of the low-level members are internal
// errors.
#pragma once

#include <cstdint>

#include "kelbrin/str.h"

// The test of one part while a name is parsed: required, optional or
// forbidden. In CompTo: compare, compare when this name has it, ignore.
using fntest = int;
inline constexpr fntest kFnRequired = 0;
inline constexpr fntest kFnOptional = 1;
inline constexpr fntest kFnForbidden = 2;
inline constexpr fntest kFnCompare = 0;
inline constexpr fntest kFnIfPresent = 1;
inline constexpr fntest kFnIgnore = 2;

class ct_FileName {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  // Class limits, the host's own: no drive, PATH_MAX - 1 bytes of path with
  // its separators, NAME_MAX bytes for the final component (name, dot and
  // extension together) and for the extension.
  static uint16_t u_MaxDrive;
  static uint16_t u_MaxPath;
  static uint16_t u_MaxName;
  static uint16_t u_MaxExt;
  static uint16_t u_PathSize;  // read by no operation here
  static unsigned GetMaxDrive() { return u_MaxDrive; }
  static unsigned GetMaxPath() { return u_MaxPath; }
  static unsigned GetMaxName() { return u_MaxName; }
  static unsigned GetMaxExt() { return u_MaxExt; }
  static void SetMaxDrive(unsigned n) { u_MaxDrive = static_cast<uint16_t>(n); }
  static void SetMaxPath(unsigned n) { u_MaxPath = static_cast<uint16_t>(n); }
  static void SetMaxName(unsigned n) { u_MaxName = static_cast<uint16_t>(n); }
  static void SetMaxExt(unsigned n) { u_MaxExt = static_cast<uint16_t>(n); }

  // Empty, all positions 0, not valid.
  ct_FileName() = default;
  ct_FileName(const char* text, fntest drive, fntest path, fntest name, fntest ext);
  // Copies keep the positions with the text; there is no cheaper move.
  ct_FileName(const ct_FileName&) = default;
  ct_FileName& operator=(const ct_FileName&) = default;
  // Every part optional.
  ct_FileName& operator=(const char* text);

  // The result of the last validity check, and the whole text.
  int IsValid() const { return s_Valid; }
  const char* GetStr() const { return co_Text.GetStr(); }
  unsigned GetLen() const { return co_Text.GetLen(); }

  int HasDrive() const { return us_DriveEnd != 0; }
  int HasPath() const { return us_DriveEnd < us_PathEnd; }
  int HasName() const { return us_PathEnd < us_ExtStart - HasDot(); }
  int HasExt() const { return us_ExtStart < co_Text.GetLen(); }
  int HasDot() const { return us_ExtStart != 0 && co_Text.GetStr()[us_ExtStart - 1] == '.'; }
  int HasWildCards() const;
  int IsAbs() const { return HasPath() && co_Text.GetStr()[us_DriveEnd] == '/'; }
  int IsRel() const { return !IsAbs(); }
  int DriveOK() const;
  int PathOK() const;
  int NameOK() const;
  int ExtOK() const;
  int AllOK() const { return DriveOK() && PathOK() && NameOK() && ExtOK(); }

  // The parts, by value.
  Text GetDrive() const { return Move(0, us_DriveEnd); }
  Text GetPath() const { return Move(us_DriveEnd, us_PathEnd); }
  Text GetFullPath() const { return Move(0, us_PathEnd); }
  Text GetName() const { return Move(us_PathEnd, us_ExtStart - HasDot()); }
  Text GetExt() const { return Move(us_ExtStart, co_Text.GetLen()); }
  Text GetFullName() const { return Move(us_PathEnd, co_Text.GetLen()); }
  // Always 0 on the host.
  int GetDriveNo() const;

  // Each replaces one part, then sets valid := AllOK() and returns it. The
  // drive setters change nothing on the host.
  int SetDrive(const char* text);
  int SetPath(const char* text);
  int SetFullPath(const char* text);
  int SetName(const char* text);
  int SetExt(const char* text);  // an empty text keeps an existing dot
  int SetFullName(const char* text);
  int SetDriveNo(int n);
  // The parser: replaces the whole text and finds the parts.
  int SetAll(const char* text, fntest drive, fntest path, fntest name, fntest ext);

  // 1 when every compared part is equal (byte for byte), else 0.
  int CompTo(const ct_FileName& other, fntest drive, fntest path, fntest name, fntest ext) const;

  // Puts the path of base in front of this name's path.
  void InsertPath(const char* base);
  // Puts the relative path rel behind this name's path.
  void AppendPath(const char* rel);
  // Drops "." components, empty components and each "dir/.." pair.
  void CompressPath();
  void ToAbs(const char* base);
  void ToRel(const char* base);

  // Low-level members.
  Text Move(unsigned start, unsigned end) const;
  // Replaces [a, b) by text; returns the change of length.
  int Replace(unsigned a, unsigned b, const char* text);
  // Ends a path part without a separator with one.
  void CheckBackslash();
  static int FindNot(const char* range, unsigned n, const char* chars);

 private:
  void Recheck() { s_Valid = static_cast<int16_t>(AllOK()); }
  unsigned NameLen() const { return us_ExtStart - HasDot() - us_PathEnd; }

  int16_t s_Valid = 0;
  uint16_t us_DriveEnd = 0;
  uint16_t us_PathEnd = 0;
  uint16_t us_ExtStart = 0;
  Text co_Text;
};
