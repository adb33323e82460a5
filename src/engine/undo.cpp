/*
 * Keeps the history as groups of records counted from 1, with one cursor of group and record that
 * recording and replay share. Record 0 means no group is open, so recording has to be closed
 * before a walk starts, and a walk has to reach its null before recording goes on.
 */
#include "engine/undo.h"

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

void ct_Undo::OpenGroup() {
  if (o_Groups.GetLen() >= kMaxGroups) {
    o_Groups.Delete(1);
    u_Dropped = 1;
  }
  o_Groups.AddLast(nullptr);
  u_CurGroup = o_Groups.GetLen();
}

uint16_t ct_Undo::NewRecord() {
  if (u_CurRecord == 0) {
    // A new command: whatever was undone can no longer be redone.
    while (o_Groups.GetLen() > u_CurGroup) o_Groups.Delete(o_Groups.GetLen());
    OpenGroup();
  } else if (o_Groups[u_CurGroup].GetLen() >= kMaxGroupRecords) {
    // A full group is continued in a new one: record 5461 of a command becomes record 1 of the
    // next group, and the command then takes two undo steps.
    OpenGroup();
  }
  ct_UndoGroup& group = o_Groups[u_CurGroup];
  u_CurRecord = group.AddLast(nullptr);
  return u_CurRecord;
}

void ct_Undo::AddRecord(ct_TextPos pos, const Text& text, uint16_t kind) {
  // Taken by address: the characters stay put while records move, so the
  // text may also be a record of the open group.
  AddRecord(pos, text.GetStr(), static_cast<uint16_t>(text.GetLen()), kind);
}

void ct_Undo::AddRecord(ct_TextPos pos, const char* text, uint16_t kind) {
  const Text copy(text);
  AddRecord(pos, copy, kind);
}

void ct_Undo::AddRecord(ct_TextPos pos, const char* text, uint16_t count, uint16_t kind) {
  const uint16_t number = NewRecord();
  // Looked up only after NewRecord, which may drop groups and so change the current group's
  // number.
  ct_UndoRec& rec = o_Groups[u_CurGroup][number];
  rec.o_Pos = pos;
  if (count != 0) rec.o_Text.Assign(text, count);
  rec.u_Kind = kind;
}

void ct_Undo::ReplaceRecord(const ct_UndoRec& rec) {
  o_Groups[u_CurGroup][u_CurRecord] = rec;
}

ct_UndoRec* ct_Undo::PrevRecord() {
  KB_REQUIRE(u_CurGroup != 0, kb::mod::Undo, 56);
  ct_UndoGroup& group = o_Groups[u_CurGroup];
  if (u_CurRecord == 0) {
    u_CurRecord = group.GetLen();
    return &group[u_CurRecord];
  }
  // A group of three records yields 3, 2, 1, then null with the group before it current.
  if (--u_CurRecord == 0) {
    --u_CurGroup;
    return nullptr;
  }
  return &group[u_CurRecord];
}

ct_UndoRec* ct_Undo::NextRecord() {
  if (u_CurRecord == 0) {
    KB_REQUIRE(u_CurGroup < o_Groups.GetLen(), kb::mod::Undo, 100);
    ++u_CurGroup;
    u_CurRecord = 1;
    return &o_Groups[u_CurGroup][1];
  }
  ct_UndoGroup& group = o_Groups[u_CurGroup];
  if (u_CurRecord < group.GetLen()) {
    ++u_CurRecord;
    return &group[u_CurRecord];
  }
  // The redone group stays current, so the next undo replays it.
  u_CurRecord = 0;
  return nullptr;
}

void ct_Undo::Clear() {
  o_Groups.DelAll();
  u_CurGroup = 0;
  u_CurRecord = 0;
  u_Dropped = 0;
}
