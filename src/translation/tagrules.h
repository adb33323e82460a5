// The rules of the formatting-code check and the comparisons of one pair of
// segment copies (source and target) by them.
//
// The rules of one file format come from the section of that format in
// "tagtest.ini" of the program directory (read by ct_TagTestReader), or,
// when the file was read and gave no rule, from the project's tag patterns.
// A file that cannot be opened leaves the set empty: no rule, no fallback,
// no message. The set is kept between runs for the same format name, so a
// run after a stopped one does not read the file again.
//
// The checks work on copies. CheckTags compares, rule by rule, the matches
// in the source with those in the target (missing, added, and for rules
// with the order flag out of order), then removes what each rule matched
// from both copies, so later rules and the number check no longer see it.
// CheckNumbers looks for every number of the source, converted to the
// target's separators, among the numbers of the target. Every finding is a
// Yes/No question whether to ignore it: Yes goes on, No answers false and
// the check run stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "coll/array.h"
#include "kelbrin/bin/policy.h"
#include "kelbrin/str.h"
#include "platform/dusmora/project.h"
#include "platform/win/types.h"
#include "translation/strexpr.h"

// One match of a rule in a segment text.
struct ct_TagMatch {
  uint16_t u_Used = 0;
  uint16_t u_Pos = 0;
  uint16_t u_Len = 0;
};

class ct_TagRuleSet {
 public:
  using Text = gStr<Bn_Bl, unsigned>;
  using Rules = gArr<ct_StrExpr, Bn_Bl>;
  using Matches = gArr<ct_TagMatch, Bn_Bl>;

  static constexpr char kFileName[] = "tagtest.ini";
  // String numbers (plus the interface-language base).
  static constexpr int kCaption = 51;
  static constexpr int kNumberMissing = 53;
  static constexpr int kTagMissing = 54;
  static constexpr int kTagOrder = 55;
  static constexpr int kTagAdded = 56;
  // A question holds at most this many bytes with its NUL; its string at
  // most kMaxStringText characters.
  static constexpr std::size_t kQuestionSize = 250;
  static constexpr std::size_t kMaxStringText = 200;

  // The set of the process, empty at start-up.
  static ct_TagRuleSet* TheRules();

  // The rules of the format from tagtest.ini of the program directory, with
  // the current project's tag patterns as fallback. Nothing happens when the
  // set already holds that format (the empty name at start-up included).
  void Load(const char* format);
  // The same from a named file and fallback patterns.
  void LoadFrom(const std::string& path, const char* format, const std::vector<ct_TagPattern>& fallback);
  void Clear();

  const Rules& GetRules() const { return a_Rules; }
  const Text& GetSection() const { return co_Section; }

  // true: go on; false: a question was answered No. CheckTags removes what
  // its rules matched from both copies; CheckNumbers changes neither.
  bool CheckTags(Text& target, Text& source, HWND window);
  bool CheckNumbers(const Text& target, const Text& source, int decimal, int thousands, HWND window);

  // The matches of the rule in the text, in text order, not overlapping; a
  // match of length 0 is passed over.
  static void CollectMatches(const ct_StrExpr& rule, const Text& text, Matches& matches);
  bool CompareMatches(const Text& target, Matches& targetMatches, const Text& source, const Matches& sourceMatches,
                      int order, int csens, HWND window);
  // Deletes the matched characters, last match first; a match beyond the
  // text's end is passed over.
  static void RemoveMatches(Text& text, const Matches& matches);

  // Shows the position to the user and asks the question of the string
  // number about the text; true for Yes (ignore the finding).
  bool AskIgnore(HWND window, int string, const char* text);

  // The source number n as the target writes it: decimal choice 0..3 and
  // thousands choice 0..7 of the check's options.
  static std::string ConvertNumber(const std::string& n, int decimal, int thousands);
  // format (one %s) with arg into at most cap - 1 bytes: a long argument is
  // shortened with "..." so that the whole question fits, never in the
  // middle of a double-byte character of the language type.
  static std::string FormatQuestion(const std::string& format, const char* arg, std::size_t cap, int type);

  // The language type of the segment texts, for shortening questions.
  int16_t i_TextLang = 0;

 private:
  bool AddRule(const char* line);

  Rules a_Rules{};
  Text co_Section{};
};
