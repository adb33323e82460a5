/*
 * Checks the undo history by recording commands and replaying them in both directions. AddRecord
 * fills the open group and CloseGroup ends it, so the next record starts another; PrevRecord and
 * NextRecord then hand out one group's records until they return null. Most tests number their
 * records through the segment field, so that a walk can be compared with a list of numbers. The
 * history is bounded twice: a full group continues in a new one, and a new group beyond the limit
 * pushes out the oldest, after which the origin cannot be reached. The last test runs all of this
 * against a simple model.
 */
#include "engine/undo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "internal_error.h"

namespace {

ct_TextPos Pos(uint16_t seg, int16_t col = 0) { return ct_TextPos{seg, col}; }

// Records one command of `count` records, numbered from `first` in their
// segment field, and ends it.
void Command(ct_Undo& undo, uint16_t first, uint16_t count = 1) {
  // The sum is an int, hence the cast back to the segment's type.
  for (uint16_t i = 0; i < count; ++i)
    undo.AddRecord(Pos(static_cast<uint16_t>(first + i)), "x", engine::kUndoInserted);
  undo.CloseGroup();
}

// The segment fields of one group walked backwards, as an undo replays it.
std::vector<uint16_t> UndoWalk(ct_Undo& undo) {
  // Reads up to the null, so the group is replayed completely and the history stands one group
  // lower afterwards. Call it only when there is something to undo: otherwise the first PrevRecord
  // is an internal error, not an empty walk.
  std::vector<uint16_t> seen;
  while (const ct_UndoRec* rec = undo.PrevRecord()) seen.push_back(rec->o_Pos.u_Seg);
  return seen;
}

// The counterpart for redo: records come in the order they were made, and the history stands one
// group higher afterwards. It needs CanRedo to hold.
std::vector<uint16_t> RedoWalk(ct_Undo& undo) {
  std::vector<uint16_t> seen;
  while (const ct_UndoRec* rec = undo.NextRecord()) seen.push_back(rec->o_Pos.u_Seg);
  return seen;
}

TEST(Undo, RecordsKeepPositionTextAndKindInAllThreeForms) {
  ct_Undo undo;
  const ct_UndoRec::Text deleted("gone\n");
  undo.AddRecord(Pos(2, 5), deleted, engine::kUndoDeleted);
  undo.AddRecord(Pos(0, 0), "abc", engine::kUndoInserted);
  // The length wins over the terminator: only xy of xyz! is kept. The null text with length 0
  // below is stored as an empty string.
  undo.AddRecord(Pos(3, 7), "xyz!", 2, engine::kUndoMarkInserted);
  undo.AddRecord(Pos(4, 1), nullptr, 0, engine::kUndoMarkRemoved);
  // The group counts and can be read although CloseGroup has not been called. Groups and records
  // are numbered from 1.
  ASSERT_EQ(undo.GetGroupCount(), 1);
  const ct_UndoGroup& group = undo.GetGroup(1);
  ASSERT_EQ(group.GetLen(), 4);
  struct Want {
    ct_TextPos pos;
    const char* text;
    uint16_t kind;
  };
  const Want want[] = {{Pos(2, 5), "gone\n", engine::kUndoDeleted},
                       {Pos(0, 0), "abc", engine::kUndoInserted},
                       {Pos(3, 7), "xy", engine::kUndoMarkInserted},
                       {Pos(4, 1), "", engine::kUndoMarkRemoved}};
  for (uint16_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(group[i].o_Pos, want[i - 1].pos);
    EXPECT_STREQ(group[i].o_Text.GetStr(), want[i - 1].text);
    EXPECT_EQ(group[i].u_Kind, want[i - 1].kind);
  }
  // While recording, the current record is the last one added; after a complete walk it is 0.
  EXPECT_EQ(undo.GetCurrentRecord(), 4);
}

TEST(Undo, CopiedGroupHasTextsOfItsOwn) {
  ct_Undo undo;
  undo.AddRecord(Pos(1, 2), "kept", engine::kUndoDeleted);
  undo.AddRecord(Pos(1, 3), "also kept", engine::kUndoInserted);
  ct_UndoGroup copy(undo.GetGroup(1));
  copy[1].o_Text.Assign("changed");
  copy[2].o_Text.Append("!");
  // Deleting moves the second record of the copy to index 1, while the original group keeps both
  // records.
  copy.Delete(1);
  EXPECT_STREQ(undo.GetGroup(1)[1].o_Text.GetStr(), "kept");
  EXPECT_STREQ(undo.GetGroup(1)[2].o_Text.GetStr(), "also kept");
  EXPECT_STREQ(copy[1].o_Text.GetStr(), "also kept!");
  EXPECT_EQ(copy[1].o_Pos, Pos(1, 3));
}

TEST(Undo, GroupOfThreeIsWalkedBackwardsThenForwards) {
  ct_Undo undo;
  // A first command below the one that is walked, so that its end must stop at the group's border
  // and leave something to undo.
  Command(undo, 10);
  Command(undo, 1, 3);
  EXPECT_EQ(undo.GetCurrentGroup(), 2);

  EXPECT_EQ(UndoWalk(undo), (std::vector<uint16_t>{3, 2, 1}));
  EXPECT_EQ(undo.GetCurrentGroup(), 1);
  EXPECT_EQ(undo.GetCurrentRecord(), 0);
  EXPECT_TRUE(undo.CanUndo());
  EXPECT_TRUE(undo.CanRedo());

  EXPECT_EQ(RedoWalk(undo), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(undo.GetCurrentGroup(), 2);
  EXPECT_EQ(undo.GetCurrentRecord(), 0);
  EXPECT_FALSE(undo.CanRedo());
}

// The state after each step of a session: what a user can undo and redo,
// and whether undoing has brought the text back to where the history began.
TEST(Undo, StepsTable) {
  // The edit in the ninth row is made at the origin with two groups to redo, and it discards both.
  // That is why one undo is enough to reach the origin again in the next row.
  enum Step { kEdit, kUndo, kRedo, kClear };
  struct Row {
    Step step;
    bool canUndo, canRedo, atOrigin;
  };
  const Row rows[] = {
      {kEdit, true, false, false},  {kEdit, true, false, false},  {kUndo, true, true, false},
      {kUndo, false, true, true},   {kRedo, true, true, false},   {kRedo, true, false, false},
      {kUndo, true, true, false},   {kUndo, false, true, true},   {kEdit, true, false, false},
      {kUndo, false, true, true},   {kClear, false, false, true},
  };
  ct_Undo undo;
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_TRUE(undo.AtOrigin());
  uint16_t next = 1;
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(++n);
    switch (row.step) {
      case kEdit: Command(undo, next++); break;
      case kUndo: UndoWalk(undo); break;
      case kRedo: RedoWalk(undo); break;
      case kClear: undo.Clear(); break;
    }
    EXPECT_EQ(undo.CanUndo(), row.canUndo);
    EXPECT_EQ(undo.CanRedo(), row.canRedo);
    EXPECT_EQ(undo.AtOrigin(), row.atOrigin);
  }
  // The last row is kClear, which removes the group that could still be redone as well.
  EXPECT_EQ(undo.GetGroupCount(), 0);
}

TEST(Undo, NewRecordAfterUndoDropsTheRedoTail) {
  ct_Undo undo;
  Command(undo, 1);
  Command(undo, 2);
  Command(undo, 3);
  // Two undos leave only command 1 applied. The new record then replaces groups 2 and 3, so the
  // history holds 1 and 4.
  UndoWalk(undo);
  UndoWalk(undo);
  EXPECT_TRUE(undo.CanRedo());
  Command(undo, 4);
  EXPECT_FALSE(undo.CanRedo());
  ASSERT_EQ(undo.GetGroupCount(), 2);
  EXPECT_EQ(UndoWalk(undo), std::vector<uint16_t>{4});
  EXPECT_EQ(UndoWalk(undo), std::vector<uint16_t>{1});
  EXPECT_FALSE(undo.CanUndo());
}

TEST(Undo, LongCommandContinuesInANewGroup) {
  ct_Undo undo;
  // The one record too many opens group 2 by itself; CloseGroup is called only once, at the end.
  Command(undo, 1, ct_Undo::kMaxGroupRecords + 1);
  ASSERT_EQ(undo.GetGroupCount(), 2);
  EXPECT_EQ(undo.GetGroup(1).GetLen(), ct_Undo::kMaxGroupRecords);
  EXPECT_EQ(undo.GetGroup(2).GetLen(), 1);
  // Two undo steps for the one command, the last record first.
  EXPECT_EQ(UndoWalk(undo), std::vector<uint16_t>{ct_Undo::kMaxGroupRecords + 1});
  // The walk starts at the last record that fitted into group 1 and ends with record 1.
  const std::vector<uint16_t> first = UndoWalk(undo);
  ASSERT_EQ(first.size(), ct_Undo::kMaxGroupRecords);
  EXPECT_EQ(first.front(), ct_Undo::kMaxGroupRecords);
  EXPECT_EQ(first.back(), 1);
  EXPECT_TRUE(undo.AtOrigin());
}

// A history filled exactly to kMaxGroups, where group g holds the single record g. Nothing has
// been dropped yet, so each further group pushes out one.
class UndoAtGroupLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint16_t g = 1; g <= ct_Undo::kMaxGroups; ++g) Command(undo, g);
    ASSERT_EQ(undo.GetGroupCount(), ct_Undo::kMaxGroups);
    ASSERT_TRUE(undo.CanUndo());
  }
  // Gives 1 for the full history and n + 1 after n groups have been dropped.
  uint16_t OldestRecord() const { return undo.GetGroup(1)[1].o_Pos.u_Seg; }

  ct_Undo undo;
};

TEST_F(UndoAtGroupLimit, FullHistoryIsUndoneToItsOrigin) {
  for (uint16_t g = ct_Undo::kMaxGroups; g >= 1; --g) ASSERT_EQ(UndoWalk(undo), std::vector<uint16_t>{g});
  EXPECT_TRUE(undo.AtOrigin());
}

TEST_F(UndoAtGroupLimit, NewGroupDropsTheOldest) {
  Command(undo, 20000);
  EXPECT_EQ(undo.GetGroupCount(), ct_Undo::kMaxGroups);
  // Group 1 is gone and the others moved down by one, so index 1 now holds command 2.
  EXPECT_EQ(OldestRecord(), 2);
  EXPECT_EQ(undo.GetCurrentGroup(), ct_Undo::kMaxGroups);
  EXPECT_EQ(UndoWalk(undo), std::vector<uint16_t>{20000});
}

// This command needs two groups, so two old ones go and command 3 becomes the oldest. Its second
// group, now the last, holds the one record that did not fit.
TEST_F(UndoAtGroupLimit, GroupOpenedByALongCommandAlsoDropsTheOldest) {
  Command(undo, 30000, ct_Undo::kMaxGroupRecords + 1);
  EXPECT_EQ(undo.GetGroupCount(), ct_Undo::kMaxGroups);
  EXPECT_EQ(OldestRecord(), 3);
  EXPECT_EQ(undo.GetGroup(ct_Undo::kMaxGroups).GetLen(), 1);
}

// Once the oldest change is gone, undoing everything that is left does not
// give back the text the history began with, so it must not count as the
// origin (that would mark a changed text unmodified).
TEST_F(UndoAtGroupLimit, AfterADropUndoingEverythingIsNotTheOrigin) {
  Command(undo, 20000);
  while (undo.CanUndo()) UndoWalk(undo);
  EXPECT_FALSE(undo.AtOrigin());
  // The groups that are left have been undone, not removed, so they can still be redone.
  EXPECT_TRUE(undo.CanRedo());
  // A new history (the text saved or loaded) has its origin again.
  undo.Clear();
  EXPECT_TRUE(undo.AtOrigin());
  EXPECT_FALSE(undo.CanRedo());
}

// A record that replays itself in both directions (a case change) keeps
// what it overwrote, for the replay in the other direction.
TEST(Undo, ReplaceRecordOverwritesTheRecordBeingReplayed) {
  ct_Undo undo;
  undo.AddRecord(Pos(1, 0), "Start", engine::kUndoOverwritten);
  undo.AddRecord(Pos(1, 9), "end", engine::kUndoOverwritten);
  undo.CloseGroup();

  // The walk backwards hands out the record added last, end, and this is the one ReplaceRecord
  // overwrites.
  ct_UndoRec* rec = undo.PrevRecord();
  ASSERT_NE(rec, nullptr);
  ct_UndoRec swapped = *rec;
  swapped.o_Text.Assign("END");
  undo.ReplaceRecord(swapped);
  // The pointer from PrevRecord still refers to the record, so it shows the new text.
  EXPECT_STREQ(rec->o_Text.GetStr(), "END");
  swapped.o_Text.Assign("changed afterwards");  // the record holds a copy
  EXPECT_STREQ(rec->o_Text.GetStr(), "END");
  // Finishes the group; the redo below then starts at its first record.
  while (undo.PrevRecord() != nullptr) {
  }

  EXPECT_STREQ(undo.NextRecord()->o_Text.GetStr(), "Start");
  EXPECT_STREQ(undo.NextRecord()->o_Text.GetStr(), "END");
  EXPECT_EQ(undo.NextRecord(), nullptr);
}

TEST(Undo, WalksWithNothingToWalkAreInternalErrors) {
  {
    ct_Undo undo;
    EXPECT_ASSERT_CODE(undo.PrevRecord(), "UNDO C56");
    EXPECT_ASSERT_CODE(undo.NextRecord(), "UNDO C100");
  }
  {
    ct_Undo undo;
    Command(undo, 1);
    // Straight after a command there is nothing to redo; after its undo there is nothing to undo.
    // Both ends of the history are checked with the same single group.
    EXPECT_ASSERT_CODE(undo.NextRecord(), "UNDO C100");
    UndoWalk(undo);
    EXPECT_ASSERT_CODE(undo.PrevRecord(), "UNDO C56");
  }
}

TEST(UndoDeathTest, UndoOfAnEmptyHistoryEndsTheProgram) {
  ct_Undo undo;
  EXPECT_INTERNAL_ERROR(undo.PrevRecord(), "UNDO C56");
}

// Random commands, undos and redos against a plain stack model: every walk
// replays exactly the records the model expects, also once groups are split
// and dropped at the limits.
TEST(Undo, ModelOfCommandsUndoAndRedo) {
  // A fixed seed repeats the same sequence of steps in each run, so a step number in a failure
  // message can be reproduced.
  std::mt19937 rng(4711);
  ct_Undo undo;
  std::vector<std::vector<uint16_t>> groups;  // oldest first
  size_t current = 0;                         // groups[0 .. current) are undoable
  bool dropped = false;
  uint16_t id = 0;
  for (int step = 0; step < 18000; ++step) {
    // Values 0 to 7 record a command, 8 undoes and 9 redoes, so the history grows faster than it
    // is undone.
    const unsigned what = rng() % 10;
    // True at steps 3000, 9000 and 15000, whatever the random value was.
    const bool longCommand = step % 6000 == 3000;  // longer than a group
    if (what < 8 || longCommand) {
      const unsigned count = longCommand ? ct_Undo::kMaxGroupRecords + 3 : 1 + rng() % 3;
      // A new command discards what could be redone, as the first AddRecord does in the history.
      groups.resize(current);
      std::vector<uint16_t> group;
      for (unsigned i = 0; i < count; ++i) {
        // A full group is put away only when another record arrives, so a command of exactly
        // kMaxGroupRecords stays in one group.
        if (group.size() == ct_Undo::kMaxGroupRecords) {
          groups.push_back(group);
          group.clear();
        }
        // Numbers run from 1 to 60000 and then start at 1 again, which keeps them within 16 bits.
        id = static_cast<uint16_t>(id % 60000 + 1);
        undo.AddRecord(Pos(id), "t", engine::kUndoInserted);
        group.push_back(id);
        // The group being filled is not yet in groups, so a full list means this one is too many.
        // Testing for its first record drops the oldest once per group, at the moment the history
        // does.
        if (group.size() == 1 && groups.size() == ct_Undo::kMaxGroups) {
          groups.erase(groups.begin());
          dropped = true;
        }
      }
      undo.CloseGroup();
      groups.push_back(group);
      current = groups.size();
    } else if (what < 9) {
      ASSERT_EQ(undo.CanUndo(), current != 0);
      if (current == 0) continue;
      // An undo replays the group from its last record to its first; the redo below compares it
      // unreversed.
      std::vector<uint16_t> want(groups[current - 1].rbegin(), groups[current - 1].rend());
      ASSERT_EQ(UndoWalk(undo), want) << "step " << step;
      --current;
    } else {
      ASSERT_EQ(undo.CanRedo(), current < groups.size());
      if (current == groups.size()) continue;
      ASSERT_EQ(RedoWalk(undo), groups[current]) << "step " << step;
      ++current;
    }
    ASSERT_EQ(undo.GetGroupCount(), groups.size());
    ASSERT_EQ(undo.GetCurrentGroup(), current);
    // The model never clears its history, so after the first drop the origin stays out of reach
    // for the rest of the run.
    ASSERT_EQ(undo.AtOrigin(), current == 0 && !dropped);
  }
  // Makes sure the run was long enough to reach the group limit; otherwise dropping would have
  // gone untested.
  EXPECT_TRUE(dropped);
}

}  // namespace
