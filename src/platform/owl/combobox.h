// The combo box object: its list through the list box members (the
// operations mapped to the combo box's messages) and its edit field's text.
#pragma once

#include "platform/owl/listbox.h"

// What a combo box's slot of a transfer buffer points at: the list's
// strings and the text of the edit field (the selection).
struct TComboBoxData {
  std::vector<std::string> Strings{};
  std::string Selection{};
  void AddString(LPCSTR text, BOOL selected = FALSE);
};

class TComboBox : public TListBox {
 public:
  // style: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST, with any other CBS_ bits.
  TComboBox(TWindowsObject* parent, int id, int x, int y, int w, int h, DWORD style, WORD textLen,
            TModule* module = nullptr);
  TComboBox(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module = nullptr);
  const char* nameOf() const override { return "TComboBox"; }
  LPCSTR GetClassName() override { return "ComboBox"; }
  UINT MsgId(TListMsg operation) const override;
  // Limits the edit field to TextLen - 1 bytes.
  void SetupWindow() override;

  using TControl::GetText;
  // The edit field's text into `str`, which then holds exactly that text;
  // answers its length.
  int GetText(gStr<Bn_Bl, unsigned>& str) { return ReadText(str); }
  // A drop-down list has no edit field: the text selects the first item
  // that begins with it.
  void SetText(LPCSTR text);
  void Clear() { SetText(""); }
  void ShowList(BOOL show = TRUE);
  void HideList() { ShowList(FALSE); }
  void SetEditSel(int start, int end);

  // The buffer's slot holds a TComboBoxData* (null: the box is left alone).
  // In: the list is filled, and the selection chosen when the list has it,
  // else written into the edit field; out: the strings and the field's text.
  WORD Transfer(void* buffer, WORD direction) override;
  size_t TransferAlignment() const override { return alignof(TComboBoxData*); }

  WORD TextLen = 0;

 private:
  bool IsDropDownList();
};
