// The text of an edit control: bytes with a selection, lines split at
// CR LF (multi-line controls), a length limit and one level of undo.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win::ctl {

class EditText {
 public:
  explicit EditText(bool multiLine = false) : b_MultiLine(multiLine) {}

  const std::string& Text() const { return s_Text; }
  size_t Length() const { return s_Text.size(); }
  // Replaces everything; the caret goes to the start, the undo is emptied.
  // The limit does not apply (it bounds what the user enters).
  void SetText(std::string_view text);

  size_t Anchor() const { return n_Anchor; }
  size_t Caret() const { return n_Caret; }
  size_t SelStart() const { return n_Anchor < n_Caret ? n_Anchor : n_Caret; }
  size_t SelEnd() const { return n_Anchor < n_Caret ? n_Caret : n_Anchor; }
  bool HasSelection() const { return n_Anchor != n_Caret; }
  // Positions are clamped to the text and never split a CR LF pair.
  void Select(size_t anchor, size_t caret);

  struct Change {
    bool changed = false;    // the text is not what it was
    bool truncated = false;  // the limit cut the insertion short
  };
  // Replaces the selection by as much of `text` as the limit leaves room
  // for (a single-line text takes `text` up to its first line break); the
  // caret ends after the insertion. Remembers the text before for Undo.
  Change ReplaceSelection(std::string_view text);

  size_t limit = 30000;

  // Multi-line texts wider than `width` (as `measure` gives widths) break
  // after the last blank that fits, or inside a word longer than the line;
  // width 0 keeps only the CR LF breaks.
  void SetWrap(int width, std::function<int(std::string_view)> measure);

  // Lines (a single-line text is one line).
  int LineCount() const;
  size_t LineStart(int line) const;   // npos for a line past the end
  size_t LineLength(int line) const;  // without its CR LF
  int LineOf(size_t pos) const;

  // Caret movements: a character (a CR LF pair is one step) or a word.
  size_t Left(size_t pos, bool word) const;
  size_t Right(size_t pos, bool word) const;

  bool CanUndo() const { return b_CanUndo; }
  // Swaps the text with the one before the last change (a second undo redoes).
  bool Undo();
  void EmptyUndo() { b_CanUndo = false; }

  static constexpr size_t npos = std::string::npos;

 private:
  size_t Clamp(size_t pos) const;
  // Each line's start and length (without its CR LF), made when needed.
  const std::vector<std::pair<size_t, size_t>>& Lines() const;

  std::string s_Text{};
  size_t n_Anchor = 0;
  size_t n_Caret = 0;
  bool b_MultiLine = false;
  std::string s_UndoText{};
  size_t n_UndoAnchor = 0;
  size_t n_UndoCaret = 0;
  bool b_CanUndo = false;
  int i_WrapWidth = 0;
  std::function<int(std::string_view)> f_Measure{};
  mutable std::vector<std::pair<size_t, size_t>> a_Lines{};
  mutable bool b_LinesValid = false;
};

}  // namespace win::ctl
