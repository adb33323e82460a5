// The list box object. Every member sends its message through MsgId, so a
// class over another control with the same operations under other numbers
// (the combo box's list) reuses the members by mapping the names.
#pragma once

#include <string>
#include <vector>

#include "platform/owl/control.h"

// The operations of a list, by name.
enum class TListMsg {
  AddString,
  InsertString,
  DeleteString,
  ResetContent,
  GetCount,
  FindString,
  FindStringExact,
  SelectString,
  GetText,
  GetTextLen,
  GetCurSel,
  SetCurSel,
};

// What a list box's slot of a transfer buffer points at: the strings and
// which of them are selected.
struct TListBoxData {
  std::vector<std::string> Strings{};
  std::vector<std::string> SelStrings{};
  void AddString(LPCSTR text, BOOL selected = FALSE);
  void ResetSelections() { SelStrings.clear(); }
};

class TListBox : public TControl {
 public:
  TListBox(TWindowsObject* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
  TListBox(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
  const char* nameOf() const override { return "TListBox"; }
  LPCSTR GetClassName() override { return "ListBox"; }
  // The message number of an operation for this kind of control.
  virtual UINT MsgId(TListMsg operation) const;

  // The index of the new string (sorted lists place it), negative on error.
  int AddString(LPCSTR text);
  int InsertString(LPCSTR text, int index);
  // The number of strings left, negative when there is no such index.
  int DeleteString(int index);
  void ClearList();
  int GetCount();
  // The first string from after `startIndex` (-1: from the top) that begins
  // with (FindString) or equals (FindExactString) the text, letter case
  // ignored; negative when none.
  int FindString(LPCSTR text, int startIndex);
  int FindExactString(LPCSTR text, int startIndex);
  // Copies string `index` with its NUL into `buffer`, which must have room
  // for GetStringLen(index) + 1 bytes; negative for a bad index.
  int GetString(LPSTR buffer, int index);
  int GetStringLen(int index);
  // String `index` into `str`, which then holds exactly that text; answers
  // its length. A negative index, or one the list does not have, leaves the
  // empty string and answers 0.
  int GetString(gStr<Bn_Bl, unsigned>& str, int index);
  // The selected string into `str`; with no selection the empty string and 0.
  int GetSelString(gStr<Bn_Bl, unsigned>& str);
  // The selection of a single-selection list: -1 when nothing is selected.
  int GetSelIndex();
  int SetSelIndex(int index);
  int SetSelString(LPCSTR text, int startIndex);
  // The selected string, cut to max - 1 bytes; negative when none.
  int GetSelString(LPSTR buffer, int max);
  // Multiple selection.
  int GetSelCount();
  std::vector<int> GetSelIndexes();
  int SetSel(int index, BOOL select);

  // The buffer's slot holds a TListBoxData* (null: the list is left alone).
  // In: the list is filled and the selected strings found exactly are
  // selected; out: the list's strings and selection.
  WORD Transfer(void* buffer, WORD direction) override;
  size_t TransferAlignment() const override { return alignof(TListBoxData*); }

 protected:
  bool IsMultipleSel();
};
