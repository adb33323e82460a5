// The tag class table: named kinds of tags for the file format of the current
// project, read from vostrel.ini in the program directory. The status line
// shows a tag's class name in place of the tag text.
//
// vostrel.ini, one entry per line, each line trimmed of " \n\r\t" first:
//   [Format]            a header; the wanted section is the first header
//                       whose text after '[' begins with the format name,
//                       in any letter case (the ']' is not looked at)
//   Name=1 pattern      name up to the first '=', then the case flag ('1'
//                       case-sensitive, anything else not), one separator
//                       byte whatever it is, and the pattern to the end
// The section ends at the next line that begins with '['. Lines of the
// section without '=' are ignored. An entry that ends at its '=' or its case
// flag, and one whose pattern does not compile, is skipped without a word;
// so is a missing file or section.
#pragma once

#include <cstdint>

#include "coll/array.h"
#include "kelbrin/regexpr.h"
#include "kelbrin/str.h"

struct ct_TagClass {
  ct_RegExpr o_Regex{};  // compiled from the entry's pattern; always valid
  gStr<Bn_Bl, unsigned> co_Name{};
};

// A compiled expression owns its terms and elements through plain pointers
// and holds no pointer into itself, so an entry may move as raw bytes.
KB_DECLARE_RELOCATABLE(ct_TagClass);

// 1-based, in the order of the lines of the file.
class ct_TagClassTable : public gArr<ct_TagClass, Bn_Bl> {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  // Empties the table and loads the entries of the section of vostrel.ini
  // named `section` (not null; an empty name takes the first header).
  void Load(const char* section);
  // Destroys every entry and frees the array.
  void Clear() { DelAll(); }
  // Replaces text by the name of the first class whose expression matches
  // all of it and gives 1; leaves it unchanged and gives 0 when none does.
  int Classify(Text& text);
};

// The one table of the program: empty at start, emptied at exit.
ct_TagClassTable* GetTagClassTable();
