// Tab-separated term lists, the program's own way to fill and empty a term
// base: one term a line, "source<TAB>target" or "source<TAB>target<TAB>note".
// Empty lines and lines starting with '#' are skipped; a line ends with LF
// or CR LF. Lines with the same source term become one entry with several
// targets. Bytes are kept as they are (the code page of the languages).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vandelix/termbase.h"

namespace vandelix {

// Longest field: a term must fit the link's text block with its NUL.
inline constexpr std::size_t kMaxTermBytes = 4091;

struct ct_TermLine {
  std::size_t lineNo = 0;
  std::string source;
  std::string target;
  std::string note;
};

struct ct_TermListError {
  std::size_t lineNo = 0;
  std::string reason;
};

struct ct_TermList {
  std::vector<ct_TermLine> lines;
  std::vector<ct_TermListError> errors;
};

// Reads every line; a bad line is listed with its number and why.
ct_TermList ParseTermList(std::string_view bytes);

struct ct_ImportCount {
  std::size_t entries = 0;  // new entries
  std::size_t targets = 0;  // target terms added
  std::size_t known = 0;    // pairs the base already held
};
// Imports the lines in one transaction; false (nothing stored) on a write
// error, with error set.
bool ImportTermList(ct_TermBase& base, const std::vector<ct_TermLine>& lines, ct_ImportCount& count,
                    std::string& error);

// The whole base as a term list, one line per pair (a source without a
// target gets an empty target field). Tabs and line ends inside a term
// become blanks.
bool ExportTermList(ct_TermBase& base, std::string& out);

// The term list that fills a dictionary on first use: the dictionary's name
// with ".tsv" in place of ".vlq".
std::string SeedListFor(const std::string& dictionaryPath);
// Creates a dictionary that does not exist yet from its term list when one
// lies beside it. False (and no file left behind) when the list is bad;
// true with nothing done when there is no list or the dictionary exists.
// listPath empty: SeedListFor(dictionaryPath).
bool SeedDictionary(const std::string& dictionaryPath, std::string& error, const std::string& listPath = {});

}  // namespace vandelix
