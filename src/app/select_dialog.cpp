// The choice of an open language pair or single text, by its name.
#include <algorithm>

#include "app/dialog_text.h"
#include "app/documents.h"
#include "app/shell_dialogs.h"
#include "platform/dusmora/dialogs.h"
#include "platform/win/constants.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace {
constexpr int kDocList = 101;
// Pixels added past the widest name, so that its end has some room when the list is scrolled fully
// right.
constexpr int kExtentRoom = 10;
}  // namespace

ct_SelectDocDialog::ct_SelectDocDialog(TWindowsObject* parent, WORD resource, std::vector<ct_DocBase*> docs,
                                       ct_DocBase** current)
    : TDialog(parent, dusmora::DialogIdFor(resource)), a_Docs(std::move(docs)), pp_Current(current) {}

ct_SelectPairDialog::ct_SelectPairDialog(TWindowsObject* parent, std::vector<ct_DocBase*> pairs, ct_DocBase** current)
    : ct_SelectDocDialog(parent, kSelectPairDialog, std::move(pairs), current) {}

ct_SelectTextDialog::ct_SelectTextDialog(TWindowsObject* parent, std::vector<ct_DocBase*> texts, ct_DocBase** current)
    : ct_SelectDocDialog(parent, kSelectTextDialog, std::move(texts), current) {}

// Names go into the list in a_Docs order, and both the preselection here and Ok use a list index
// as an a_Docs index. The list box must therefore not sort its entries.
void ct_SelectDocDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND list = GetDlgItem(HWindow, kDocList);
  HDC dc = GetDC(list);
  const HGDIOBJ font = static_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0));
  // A fresh DC does not carry the list's font, so widths would be measured in the wrong one.
  // WM_GETFONT answers 0 when the list uses the system font; then nothing is selected.
  const HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0;
  int widest = 0;
  for (std::size_t i = 0; i < a_Docs.size(); ++i) {
    const std::string name = a_Docs[i]->GetName();
    app::SendDialogItemText(HWindow, kDocList, LB_ADDSTRING, 0, name);
    widest = std::max(widest, static_cast<int>(LOWORD(GetTextExtent(dc, name.c_str(), static_cast<int>(name.size())))));
    if (pp_Current != nullptr && a_Docs[i] == *pp_Current)
      SendDlgItemMessage(HWindow, kDocList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  if (oldFont != 0) SelectObject(dc, oldFont);
  ReleaseDC(list, dc);
  // A list box does not work out its scroll width from its strings. A widest name of 230 pixels
  // sets 240.
  SendDlgItemMessage(HWindow, kDocList, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + kExtentRoom), 0);
}

// A double click counts as OK on the entry it selected; other notifications of the list, such as a
// changed selection, do nothing.
void ct_SelectDocDialog::ListClicked(TMessage& msg) {
  if (msg.LP.Hi != LBN_DBLCLK) return;
  TMessage ok = msg;
  Ok(ok);
}

void ct_SelectDocDialog::Ok(TMessage&) {
  const LRESULT at = SendDlgItemMessage(HWindow, kDocList, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers LB_ERR (-1) when nothing is selected. The dialog then stays open and the
  // caller's pointer keeps its value.
  if (at < 0 || static_cast<std::size_t>(at) >= a_Docs.size()) return;
  if (pp_Current != nullptr) *pp_Current = a_Docs[static_cast<std::size_t>(at)];
  CloseWindow(IDOK);
}

const TResponseTable& ct_SelectDocDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kDocList, &ct_SelectDocDialog::ListClicked),
  });
  return table;
}
