// ct_DirScan: lists the plain files, or the sub-directories, of one
// directory whose names match a wildcard pattern ('*' any run of bytes, '?'
// one byte; a pattern ending in ".*" also matches the name without the dot,
// so "*.*" matches every name). Names are listed in byte order, so a scan
// gives the same result on every machine.
//
// A file scan lists regular files (a link counts as what it points to) and
// skips hidden names (a leading '.'). A directory scan lists directories,
// "." and ".." among them, and skips other hidden names.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "kelbrin/timedate.h"

class ct_DirScan {
 public:
  // Empty pattern, no match.
  ct_DirScan() = default;
  explicit ct_DirScan(const char* path);

  // The search path: a directory part and a name pattern. No match after it.
  void SetPath(const char* path);
  // Start a scan of plain files, or of sub-directories; return found.
  int ResetFile();
  int ResetDirectory();
  // The next match; needs a current one. Returns found.
  int Next();

  int IsFound() const { return s_Found; }
  // Of the current match.
  const char* GetFullName() const;
  int64_t GetSize() const;
  void GetTime(ct_TimeDate& time) const;
  int IsReadOnly() const;
  // The match is a symbolic link (a walk does not enter those).
  int IsLink() const { return s_Found && b_Link; }

  // Whether name matches the wildcard pattern.
  static bool Matches(const char* pattern, const char* name);

 private:
  int Start(int directories);
  // Moves to the first listed name from i_Next on that the scan accepts.
  int Seek();

  std::string co_Pattern;
  int16_t s_Directories = 0;
  int16_t s_Found = 0;

  // The names of the directory that match, sorted, and the next to look at.
  std::vector<std::string> co_Names;
  size_t i_Next = 0;

  // The record of the current match.
  std::string co_Name;
  int64_t l_Size = 0;
  timespec t_Modified{};
  bool b_ReadOnly = false;
  bool b_Link = false;
};
