// The program's command line and configuration. The editor starts it with
// -j (started by the editor: end with the last conversation), -F<n> (the
// dictionary set n of vandelix.ini), -M<text> (one dictionary by name, the
// text upper-cased by the editor) and -S (silent start), each switch one
// argument; unknown switches are ignored. The program's own commands:
//   --import FILE.tsv --base X.vlq   fill a term base from a term list
//   --export FILE.tsv --base X.vlq   write a term base out as a term list
//   --selftest [--base X.vlq]        check the base and the marking, print "ok"
//   --serve                          serve the link until stopped (without -j)
// --encoding NAME reads or writes the list in that encoding (UTF-8, say)
// and converts to and from the base's code page (CP1252 unless the base
// names another). --home DIR names the program directory (else CORVANE_HOME, else
// $XDG_DATA_HOME/corvane or ~/.local/share/corvane); --source-lang and
// --target-lang give a new base its language codes.
#pragma once

#include <string>
#include <vector>

namespace vandelix {

struct ct_Options {
  bool startedByEditor = false;
  bool silent = false;
  int dictionarySet = 0;
  std::string dictionaryName;  // -M
  bool selfTest = false;
  bool serve = false;  // serve the link also when not started by the editor
  std::string importFile;
  std::string exportFile;
  std::string base;
  std::string home;
  std::string sourceLang;
  std::string targetLang;
  std::string encoding;
  std::vector<std::string> errors;
};

ct_Options ParseOptions(int argc, const char* const* argv);

// The program directory, with its closing '/'.
std::string ProgramDirectory(const ct_Options& options);

// The dictionaries to search, in order: the -M one, else set -F<n> of
// vandelix.ini ([Set<n>], falling back to [Dictionaries]): Count=k and
// Main1..Maink, relative to the program directory unless absolute.
std::vector<std::string> DictionaryPaths(const ct_Options& options, const std::string& programDir);

// An existing file of that name, trying the exact name first, then a match
// ignoring case in its directory; the name itself when none exists.
std::string ResolveName(const std::string& path);

}  // namespace vandelix
