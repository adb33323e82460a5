/*
 * Gathers bytes into lines and passes through three states: before the wanted section, inside it,
 * and done. An unfinished line stays in s_Line between calls, so pieces may be cut anywhere; End
 * must follow the last piece to take a line without a line feed.
 */
#include "translation/tagtest_reader.h"

#include <cstring>

#include "kelbrin/charstr.h"

ct_TagTestReader::ct_TagTestReader(const char* format) : s_Format(format != nullptr ? format : "") {}

std::string ct_TagTestReader::Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

bool ct_TagTestReader::OpensSection(const std::string& line, const std::string& format) {
  if (line.empty() || line[0] != '[') return false;
  if (line.size() - 1 < format.size()) return false;
  for (std::size_t i = 0; i < format.size(); ++i)
    if (ICompChar(line[i + 1], format[i]) != 0) return false;
  return true;
}

void ct_TagTestReader::TakeLine() {
  const std::string line = Trim(s_Line);
  s_Line.clear();
  b_Overlong = false;
  if (line.empty()) return;
  if (line[0] == '[') {
    // Any further header ends the section, even one naming the same format, so only the first such
    // section counts.
    if (i_State == kInside) {
      i_State = kDone;
    } else if (i_State == kBefore && OpensSection(line, s_Format)) {
      i_State = kInside;
    }
    return;
  }
  if (i_State == kInside) a_Lines.push_back(line);
}

bool ct_TagTestReader::Feed(const char* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n && i_State != kDone; ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      // End takes the pending line only while the state is not kDone, so it has to run first.
      End();
      i_State = kDone;
      break;
    }
    if (c == '\n') {
      TakeLine();
      continue;
    }
    if (c == '\r' || b_Overlong) continue;
    s_Line.push_back(c);
    if (s_Line.size() == kMaxLine) b_Overlong = true;
  }
  return i_State != kDone;
}

void ct_TagTestReader::End() {
  if (i_State != kDone && !s_Line.empty()) TakeLine();
  s_Line.clear();
}
