// The undo history of one text: the elementary changes of each command as a
// group of records, oldest group first. The editing layer appends records
// while a command runs and closes the group when it ends; undo and redo walk
// one group backwards or forwards. The history holds plain positions and
// texts, never marks.
#pragma once

#include <cstdint>

#include "coll/array.h"
#include "coll/rules.h"
#include "engine/textpos.h"
#include "kelbrin/str.h"

namespace engine {

// Record kinds, with what position and text hold.
enum : uint16_t {
  // Position: the character before the inserted ones, (0, 0) when they went
  // in at (1, 0). Text: the inserted characters.
  kUndoInserted = 0,
  // Position: the first deleted character. Text: the deleted characters.
  kUndoDeleted = 1,
  // Position: where the new marker begins. Text: the marker's state
  // characters (empty when it had none), so that a redo gives the segment
  // back its state.
  kUndoMarkInserted = 2,
  // Position: where the removed marker began. Text: its state characters,
  // without delimiters and digits.
  kUndoMarkRemoved = 3,
  // Characters changed in place (a case change). Position: the first changed
  // character. Text: what the stretch held before. A replay in either
  // direction overwrites the stretch with the text and keeps the characters
  // it overwrote in the record, ready for the replay the other way.
  kUndoOverwritten = 4,
};

}  // namespace engine

struct ct_UndoRec {
  using Text = gStr<Bn_Bl, unsigned>;

  ct_TextPos o_Pos{};
  Text o_Text{};
  uint16_t u_Kind = engine::kUndoInserted;
};
KB_DECLARE_RELOCATABLE(ct_UndoRec);

// The arrays take sizes of 32 bits: 5,460 native records, or 10,921 native
// groups, are larger than 64 KB.
using ct_UndoGroup = gArr<ct_UndoRec, BnlBl>;

class ct_Undo {
 public:
  using Text = ct_UndoRec::Text;

  // A group holds at most this many records: the next record opens a new
  // group. Both limits are the number of undo steps a user gets.
  static constexpr uint16_t kMaxGroupRecords = 5460;
  // At most this many groups exist: opening one more drops the oldest.
  static constexpr uint16_t kMaxGroups = 10921;

  ct_Undo() = default;
  ~ct_Undo() { Clear(); }
  ct_Undo(const ct_Undo&) = delete;
  ct_Undo& operator=(const ct_Undo&) = delete;

  int16_t CanUndo() const { return u_CurGroup != 0; }
  int16_t CanRedo() const { return u_CurGroup < o_Groups.GetLen(); }
  // 1 when every recorded change is undone, so the text is as it was when
  // the history began. Never once a group was dropped for the limit: the
  // oldest changes can no longer be undone, and the text stays changed.
  int16_t AtOrigin() const { return u_CurGroup == 0 && u_Dropped == 0; }

  // Opens a record (the first of a new group when none is open) and returns
  // its number in the current group.
  uint16_t NewRecord();
  void AddRecord(ct_TextPos pos, const Text& text, uint16_t kind);
  void AddRecord(ct_TextPos pos, const char* text, uint16_t kind);
  // A count of 0 leaves the text empty (text may then be null).
  void AddRecord(ct_TextPos pos, const char* text, uint16_t count, uint16_t kind);
  // Overwrites the current record of the current group with a copy.
  void ReplaceRecord(const ct_UndoRec& rec);
  // The next record opens a new group.
  void CloseGroup() { u_CurRecord = 0; }

  // The next record in undo order, null when the current group is done (the
  // group before it is then the current group). UNDO C56 when there is
  // nothing to undo.
  ct_UndoRec* PrevRecord();
  // The next record in redo order, null after the group's last record (the
  // redone group is then the current group). UNDO C100 when there is nothing
  // to redo.
  ct_UndoRec* NextRecord();

  void Clear();

  // Inspection, for the replay and its tests.
  uint16_t GetGroupCount() const { return o_Groups.GetLen(); }
  uint16_t GetCurrentGroup() const { return u_CurGroup; }
  uint16_t GetCurrentRecord() const { return u_CurRecord; }
  const ct_UndoGroup& GetGroup(uint16_t g) const { return o_Groups[g]; }

 private:
  // Appends an empty group and makes it current, dropping the oldest group
  // first when the limit is reached.
  void OpenGroup();

  gArr<ct_UndoGroup, BnlBl> o_Groups{};
  uint16_t u_CurGroup = 0;   // the group the next undo replays; 0: none
  uint16_t u_CurRecord = 0;  // last record while recording, record of a walk; 0: no group open
  uint16_t u_Dropped = 0;    // 1 once a group was dropped since the last Clear
};
