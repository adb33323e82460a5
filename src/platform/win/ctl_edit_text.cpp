#include "platform/win/ctl_edit_text.h"

#include <algorithm>

namespace win::ctl {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

void EditText::SetText(std::string_view text) {
  s_Text.assign(text);
  n_Anchor = n_Caret = 0;
  b_CanUndo = false;
}

size_t EditText::Clamp(size_t pos) const {
  pos = std::min(pos, s_Text.size());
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
  size_t room = limit > kept ? limit - kept : 0;
  if (text.size() > room) {
    result.truncated = true;
    text = text.substr(0, room);
    // Never keep half of a CR LF pair.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  if (start == end && text.empty()) return result;
  s_UndoText = s_Text;
  n_UndoAnchor = n_Anchor;
  n_UndoCaret = n_Caret;
  b_CanUndo = true;
  s_Text.replace(start, end - start, text);
  n_Anchor = n_Caret = start + text.size();
  result.changed = true;
  return result;
}

int EditText::LineCount() const {
  if (!b_MultiLine) return 1;
  int n = 1;
  for (size_t p = s_Text.find("\r\n"); p != std::string::npos; p = s_Text.find("\r\n", p + 2)) ++n;
  return n;
}

size_t EditText::LineStart(int line) const {
  if (line < 0) return npos;
  if (!b_MultiLine) return line == 0 ? 0 : npos;
  size_t pos = 0;
  for (int i = 0; i < line; ++i) {
    size_t br = s_Text.find("\r\n", pos);
    if (br == std::string::npos) return npos;
    pos = br + 2;
  }
  return pos;
}

size_t EditText::LineLength(int line) const {
  size_t start = LineStart(line);
  if (start == npos) return 0;
  if (!b_MultiLine) return s_Text.size();
  size_t br = s_Text.find("\r\n", start);
  return (br == std::string::npos ? s_Text.size() : br) - start;
}

int EditText::LineOf(size_t pos) const {
  if (!b_MultiLine) return 0;
  pos = std::min(pos, s_Text.size());
  int line = 0;
  for (size_t p = s_Text.find("\r\n"); p != std::string::npos && p + 2 <= pos; p = s_Text.find("\r\n", p + 2))
    ++line;
  return line;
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
  if (!word) return s_Text.compare(pos, 2, "\r\n") == 0 ? pos + 2 : pos + 1;
  while (pos < s_Text.size() && !IsBlank(s_Text[pos])) ++pos;
  while (pos < s_Text.size() && IsBlank(s_Text[pos])) ++pos;
  return pos;
}

bool EditText::Undo() {
  if (!b_CanUndo) return false;
  std::swap(s_Text, s_UndoText);
  std::swap(n_Anchor, n_UndoAnchor);
  std::swap(n_Caret, n_UndoCaret);
  return true;
}

}  // namespace win::ctl
