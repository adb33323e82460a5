/*
 * Puts proposed values into dialog controls, checks what the user enters and stores the answer
 * through the callers' pointers. Typed numbers pass through ReadValue to ReadDialogNumber, and the
 * calling dialog then decides which range it accepts. Button groups are tied to byte values by
 * position, with CheckByte and ReadByte working on the same arrays. A refused answer leaves the
 * dialog open because the closing step is not reached.
 */
#include "windows/windialogs.h"

#include <cctype>
#include <string>

#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/help.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"

namespace {

constexpr int kValueEdit = 103;
constexpr int kHelpButton = 998;
constexpr int kTagsShown = 110;       // 110..112: TAGs shown, first character, hidden
constexpr int kLimitsShown = 115;     // 115..117: segment limits likewise
constexpr int kEditRoom = 1023;
constexpr int32_t kMaxBookmark = 999;

// The index doubles as the offset from the group's first button id, so the order must follow the
// ids: with 116 checked, i is 1 and the limits byte becomes 129.
constexpr uint8_t kLimitBytes[3] = {1, 129, 254};
constexpr uint8_t kTagBytes[3] = {2, 130, 253};

// The buffer has one character more than kEditRoom for the terminator; longer input is cut off by
// GetDlgItemText.
int32_t ReadValue(HWND dialog) {
  std::string text(kEditRoom + 1, '\0');
  GetDlgItemText(dialog, kValueEdit, text.data(), kEditRoom + 1);
  return windows::ReadDialogNumber(text.c_str());
}

void CheckByte(HWND dialog, int firstId, const uint8_t (&bytes)[3], uint8_t value) {
  for (int i = 0; i < 3; ++i) CheckDlgButton(dialog, firstId + i, bytes[i] == value ? BST_CHECKED : BST_UNCHECKED);
}

void ReadByte(HWND dialog, int firstId, const uint8_t (&bytes)[3], uint8_t* out) {
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(dialog, firstId + i) == BST_CHECKED) *out = bytes[i];
}

// The notification code comes in the high word of LParam; other notifications from a button are
// ignored.
bool Clicked(const TMessage& msg) { return msg.LP.Hi == BN_CLICKED; }

}  // namespace

namespace windows {
// Reading stops at the first character that is not a digit: " 12ab" gives 12, "-5" gives -5, and
// "abc" gives 0.
int32_t ReadDialogNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  // A value past the 16-bit range is refused, not wrapped round to another
  // segment or bookmark.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    // Tested after each digit, so value is at most 327679 here and cannot overflow however long
    // the text is. A number too far below zero gives 0, which the dialogs refuse just as they
    // refuse -1.
    if (value > 32767) return negative ? 0 : -1;
  }
  return static_cast<int32_t>(negative ? -value : value);
}
}  // namespace windows

// ---- Go To ----

ct_GoToDialog::ct_GoToDialog(TWindowsObject* parent, int16_t* number)
    : TDialog(parent, dusmora::DialogIdFor(kGoToDialog)), pi_Number(number) {}

void ct_GoToDialog::CloseWindow(int result) {
  if (result != kGoToSegment && result != kGoToLine && result != kGoToBookmark) {
    TDialog::CloseWindow(result);
    return;
  }
  // ReadDialogNumber returns at most 32767, so the narrowing to int16_t below loses nothing.
  const int32_t n = ReadValue(HWindow);
  if (n <= 0) return;
  *pi_Number = static_cast<int16_t>(n);
  if (result == kGoToBookmark && n > kMaxBookmark) return;
  TDialog::CloseWindow(result);
}

void ct_GoToDialog::SegmentPressed(TMessage& msg) {
  if (Clicked(msg)) CloseWindow(kGoToSegment);
}
void ct_GoToDialog::LinePressed(TMessage& msg) {
  if (Clicked(msg)) CloseWindow(kGoToLine);
}
void ct_GoToDialog::BookmarkPressed(TMessage& msg) {
  if (Clicked(msg)) CloseWindow(kGoToBookmark);
}
void ct_GoToDialog::HelpPressed(TMessage& msg) {
  if (Clicked(msg)) ShowHelp(HWindow, 105);
}

const TResponseTable& ct_GoToDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kGoToSegment, &ct_GoToDialog::SegmentPressed),
      Response(ID_FIRST + kGoToLine, &ct_GoToDialog::LinePressed),
      Response(ID_FIRST + kGoToBookmark, &ct_GoToDialog::BookmarkPressed),
      Response(ID_FIRST + kHelpButton, &ct_GoToDialog::HelpPressed),
  });
  return table;
}

// ---- Insert Bookmark ----

ct_BookmarkDialog::ct_BookmarkDialog(TWindowsObject* parent, int16_t* number)
    : TDialog(parent, dusmora::DialogIdFor(kBookmarkDialog)), pi_Number(number) {}

void ct_BookmarkDialog::SetupWindow() {
  TDialog::SetupWindow();
  SetDlgItemText(HWindow, kValueEdit, std::to_string(*pi_Number).c_str());
}

// Checking and storing happen together: 0 or 1000 is refused and leaves *pi_Number as it was,
// while 999 is stored.
BOOL ct_BookmarkDialog::CanClose() {
  const int32_t n = ReadValue(HWindow);
  if (n < 1 || n > kMaxBookmark) return FALSE;
  *pi_Number = static_cast<int16_t>(n);
  return TRUE;
}

void ct_BookmarkDialog::HelpPressed(TMessage& msg) {
  if (Clicked(msg)) ShowHelp(HWindow, 106);
}

const TResponseTable& ct_BookmarkDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kHelpButton, &ct_BookmarkDialog::HelpPressed),
  });
  return table;
}

// ---- Fold Attributes ----

ct_FoldAttrDialog::ct_FoldAttrDialog(TWindowsObject* parent, uint8_t* segmentLimits, uint8_t* tags)
    : TDialog(parent, dusmora::DialogIdFor(kFoldAttrDialog)), pb_SegmentLimits(segmentLimits), pb_Tags(tags) {}

void ct_FoldAttrDialog::SetupWindow() {
  TDialog::SetupWindow();
  CheckByte(HWindow, kLimitsShown, kLimitBytes, *pb_SegmentLimits);
  CheckByte(HWindow, kTagsShown, kTagBytes, *pb_Tags);
}

void ct_FoldAttrDialog::CloseWindow(int result) {
  if (result != IDOK) {
    TDialog::CloseWindow(result);
    return;
  }
  // ShutDownWindow below does not ask CanClose, so it is asked here.
  if (!CanClose()) return;
  // The buttons are read while the window still exists; after ShutDownWindow they are gone.
  ReadByte(HWindow, kLimitsShown, kLimitBytes, pb_SegmentLimits);
  ReadByte(HWindow, kTagsShown, kTagBytes, pb_Tags);
  ShutDownWindow(IDOK);
}

void ct_FoldAttrDialog::HelpPressed(TMessage& msg) {
  if (Clicked(msg)) ShowHelp(HWindow, 104);
}

const TResponseTable& ct_FoldAttrDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kHelpButton, &ct_FoldAttrDialog::HelpPressed),
  });
  return table;
}
