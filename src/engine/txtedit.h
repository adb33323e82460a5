// The editing layer of a text: the one way in which its characters,
// attributes and segment markers change. Every edit either is refused with
// result 0 and changes nothing, or changes the rows, moves every held
// position, parses the changed segments again, adds an update entry, sets both
// modified words and appends undo records to the open group of the history.
// EndEditStep ends each command.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/txtctrl.h"
#include "engine/undo.h"
#include "kelbrin/textstream.h"

namespace engine {

class ct_LoadWindow;

// The size of the reads of ct_TxtEdit::ReadFromFile (at least 64 KiB, so
// that the longest plain segment fits); returns the size before.
std::size_t SetLoadWindow(std::size_t bytes);
// Whether the marker pass may read 32 bytes at a time where the processor
// allows it (else 16, as on every x86-64); returns the setting before. For
// tests of both passes.
bool AllowWideMarkerPass(bool allow);

// Results of Undo and Redo.
enum : int16_t {
  kReplayNothing = 0,    // nothing to replay
  kReplayChars = 1,      // characters changed
  kReplayStructure = 2,  // a marker was inserted or removed: segments split or joined
};

}  // namespace engine

class ct_TxtEdit : public ct_TxtCtrl {
 public:
  using Text = ct_TextStream::Text;

  explicit ct_TxtEdit(uint16_t segmented) : ct_TxtCtrl(segmented) {}

  // Character edits. A set replay flag (the undo and redo drivers) skips the
  // protection test and writes no undo record.
  int16_t Insert(ct_TextPos pos, const char* chars, uint16_t count, int16_t update, int16_t replay);
  // Deletes [from, to), last segment first.
  int16_t Delete(ct_TextPos from, ct_TextPos to, int16_t replay);
  // Deletes the character at pos with its 0x1C prefix or double-byte trail.
  int16_t DeleteChar(ct_TextPos pos);
  int16_t ToUpper(ct_TextPos from, ct_TextPos to);
  int16_t ToLower(ct_TextPos from, ct_TextPos to);

  // Attribute edits: never refused, no undo, no modified words.
  void SetAttr(ct_TextPos from, ct_TextPos to, uint8_t bits, int16_t first);
  void ClearAttr(ct_TextPos from, ct_TextPos to, uint8_t bits, int16_t hitsOnly);
  void FillAttr(ct_TextPos from, ct_TextPos to, uint8_t value, int16_t first);

  // Replaces everything in front of segment s's marker by text and strips
  // the marker's state characters; positions beyond the segment's new end
  // move onto its last character. Refused (0) for the last segment, which
  // has no marker of its own, and for a text that would not fit the row.
  int16_t ReplaceSegText(uint16_t s, const char* text);
  void NotifySegChanged(uint16_t s);
  // Closes the undo group and hands the updates to the layout.
  void EndEditStep();

  // Segment-marker edits.
  // Marks segment s checked: removes the delimiters of its runs and puts '*'
  // in front of the marker's last character.
  int16_t SetSegStateMark(uint16_t s);
  // Splits a segment by a new marker at pos carrying the state characters
  // (may be null or empty), then renumbers.
  int16_t InsertSegMark(ct_TextPos pos, int16_t noUndo, const char* stateChars);
  // Joins segment s with the next by removing its marker, then renumbers.
  int16_t RemoveSegMark(uint16_t s, int16_t noUndo);
  // Makes every marker's number from segment first on equal its segment,
  // recorded so that an undo of the group gives the old numbers back.
  void RenumberSegMarks(uint16_t first) { RenumberRecorded(first, 0); }

  // Undo and redo of one group: engine::kReplayNothing, kReplayChars or
  // kReplayStructure; out gets the position the replay ended at.
  int16_t Undo(ct_TextPos& out);
  int16_t Redo(ct_TextPos& out);

  uint16_t u_UndoOn = 1;  // while 0 no undo records are written
  ct_Undo o_Undo{};

 private:
  bool Recording() const { return u_UndoOn != 0; }
  uint16_t AddTempMark(ct_TextPos pos) { return SetTextMark(o_Marks, 0, pos); }
  void ReleaseTempMark(uint16_t mark) { o_Marks.Delete(mark); }
  void SetModified() { u_Modified = u_ModifiedSinceAutosave = 1; }
  // Columns [first, end) of segment s that a range covers.
  void StretchOf(uint16_t s, ct_TextPos from, ct_TextPos to, uint16_t& first, uint16_t& end) const;
  // Whether deleting [from, to) would join two segments into one longer
  // than a row may be.
  bool DeleteJoinTooLong(ct_TextPos from, ct_TextPos to) const;
  // Removes columns [first, end) of segment s, moves the marks, parses it
  // again and records the characters at the place they stood.
  void DeleteStretch(uint16_t s, uint16_t first, uint16_t end, uint16_t mark);
  // A replayed insertion that the row cannot take in one piece: the row is
  // split at the point first, so the markers among the characters cut them
  // before any row grows beyond the limit.
  int16_t InsertSplitting(ct_TextPos at, const char* chars, uint16_t count);
  // Splits the segment at the point of an insertion that follows, moving the
  // held positions as the insertion and the parse's split would: the first
  // display line keeps its start at (1, 0).
  void SplitForInsert(ct_TextPos at);
  int16_t ChangeCase(ct_TextPos from, ct_TextPos to, bool upper);
  // Moves every held position of segment s beyond its end onto its last
  // character.
  void ClampMarksToSeg(uint16_t s);
  // The marker edits behind the public ones. A replay gives the number
  // itself and leaves the other markers alone: the records that follow a
  // marker edit in its group hold the renumbering it did.
  void InsertSegMarkAs(ct_TextPos pos, int16_t noUndo, const char* stateChars, const char* number, bool renumber);
  int16_t RemoveSegMarkAs(uint16_t s, int16_t noUndo, bool renumber);
  // Renumber, recording each changed number as an insertion of the new
  // digits in front of the old ones and a deletion of the old ones, so no
  // replay passes through a marker without a number.
  void RenumberRecorded(uint16_t first, int16_t noUndo);
  // Before a recorded removal: gives segment s's marker its own number and
  // records the change, so that the undo, which brings the marker back with
  // its segment's number, ends with the number the marker had.
  void GiveOwnNumberRecorded(uint16_t s);
  // The column of the digits of segment s's marker and their count; false
  // when it has no marker.
  bool MarkerDigits(uint16_t s, uint16_t& col, uint16_t& count) const;
  // Replays one record; returns whether the segment structure changed.
  bool ReplayUndo(ct_UndoRec& rec, ct_TextPos& out);
  bool ReplayRedo(ct_UndoRec& rec, ct_TextPos& out);
  // A record of characters changed in place: swaps the stretch and the text.
  void ReplayOverwrite(ct_UndoRec& rec, ct_TextPos& out);

 public:

  // ---- reading and writing ----
  // Segments between a text and a text stream, in the text file's layout;
  // errors are raised as the int codes 3 (read), 4 (write) and 5 (too large).
  // Reads the next segment into out: 1 when it ended with its marker or LF.
  int16_t ReadSegment(ct_TextStream& stream, Text& out);
  // Reads the stream to its end into the text at pos.
  int16_t ReadFrom(ct_TextPos& pos, ct_TextStream& stream);
  // ReadFrom over the rest of an open text file, with the same rows,
  // attributes, states, errors and marks. The segments that stand in the
  // file in their plain form (a marker or line end that ends them, nothing
  // near a limit) are taken from large reads of the file in one pass, each
  // row built once from the file's bytes; every other one is read as
  // ReadFrom reads it.
  int16_t ReadFromFile(ct_TextPos& pos, ct_FileStream& stream);
  // Writes the characters of [from, to).
  int16_t WriteRange(ct_TextPos& from, ct_TextPos& to, ct_TextStream& stream);
  // ---- end of reading and writing ----

 private:
  // Runs read with a mark set at pos; whatever ends it, the text keeps what
  // was read, the layout hears of it and the mark goes.
  int16_t ReadAtMark(ct_TextPos& pos, const std::function<void(uint16_t mark)>& read);
  // One step of ReadFrom: the next segment read and put in at the mark,
  // the text's limits checked.
  void ReadStep(ct_TextStream& stream, Text& segment, uint16_t mark);
  // Builds the rows of the plain segments from the stream's position on
  // and puts them in front of the mark's segment, which starts at the mark;
  // the stream is left behind the last one taken. terms: CompileTagTerms.
  void TakePlainSegments(engine::ct_LoadWindow& window, ct_FileStream& stream, uint16_t mark,
                         const std::vector<ct_RegExprTerm>& terms);
  // Puts the rows in front of the mark's segment as InsertRow would put
  // them one by one.
  void InsertBuiltRows(std::vector<ct_Row>& rows, uint16_t mark);
  // ReadSegment when a digit follows the opener: the marker's rest is read
  // and everything behind out goes on in one piece.
  int16_t ReadMarkerRest(ct_TextStream& stream, Text& out, char opener, char closer);
  // Kept from one read to the next, so a load allocates them once.
  Text o_ReadPiece{};
  std::string s_ReadTail{};
};
