// The display lines of a text: its shown characters cut into lines that fit
// a wrap width in pixels, measured with the widths of the font table. The
// lines are made lazily (only as far as somebody asks) and an edit lays out
// again only from the line before the change until the new line starts meet
// the old ones. Each line carries a repaint mark and a row displacement
// through which the text windows repaint only what changed.
//
// On the lines: which line and column hold a position, where a line ends,
// and for a pixel offset inside a line, which column it hits.
//
// Every operation that walks the text's stream sets it back to where it
// stood on entry, except PosOfLineCol and LineEndPos, which leave it on the
// position they return, and ResetLines and ClearText, which leave it at the
// text's start.
#pragma once

#include <cstdint>

#include "engine/linerec.h"
#include "engine/txtstrm.h"

namespace engine {

// Wrap width of a window that does not break lines: only LF, CR and (with
// segment per line) a segment change end a line.
inline constexpr int16_t kNoWrap = static_cast<int16_t>(0xFFFF);
// Result of XOfCol for a column scrolled out to the left.
inline constexpr int32_t kColLeftOfStart = -100;
// Line counts: the most a layout at the end of the lines makes, and the
// most a layout inside the text can raise the count to.
inline constexpr uint16_t kMaxForwardLines = 65526;
inline constexpr uint16_t kMaxLines = 65534;
// No line limit.
inline constexpr uint16_t kAnyLines = 0xFFFF;

}  // namespace engine

class ct_TxtRows : public ct_TxtStrm {
 public:
  // mainFont and altFont are entries of the font table; the scripts are
  // language types. The alternate ones serve the characters behind 0x1C.
  ct_TxtRows(const char* name, uint16_t segmented, int16_t mainFont, int16_t altFont, int16_t mainScript,
             int16_t altScript);
  ~ct_TxtRows() override;

  // ---- layout ----
  // Lays out again what the pending update entries name.
  void ProcessUpdates() override;
  // Lays out from the line holding *from while the stream is at or before
  // *to and the count is at most limit; *to may move forward to where the
  // new lines meet the old ones. markRepaint marks every line laid out, not
  // only the changed ones.
  void Layout(ct_TextPos* from, ct_TextPos* to, uint16_t markRepaint, uint16_t limit);
  // A new wrap width (engine::kNoWrap: none) lays out the first lines again;
  // the same width only with force.
  void SetWidth(int16_t width, uint16_t force);
  // Back to one line at the text's start.
  void ResetLines();
  // The text becomes empty, without undo.
  void ClearText();
  // Lays out to the end first.
  uint16_t GetLineCount();
  // Lays out until line n exists, if the text has it.
  uint16_t HasLine(uint16_t n);
  // For scroll ranges: exact once the layout is complete, else an
  // extrapolation from the segments laid out; never above engine::kMaxLines.
  uint16_t GetEstimatedLineCount();
  // The lines the windows show. all marks every line of the range for
  // repaint, otherwise only those that were not shown before.
  void SetVisibleRange(uint16_t first, uint16_t last, uint16_t all);
  // Adds delta to the row displacement of every shown line.
  void ShiftLineValues(int16_t delta);

  // ---- line index and hit testing ----
  // The last line starting at or before pos (the first of several empty
  // lines at pos); layOut lays out far enough first.
  uint16_t LineOfPos(ct_TextPos pos, uint16_t layOut);
  // Line and column of pos (laid out as needed). Always 1.
  uint16_t LineColOfPos(ct_TextPos pos, uint16_t* line, uint16_t* column);
  // The column of pos in its line; 0 when pos is not the start of a shown
  // character.
  uint16_t ColInLine(ct_TextPos pos);
  // The position of a column of a line; the stream stays there.
  ct_TextPos PosOfLineCol(uint16_t line, int16_t column);
  // The line's last character; the stream stays there.
  ct_TextPos LineEndPos(uint16_t line);
  // The column of the line's last character, its line end included.
  int16_t LineLength(uint16_t line);
  // Pixels from the start of startCol to the start of column;
  // engine::kColLeftOfStart when column lies left of startCol.
  int32_t XOfCol(uint16_t line, int16_t column, int16_t startCol);
  // The column boundary nearest to x pixels right of startCol's start;
  // negative (minus the last character's column) beyond the line's end.
  int16_t ColAtX(uint16_t line, int16_t startCol, int32_t x);

  // Compared unsigned: engine::kNoWrap never wraps. Set by SetWidth only.
  int16_t i_WrapWidth = 0;
  uint16_t u_WidestCells = 1;   // widest line laid out so far, in cells
  uint16_t u_WidestPixels = 0;  // and in pixels, saturated at 0xFFFF
  int16_t i_MainFont = 0;
  int16_t i_AltFont = 0;
  int16_t i_CurrFont = 0;  // font of the character being measured
  uint16_t u_FirstVisible = 1;
  uint16_t u_LastVisible = 1;
  uint16_t u_SegPerLine = 0;      // non-zero: every segment begins a line
  uint16_t u_LayoutComplete = 0;  // non-zero once the lines reach the end
  // false lays every character out by the full rules, as texts in the
  // scripts without plain runs are: the fast paths must give the same lines.
  bool b_FastLayout = true;

 private:
  struct Measure;
  struct Opportunity;
  struct LineScan;
  struct LineState;

  uint16_t LineCount() const { return o_LineStarts.GetLen(); }
  ct_TextPos LineStart(uint16_t line) const { return o_LineStarts[line].tp_Start; }
  ct_TextPos LastCharPos() const;
  // Widths of a font entry of the font table.
  const int16_t* WidthsOf(int16_t font) const;

  // The character at the stream: its width and cells. A 0x1C prefix moves
  // the stream onto its character. scriptByFont: the script follows the
  // font index (hit testing) rather than the prefix (layout).
  Measure MeasureChar(bool scriptByFont);
  // The widths of the combining marks behind the stream's character.
  void AddMarks(Measure& m, int16_t script, const int16_t* widths) const;

  // One line from the stream on; the stream ends where the next begins.
  void ScanLine(LineScan& scan);
  // Measures a run of plain characters straight from the row; cls is the
  // class of the last one measured.
  bool RunOfPlainChars(const int16_t* widths, uint8_t& cls, LineState& line);
  // Next(0) when the main script steps byte by byte.
  void StepPlain();
  // The records after line i ended, the next line starting at next.
  // false: the line limit stops the layout.
  bool StoreLineEnd(uint16_t i, const ct_TextPos& next, uint16_t markRepaint, ct_TextPos* to);
  // Deletes the lines after i2 - 1 that start at or before next.
  void DropPassedLines(uint16_t i2, const ct_TextPos& next);
  // Deletes every line after i at the text's end.
  void DropLinesAfter(uint16_t i);
  // Lines first to last, which the callers have checked against the count.
  void AddDisplacement(uint16_t first, uint16_t last, int16_t delta);
  void MarkLine(uint16_t line) { o_LineStarts[line].u_Word = engine::kLineRepaint; }
  void RaiseWidest(int32_t width, uint32_t cells);

  // Steps of Next(1) from the line's start until the stream is at or
  // after pos; false when a step met the text's end first.
  bool CountColumns(uint16_t line, ct_TextPos pos, uint16_t& columns);
  // The end of a line for hit testing: the next line's start, or the
  // text's last character for the last line.
  ct_TextPos HitLineEnd(uint16_t line);
  // From the line's start over startCol characters, then onto a
  // character start; false when a step reaches end (or the text's end).
  bool StepToStartCol(uint16_t line, int16_t startCol, ct_TextPos end);
};
