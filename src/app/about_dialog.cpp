// The About dialog: the logo on its owner-drawn button, centred on the
// screen.
#include <string>

#include "app/shell_dialogs.h"
#include "platform/dusmora/paths.h"
#include "platform/win/constants.h"
#include "platform/win/farptr.h"
#include "platform/win/user.h"

ct_AboutDialog::ct_AboutDialog(TWindowsObject* parent, WORD resource) : TDialog(parent, resource) {}

ct_AboutDialog::~ct_AboutDialog() { o_Logo.Free(); }

void ct_AboutDialog::SetupWindow() {
  // The base call comes first, since the code after it needs the window and its size.
  TDialog::SetupWindow();
  RECT r{};
  GetWindowRect(HWindow, &r);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  // The flags make the call ignore the zero size and the zero insert-after handle, so only the
  // position changes. A dialog 300 wide on a screen of 640 gets x = 170.
  SetWindowPos(HWindow, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The name is appended directly, so the picture path must end with its own separator.
  o_Logo.Load((std::string(GetPaths().GetPicturePath()) + "cv_logo.bmp").c_str());
}

void ct_AboutDialog::WMDrawItem(TMessage& msg) {
  const DRAWITEMSTRUCT* item = win::FarPointer<DRAWITEMSTRUCT>(msg.LParam);
  if (item == nullptr) return;
  o_Logo.Draw(item->hDC, 0, 0, item->rcItem.right, item->rcItem.bottom);
  // Tells the sender that the item has been drawn.
  msg.Result = TRUE;
}

const TResponseTable& ct_AboutDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(WM_FIRST + WM_DRAWITEM, &ct_AboutDialog::WMDrawItem),
  });
  return table;
}
