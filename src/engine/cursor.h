// The caret of a text window: a view text position that stands on a
// character the text's filters show, with the preferred column that keeps
// vertical moves in their column across short lines. Lines and columns are
// those of the display-line layout; a column counts the characters the
// stream steps over from the line's start.
#pragma once

#include <cstdint>

#include "engine/textpos.h"
#include "engine/views.h"

namespace engine {
inline constexpr int16_t kPrefColNone = -1;       // keep the current column
inline constexpr int16_t kPrefColLineEnd = 0x7FFF;  // go to every line's end
}  // namespace engine

class ct_Cursor : public ct_ViewTP {
 public:
  // On the first visible character of the first part.
  explicit ct_Cursor(ct_Views& view);
  // Not normalised again.
  ct_Cursor(const ct_Cursor& other);
  explicit ct_Cursor(const ct_ViewTP& p);
  // Both cursors must show the same view.
  ct_Cursor& operator=(const ct_Cursor& other);
  uint16_t AssignViewTP(const ct_ViewTP& p);

  // The setters check their position, store it and normalise; each gives
  // the result of Normalize.
  uint16_t SetPos(const ct_TextPos& p);
  // The current column must exist in segment s.
  void SetSeg(uint16_t s);
  uint16_t SetCol(int16_t c);
  void SetSegCol(uint16_t s, int16_t c);
  uint16_t SetPartPos(uint16_t part, uint16_t s, int16_t c);
  void GoLineCol(uint16_t line, int16_t c);
  // Onto a visible character, off a 0x1C prefix; 1 when it already stood
  // on a visible character.
  uint16_t Normalize();

  uint16_t GoViewStart();
  uint16_t GoViewEnd();
  uint16_t GoSegStart();
  uint16_t GoSegEnd();
  uint16_t GoLineStart();
  uint16_t GoLineEnd();
  // Within the display line; each returns the columns moved.
  uint16_t ColumnsLeft(uint16_t n);
  uint16_t ColumnsRight(uint16_t n);
  // Over line starts and ends; each returns the characters moved.
  uint16_t CharsLeft(uint16_t n);
  uint16_t CharsRight(uint16_t n);
  // Each returns the lines moved.
  uint16_t ViewLinesUp(uint16_t n);
  uint16_t ViewLinesDown(uint16_t n);
  // To line a of the whole view (its last line beyond the end), column c.
  uint16_t GoLine(uint32_t a, int16_t c);
  // Column 0 of the next segment, across parts; 0 after the view's last.
  uint16_t NextSeg();
  // Column 0 of the nearest earlier shown segment, exactly there (a filter
  // may hide that character); 0 at the view's first segment.
  uint16_t PrevVisibleSeg();

  uint16_t GetLineInPart() const;
  uint16_t GetColInLine() const;
  // Counted over the whole view from 1; 32 bits, as GetAbsLine of ct_ViewPos.
  uint32_t GetAbsLine() const;

  // ---- words, blanks and queries ----
  uint16_t WordsLeft(uint16_t n);
  uint16_t WordEndsRight(uint16_t n);
  uint16_t WordsRight(uint16_t n);
  // Forward over blanks and tag characters; stops on a segment-marker
  // character. With stay set it stays in its segment.
  void SkipBlanks(uint16_t stay);
  // Forward over blanks and segment-marker characters; stops on a tag
  // character. With stay set it stays in its segment. The synchronised
  // windows step over a segment's leading blanks and markers with it.
  void SkipBlanksAndMarkers(uint16_t stay);
  // The walk of both: stopAt = engine::kAttrMarker stops on markers, 0 on
  // tags.
  void SkipBlanksOver(uint16_t stay, uint8_t stopAt);
  uint16_t IsWordEnd() const;
  uint16_t IsWordStart() const;
  uint8_t GetChar() const;
  // After a segment's last character: 0.
  uint8_t GetNextChar() const;
  uint8_t GetAttr() const;
  uint16_t GetSegState() const;
  uint16_t IsOnBlank() const;
  // 0 on the character a 0x1C prefix marks.
  uint16_t IsNotInPair() const;
  // 0 on any character with a protecting bit, or in a read-only text.
  uint16_t IsEditable() const;
  // As IsEditable, but the first character of a run is free.
  uint16_t IsNotProtected() const;
  uint16_t IsVisible() const;
  uint16_t IsAtViewStart() const;
  uint16_t IsAtViewEnd() const;
  uint16_t IsAtPartEnd() const;

  int16_t i_PrefCol = engine::kPrefColNone;

 private:
  // The text's final character: last segment, its length - 1.
  static ct_TextPos FinalPos(const ct_TxtRows& text);
  template <class Step>
  uint16_t WordStepsRight(uint16_t n, Step step);
};
