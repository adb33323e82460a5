/*
 * Carries out list operations by sending messages to the control's window, and copies a list's
 * strings and selection to and from a transfer buffer. The content and single-selection calls take
 * their message number from the virtual MsgId, while the multiple-selection calls send LB_ numbers
 * directly. Text and result buffers travel as the token of a PointerLoan that lives until the send
 * returns. The members that send and return a number answer LB_ERR when there is no window, and
 * the calls built on them test for a negative value. Transfer is made of these same calls.
 */
#include "platform/owl/listbox.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/win/dlg.h"
#include "platform/win/farptr.h"

TListBox::TListBox(TWindowsObject* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
  // LBS_STANDARD includes LBS_SORT, so AddString places a string by order and the index it answers
  // need not be the last one.
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_STANDARD;
  EnableTransfer();
}

// Sets no style: the control comes from a dialog template, which carries its own.
TListBox::TListBox(TWindowsObject* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {
  EnableTransfer();
}

UINT TListBox::MsgId(TListMsg operation) const {
  switch (operation) {
    case TListMsg::AddString: return LB_ADDSTRING;
    case TListMsg::InsertString: return LB_INSERTSTRING;
    case TListMsg::DeleteString: return LB_DELETESTRING;
    case TListMsg::ResetContent: return LB_RESETCONTENT;
    case TListMsg::GetCount: return LB_GETCOUNT;
    case TListMsg::FindString: return LB_FINDSTRING;
    case TListMsg::FindStringExact: return LB_FINDSTRINGEXACT;
    case TListMsg::SelectString: return LB_SELECTSTRING;
    case TListMsg::GetText: return LB_GETTEXT;
    case TListMsg::GetTextLen: return LB_GETTEXTLEN;
    case TListMsg::GetCurSel: return LB_GETCURSEL;
    case TListMsg::SetCurSel: return LB_SETCURSEL;
  }
  // Reached only by a value that is none of the enumerators; 0 is WM_NULL.
  return 0;
}

namespace {
// A text lent to the control for one message.
LRESULT SendText(HWND hwnd, UINT message, WPARAM wParam, LPCSTR text) {
  // A null text is sent as the empty string. The loan is a named local so that its token stays
  // valid until SendMessage has returned.
  win::PointerLoan loan(text ? text : "");
  return SendMessage(hwnd, message, wParam, loan.Token());
}
}  // namespace

int TListBox::AddString(LPCSTR text) {
  return HWindow ? SendText(HWindow, MsgId(TListMsg::AddString), 0, text) : LB_ERR;
}

int TListBox::InsertString(LPCSTR text, int index) {
  // Index -1 appends. Unlike AddString, this puts the string where it is told even in a sorted
  // list.
  return HWindow ? SendText(HWindow, MsgId(TListMsg::InsertString), static_cast<WPARAM>(index), text) : LB_ERR;
}

int TListBox::DeleteString(int index) {
  return HWindow ? SendMessage(HWindow, MsgId(TListMsg::DeleteString), static_cast<WPARAM>(index), 0) : LB_ERR;
}

void TListBox::ClearList() {
  if (HWindow) SendMessage(HWindow, MsgId(TListMsg::ResetContent), 0, 0);
}

int TListBox::GetCount() { return HWindow ? SendMessage(HWindow, MsgId(TListMsg::GetCount), 0, 0) : LB_ERR; }

int TListBox::FindString(LPCSTR text, int startIndex) {
  return HWindow ? SendText(HWindow, MsgId(TListMsg::FindString), static_cast<WPARAM>(startIndex), text) : LB_ERR;
}

int TListBox::FindExactString(LPCSTR text, int startIndex) {
  return HWindow ? SendText(HWindow, MsgId(TListMsg::FindStringExact), static_cast<WPARAM>(startIndex), text)
                 : LB_ERR;
}

int TListBox::GetStringLen(int index) {
  return HWindow ? SendMessage(HWindow, MsgId(TListMsg::GetTextLen), static_cast<WPARAM>(index), 0) : LB_ERR;
}

int TListBox::GetString(LPSTR buffer, int index) {
  if (!HWindow || !buffer) return LB_ERR;
  win::PointerLoan loan(buffer);
  return SendMessage(HWindow, MsgId(TListMsg::GetText), static_cast<WPARAM>(index), loan.Token());
}

int TListBox::GetString(gStr<Bn_Bl, unsigned>& str, int index) {
  // Also takes the negative answer of GetSelIndex, which is why GetSelString can pass it on
  // untested.
  if (index < 0) {
    str.Cut(0);
    return 0;
  }
  const int length = GetStringLen(index);
  if (length < 0) {  // no such item
    str.Cut(0);
    return 0;
  }
  // The length leaves out the NUL: "abc" answers 3 and needs 4 bytes.
  char* buffer = new (std::nothrow) char[static_cast<size_t>(length) + 1];
  if (buffer) {
    // Should the text not arrive, str is assigned the empty string instead of uninitialised bytes.
    buffer[0] = '\0';
    GetString(buffer, index);
    buffer[length] = '\0';
    str.Assign(buffer);
    delete[] buffer;
  } else {
    str.Assign("");
  }
  return static_cast<int>(str.GetLen());
}

int TListBox::GetSelString(gStr<Bn_Bl, unsigned>& str) { return GetString(str, GetSelIndex()); }

int TListBox::GetSelIndex() { return HWindow ? SendMessage(HWindow, MsgId(TListMsg::GetCurSel), 0, 0) : LB_ERR; }

int TListBox::SetSelIndex(int index) {
  return HWindow ? SendMessage(HWindow, MsgId(TListMsg::SetCurSel), static_cast<WPARAM>(index), 0) : LB_ERR;
}

int TListBox::SetSelString(LPCSTR text, int startIndex) {
  return HWindow ? SendText(HWindow, MsgId(TListMsg::SelectString), static_cast<WPARAM>(startIndex), text) : LB_ERR;
}

int TListBox::GetSelString(LPSTR buffer, int max) {
  // Cleared before the tests, so a caller with a usable buffer finds an empty string after a
  // failure.
  if (buffer && max > 0) buffer[0] = '\0';
  int index = GetSelIndex();
  if (index < 0 || !buffer || max <= 0) return LB_ERR;
  int length = GetStringLen(index);
  if (length < 0) return LB_ERR;
  // LB_GETTEXT takes no size limit, so the whole text goes into a temporary first and is cut
  // afterwards.
  std::string whole(static_cast<size_t>(length) + 1, '\0');
  GetString(whole.data(), index);
  // With length 10 and max 5, four characters and the NUL are stored and the answer is 4.
  int copied = std::min(length, max - 1);
  whole.copy(buffer, static_cast<size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}

int TListBox::GetSelCount() { return HWindow ? SendMessage(HWindow, LB_GETSELCOUNT, 0, 0) : LB_ERR; }

std::vector<int> TListBox::GetSelIndexes() {
  std::vector<int> out;
  int count = GetSelCount();
  // LB_ERR lands here too, from a missing window or a single-selection list, so the send below has
  // a window.
  if (count <= 0) return out;
  std::vector<int16_t> raw(static_cast<size_t>(count));
  win::PointerLoan loan(raw.data());
  LRESULT got = SendMessage(HWindow, LB_GETSELITEMS, static_cast<WPARAM>(count), loan.Token());
  // Bounded by the reply as well as by the room made for it; a negative reply adds nothing.
  for (LRESULT i = 0; i < got && i < count; ++i) out.push_back(raw[static_cast<size_t>(i)]);
  return out;
}

int TListBox::SetSel(int index, BOOL select) {
  return HWindow ? SendMessage(HWindow, LB_SETSEL, select ? TRUE : FALSE,
                               MAKELONG(static_cast<WORD>(index), 0))
                 : LB_ERR;
}

// ---- transfer -------------------------------------------------------------------

void TListBoxData::AddString(LPCSTR text, BOOL selected) {
  // Selection is recorded by text and not by index, so a selected string is stored in both lists.
  Strings.emplace_back(text ? text : "");
  if (selected) SelStrings.emplace_back(text ? text : "");
}

bool TListBox::IsMultipleSel() {
  return HWindow && (static_cast<DWORD>(GetWindowLong(HWindow, GWL_STYLE)) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
}

WORD TListBox::Transfer(void* buffer, WORD direction) {
  TListBoxData* data = nullptr;
  // The slot lies in a raw byte buffer and holds a pointer, hence the copy. A size query does not
  // read the buffer, and the slot's size is the same for each direction.
  if (direction != TF_SIZEDATA) std::memcpy(&data, buffer, sizeof data);
  if (!data || !HWindow) return sizeof data;
  if (direction == TF_SETDATA) {
    ClearList();
    for (const std::string& s : data->Strings) AddString(s.c_str());
    for (const std::string& s : data->SelStrings) {
      // Starting at -1 searches from the top, so of several equal strings the first is selected. A
      // string the list lacks is skipped and the rest are still tried.
      int index = FindExactString(s.c_str(), -1);
      if (index < 0) continue;
      if (IsMultipleSel()) {
        SetSel(index, TRUE);
      } else {
        // Each call replaces the selection before it: in a single-selection list the last string
        // found stays selected.
        SetSelIndex(index);
      }
    }
  } else if (direction == TF_GETDATA) {
    data->Strings.clear();
    data->SelStrings.clear();
    const int count = GetCount();
    gStr<Bn_Bl, unsigned> text;
    for (int i = 0; i < count; ++i) {
      GetString(text, i);
      data->Strings.emplace_back(text.GetStr());
    }
    std::vector<int> selected;
    if (IsMultipleSel()) {
      selected = GetSelIndexes();
    } else if (int index = GetSelIndex(); index >= 0) {
      selected.push_back(index);
    }
    // The indexes refer to the list just read, so Strings must be filled before this step.
    for (int index : selected) data->SelStrings.push_back(data->Strings[static_cast<size_t>(index)]);
  }
  return sizeof data;
}
