/*
 * Turns the list box's operations and a transfer record into combo box messages. The inherited
 * list members work on a combo box because MsgId supplies the matching CB_ message for each
 * operation. Text takes one path for a drop-down list, where it can only pick an item, and another
 * for the styles with an edit field. Transfer uses both paths to move a whole TComboBoxData in or
 * out.
 */
#include "platform/owl/combobox.h"

#include <cstring>

TComboBox::TComboBox(TWindowsObject* parent, int id, int x, int y, int w, int h, DWORD style, WORD textLen,
                     TModule* module)
    : TListBox(parent, id, x, y, w, h, module), TextLen(textLen) {
  // CBS_SORT and CBS_AUTOHSCROLL are set whatever the caller passes: `style` can add bits but not
  // take these away.
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_SORT | style;
}

TComboBox::TComboBox(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module)
    : TListBox(parent, resourceId, module), TextLen(textLen) {}

UINT TComboBox::MsgId(TListMsg operation) const {
  switch (operation) {
    case TListMsg::AddString: return CB_ADDSTRING;
    case TListMsg::InsertString: return CB_INSERTSTRING;
    case TListMsg::DeleteString: return CB_DELETESTRING;
    case TListMsg::ResetContent: return CB_RESETCONTENT;
    case TListMsg::GetCount: return CB_GETCOUNT;
    case TListMsg::FindString: return CB_FINDSTRING;
    case TListMsg::FindStringExact: return CB_FINDSTRINGEXACT;
    case TListMsg::SelectString: return CB_SELECTSTRING;
    case TListMsg::GetText: return CB_GETLBTEXT;
    case TListMsg::GetTextLen: return CB_GETLBTEXTLEN;
    case TListMsg::GetCurSel: return CB_GETCURSEL;
    case TListMsg::SetCurSel: return CB_SETCURSEL;
  }
  return 0;
}

void TComboBox::SetupWindow() {
  TListBox::SetupWindow();
  // TextLen counts the closing NUL, so 32 leaves room for 31 bytes. With 0 no limit is sent.
  if (TextLen > 0 && HWindow) SendMessage(HWindow, CB_LIMITTEXT, static_cast<WPARAM>(TextLen - 1), 0);
}

bool TComboBox::IsDropDownList() {
  // The kind is a number in the two low bits, not a set of flags: CBS_DROPDOWNLIST is 3 and shares
  // bits with both CBS_SIMPLE (1) and CBS_DROPDOWN (2).
  return HWindow && (static_cast<DWORD>(GetWindowLong(HWindow, GWL_STYLE)) & 0x0003) == CBS_DROPDOWNLIST;
}

void TComboBox::SetText(LPCSTR text) {
  if (!HWindow) return;
  if (IsDropDownList()) {
    // An empty text, or one that no item begins with, clears the selection.
    if (!text || !*text || SetSelString(text, -1) < 0) SetSelIndex(-1);
    return;
  }
  TListBox::SetText(text);
}

void TComboBox::ShowList(BOOL show) {
  if (HWindow) SendMessage(HWindow, CB_SHOWDROPDOWN, show ? TRUE : FALSE, 0);
}

void TComboBox::SetEditSel(int start, int end) {
  if (HWindow) SendMessage(HWindow, CB_SETEDITSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

void TComboBoxData::AddString(LPCSTR text, BOOL selected) {
  Strings.emplace_back(text ? text : "");
  if (selected) Selection = text ? text : "";
}

WORD TComboBox::Transfer(void* buffer, WORD direction) {
  TComboBoxData* data = nullptr;
  if (direction != TF_SIZEDATA) std::memcpy(&data, buffer, sizeof data);
  // The pointer is also null for TF_SIZEDATA, which leaves the buffer unread, so a size query ends
  // here.
  if (!data || !HWindow) return sizeof data;
  if (direction == TF_SETDATA) {
    ClearList();
    for (const std::string& s : data->Strings) AddString(s.c_str());
    // The exact search goes first because SetText on a drop-down list settles for a prefix:
    // "Gloss" could pick "Glossary".
    int index = data->Selection.empty() ? -1 : FindExactString(data->Selection.c_str(), -1);
    if (index >= 0) {
      SetSelIndex(index);
    } else {
      SetText(data->Selection.c_str());
    }
  } else if (direction == TF_GETDATA) {
    data->Strings.clear();
    gStr<Bn_Bl, unsigned> text;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
      GetString(text, i);
      data->Strings.emplace_back(text.GetStr());
    }
    GetText(text);
    data->Selection = text.GetStr();
  }
  return sizeof data;
}
