/*
 * Holds an edit control's bytes and selection and works out its lines only when somebody asks.
 * User edits go through ReplaceSelection, which stores the old text and selection for Undo before
 * it touches anything. SetText, ReplaceSelection, Undo and SetWrap each mark the line table stale,
 * and the next line query rebuilds it in Lines(). Left and Right only compute positions and leave
 * the selection alone.
 */
#include "platform/win/ctl_edit_text.h"

#include <algorithm>

namespace win::ctl {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

void EditText::SetText(std::string_view text) {
  b_LinesValid = false;
  s_Text.assign(text);
  n_Anchor = n_Caret = 0;
  b_CanUndo = false;
}

size_t EditText::Clamp(size_t pos) const {
  pos = std::min(pos, s_Text.size());
  // A position between CR and LF moves back before the CR: in "ab\r\n", 3 becomes 2.
  if (pos > 0 && pos < s_Text.size() && s_Text[pos - 1] == '\r' && s_Text[pos] == '\n') --pos;
  return pos;
}

void EditText::Select(size_t anchor, size_t caret) {
  n_Anchor = Clamp(anchor);
  n_Caret = Clamp(caret);
}

EditText::Change EditText::ReplaceSelection(std::string_view text) {
  Change result;
  if (!b_MultiLine) {
    size_t br = text.find_first_of("\r\n");
    if (br != std::string_view::npos) text = text.substr(0, br);
  }
  const size_t start = SelStart(), end = SelEnd();
  const size_t kept = s_Text.size() - (end - start);
  // SetText ignores the limit, so the kept text may already exceed it; the test stops the unsigned
  // subtraction from wrapping. With limit 10, 12 bytes and 3 selected, kept is 9 and room is 1.
  size_t room = limit > kept ? limit - kept : 0;
  if (text.size() > room) {
    result.truncated = true;
    text = text.substr(0, room);
    // Never keep half of a CR LF pair.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  // Returning here keeps the earlier undo step when nothing would change.
  if (start == end && text.empty()) return result;
  s_UndoText = s_Text;
  n_UndoAnchor = n_Anchor;
  n_UndoCaret = n_Caret;
  b_CanUndo = true;
  s_Text.replace(start, end - start, text);
  b_LinesValid = false;
  n_Anchor = n_Caret = start + text.size();
  result.changed = true;
  return result;
}

void EditText::SetWrap(int width, std::function<int(std::string_view)> measure) {
  i_WrapWidth = width;
  f_Measure = std::move(measure);
  b_LinesValid = false;
}

const std::vector<std::pair<size_t, size_t>>& EditText::Lines() const {
  if (b_LinesValid) return a_Lines;
  a_Lines.clear();
  size_t start = 0;
  for (;;) {
    size_t br = b_MultiLine ? s_Text.find("\r\n", start) : std::string::npos;
    size_t paraEnd = br == std::string::npos ? s_Text.size() : br;
    // Soft breaks within the paragraph.
    size_t line = start;
    while (b_MultiLine && i_WrapWidth > 0 && f_Measure && paraEnd - line > 1 &&
           f_Measure(std::string_view(s_Text).substr(line, paraEnd - line)) > i_WrapWidth) {
      // With room for 8 bytes, "hello world" gives fit 8; the search back finds the blank and sets
      // cut to 6, so the lines are "hello " and "world".
      size_t fit = line + 1;  // at least one byte a line
      while (fit < paraEnd && f_Measure(std::string_view(s_Text).substr(line, fit + 1 - line)) <= i_WrapWidth) ++fit;
      size_t cut = fit;
      for (size_t k = fit; k > line; --k)
        if (s_Text[k - 1] == ' ') {
          cut = k;  // after the blank
          break;
        }
      if (cut >= paraEnd) break;
      a_Lines.emplace_back(line, cut - line);
      line = cut;
    }
    // Added even when empty, so an empty text has one line and a final CR LF opens another.
    a_Lines.emplace_back(line, paraEnd - line);
    if (br == std::string::npos) break;
    start = br + 2;
  }
  b_LinesValid = true;
  return a_Lines;
}

int EditText::LineCount() const { return static_cast<int>(Lines().size()); }

size_t EditText::LineStart(int line) const {
  if (line < 0 || line >= LineCount()) return npos;
  return Lines()[static_cast<size_t>(line)].first;
}

size_t EditText::LineLength(int line) const {
  if (line < 0 || line >= LineCount()) return 0;
  return Lines()[static_cast<size_t>(line)].second;
}

int EditText::LineOf(size_t pos) const {
  pos = std::min(pos, s_Text.size());
  const auto& lines = Lines();
  int found = 0;
  // The last line starting at or before pos wins, so a position at a soft break belongs to the
  // lower line.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].first <= pos) found = static_cast<int>(i);
  return found;
}

size_t EditText::Left(size_t pos, bool word) const {
  pos = Clamp(pos);
  if (pos == 0) return 0;
  if (!word) return pos >= 2 && s_Text[pos - 2] == '\r' && s_Text[pos - 1] == '\n' ? pos - 2 : pos - 1;
  while (pos > 0 && IsBlank(s_Text[pos - 1])) --pos;
  while (pos > 0 && !IsBlank(s_Text[pos - 1])) --pos;
  return pos;
}

size_t EditText::Right(size_t pos, bool word) const {
  pos = Clamp(pos);
  if (pos >= s_Text.size()) return s_Text.size();
  // At the last byte compare sees only one character, so it cannot match the pair.
  if (!word) return s_Text.compare(pos, 2, "\r\n") == 0 ? pos + 2 : pos + 1;
  while (pos < s_Text.size() && !IsBlank(s_Text[pos])) ++pos;
  while (pos < s_Text.size() && IsBlank(s_Text[pos])) ++pos;
  return pos;
}

bool EditText::Undo() {
  if (!b_CanUndo) return false;
  b_LinesValid = false;
  std::swap(s_Text, s_UndoText);
  std::swap(n_Anchor, n_UndoAnchor);
  std::swap(n_Caret, n_UndoCaret);
  return true;
}

}  // namespace win::ctl
