// The checked reader of the rules file of the formatting-code check. It
// takes the file's bytes in pieces of any size and keeps the rule lines of
// the first section of one file format; it never looks at a rule itself.
//
// The file's conventions: lines end with LF and every CR is dropped; a line
// holds at most kMaxLine characters and the rest of a longer line is not
// read (it never becomes a line of its own); every line is trimmed of
// blanks, tabs, CR and LF at both ends and empty lines are skipped; a NUL
// byte ends the file. A line that begins with '[' is a section header. The
// header opens the wanted section when the text behind the '[' begins with
// the format name, letters compared without case; the closing ']' is
// neither needed nor looked at, so "[RTF 6]" opens "RTF" and so does
// "[RTFX]" (stored files name their sections so). The section runs to the
// next header or the end; reading stops there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ct_TagTestReader {
 public:
  static constexpr std::size_t kMaxLine = 32767;
  static constexpr char kBlanks[] = " \n\r\t";

  explicit ct_TagTestReader(const char* format);

  // Takes the next bytes of the file. false once nothing more is wanted
  // (the section ended, or a NUL ended the file): the caller may stop.
  bool Feed(const char* bytes, std::size_t n);
  // The end of the file: the last line, when it had no LF.
  void End();

  // The rule lines of the section, trimmed, in file order.
  const std::vector<std::string>& RuleLines() const { return a_Lines; }
  // Whether a header opened the wanted section.
  bool SectionFound() const { return i_State != kBefore; }

  // Trims blanks, tabs, CR and LF at both ends.
  static std::string Trim(const std::string& s);
  // Whether a trimmed line is a header that opens the format's section.
  static bool OpensSection(const std::string& line, const std::string& format);

 private:
  enum State { kBefore, kInside, kDone };
  void TakeLine();

  std::string s_Format{};
  std::string s_Line{};
  bool b_Overlong = false;  // the current line reached kMaxLine: the rest is skipped
  State i_State = kBefore;
  std::vector<std::string> a_Lines{};
};
