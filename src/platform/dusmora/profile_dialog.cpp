// The profile dialog: three pages over one working copy of the profile.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/notices.h"
#include "platform/dusmora/record_fields.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/farptr.h"
#include "platform/win/user.h"

namespace {

using dusmora::LibraryText;

// The interface languages in the order the list offers them.
struct UiLanguage {
  const char* code;
  const char* name;  // in its own language, code page 1252
};
// The French name is split into two literals because a hex escape takes every hex digit that
// follows, and the "a" of "ais" would become part of it.
constexpr UiLanguage kUiLanguages[] = {{"GER", "Deutsch"}, {"ENG", "English"}, {"FRA", "Fran\xE7" "ais"}};

// Cuts the text at 255 bytes, which is still longer than the face name and the numbers the pages
// accept.
std::string ItemText(HWND dialog, int id) {
  char buffer[256] = {};
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// A whole decimal number in range, or nothing.
bool ReadNumber(HWND dialog, int id, long min, long max, long& value) {
  const std::string text = ItemText(dialog, id);
  // Nine digits at most keep the value within a 32-bit long, since 999999999 is below 2147483647,
  // so atol cannot overflow. Signs and blanks are refused by the digit test, and an empty field is
  // no number.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::atol(text.c_str());
  return value >= min && value <= max;
}

// The colours the profile page offers, in the order of their names
// (strings kStrColourNames + 0 .. 15).
constexpr COLORREF kPalette[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// Fills a colour list: the palette, and behind it the profile's own colour
// when the palette lacks it, so that OK without a choice keeps it.
void FillColours(HWND dialog, int id, COLORREF current) {
  // List positions double as palette indexes: entry i must be kPalette[i], because ReadColour maps
  // the selection straight back. The list therefore has to start empty and stay unsorted.
  int chosen = -1;
  for (int i = 0; i < 16; ++i) {
    const std::string name = LibraryText(dusmora::kStrColourNames + static_cast<UINT>(i));
    // The string is declared before its loan and so outlives it, which keeps the lent pointer
    // valid while the message is handled.
    win::PointerLoan loan(name.c_str());
    SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, loan.Token());
    if (kPalette[i] == current) chosen = i;
  }
  if (chosen < 0) {
    const std::string own = LibraryText(dusmora::kStrOwnColour) + " " + dusmora::ColorText(current);
    win::PointerLoan loan(own.c_str());
    SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, loan.Token());
    // The profile's own colour comes right behind the palette entries 0 to 15, hence position 16.
    chosen = 16;
  }
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// Position 16 (the profile's own colour) and the negative result for no selection both leave the
// colour untouched.
void ReadColour(HWND dialog, int id, COLORREF& colour) {
  const LRESULT i = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
  if (i >= 0 && i < 16) colour = kPalette[i];
}

// Turns the font height into points, rounded to the nearest, and ignores the sign of lfHeight. At
// 96 dpi a height of -16 gives (16 * 72 + 48) / 96 = 12. A resolution that is not positive is
// replaced by 96, which also prevents a division by zero.
int PointsOf(const LOGFONT& font) {
  const int dpi = GetLangTable().GetPixelsY() > 0 ? GetLangTable().GetPixelsY() : 96;
  const int pixels = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
  return (pixels * 72 + dpi / 2) / dpi;
}

// The way back from points to a height, negative because GDI reads that as character height
// without internal leading. At 96 dpi 12 points give (12 * 96 + 36) / 72 = 16, so -16. The two
// conversions are not exact inverses: 14 pixels show as 11 points, and 11 points give 15 pixels.
int32_t HeightOfPoints(long points) {
  const int dpi = GetLangTable().GetPixelsY() > 0 ? GetLangTable().GetPixelsY() : 96;
  return -static_cast<int32_t>((points * dpi + 36) / 72);
}

// One page: fills its controls from the working copy and, when they hold
// sound values, takes them back into it.
class ct_ProfilePage : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  // The page letter picks the dialog template and later the branch in SetupWindow and CanClose.
  // The working copy is held by reference, so it must outlive the page, and what one page stores
  // is there for the next.
  ct_ProfilePage(TWindowsObject* parent, char page, ct_Settings& work)
      : TDialog(parent, dusmora::DialogIdFor(page == 'A'   ? dusmora::kProfilePageA
                                            : page == 'H' ? dusmora::kProfilePageH
                                                          : dusmora::kProfilePageL)),
        c_Page(page),
        r_Work(work) {}

  void SetupWindow() override {
    TDialog::SetupWindow();
    const HWND d = HWindow;
    // The button of the page already open is disabled, so a page cannot be switched to itself.
    EnableWindow(GetDlgItem(d, c_Page == 'L' ? dusmora::kPageButtonL : c_Page == 'A' ? dusmora::kPageButtonA
                                                                                     : dusmora::kPageButtonH),
                 FALSE);
    if (c_Page == 'L') {
      for (const UiLanguage& l : kUiLanguages) {
        win::PointerLoan loan(l.name);
        SendDlgItemMessage(d, 101, CB_ADDSTRING, 0, loan.Token());
      }
      // English is selected when the profile's code matches none of the list.
      int current = 1;
      for (int i = 0; i < 3; ++i)
        if (dusmora::SameAsciiName(kUiLanguages[i].code, r_Work.ac_UiCode)) current = i;
      SendDlgItemMessage(d, 101, CB_SETCURSEL, current, 0);
      SetDlgItemText(d, 102, r_Work.ac_ProfileCode);
      SetDlgItemText(d, 103, r_Work.lf_Font.lfFaceName);
      SetDlgItemInt(d, 104, PointsOf(r_Work.lf_Font), FALSE);
      SetDlgItemInt(d, 105, r_Work.b_GlyphBlank, FALSE);
      SetDlgItemInt(d, 106, r_Work.b_GlyphLineFeed, FALSE);
      SetDlgItemInt(d, 107, r_Work.b_GlyphTab, FALSE);
      // The remainder keeps the button within 121 to 123 whatever the stored mode is; a mode of 5,
      // for instance, checks 123.
      CheckRadioButton(d, 121, 123, 121 + (r_Work.u_KeyboardMode % 3));
    } else if (c_Page == 'A') {
      CheckDlgButton(d, 131, (r_Work.u_Options & 2) != 0 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(d, 132, (r_Work.u_Options & 8) != 0 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(d, 133, r_Work.u_LookupAfter313 != 0 ? BST_CHECKED : BST_UNCHECKED);
    } else {
      CheckDlgButton(d, 141, r_Work.u_AutoSave != 0 ? BST_CHECKED : BST_UNCHECKED);
      SetDlgItemInt(d, 142, r_Work.u_AutoSaveMinutes, FALSE);
      CheckDlgButton(d, 143, r_Work.u_ToolBar != 0 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(d, 144, r_Work.u_StatusBar != 0 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(d, 145, r_Work.u_ReturnToSegment != 0 ? BST_CHECKED : BST_UNCHECKED);
      FillColours(d, 151, r_Work.cr_Back);
      FillColours(d, 152, r_Work.o_Colors.cr_Text);
      FillColours(d, 153, r_Work.o_Colors.cr_TagText);
      FillColours(d, 154, r_Work.o_Colors.cr_BlockBack);
    }
  }

  // Checks every field of the page; a bad one is named and keeps the page
  // open with the focus on it. Only a sound page changes the copy.
  BOOL CanClose() override {
    // Each branch makes all its checks before its first write to r_Work, so a refusal halfway
    // leaves the copy as it was. A new check belongs above the writes of its branch.
    const HWND d = HWindow;
    if (c_Page == 'L') {
      long points = 0, blank = 0, lineFeed = 0, tab = 0;
      const std::string face = ItemText(d, 103);
      // The name must leave room for its terminating zero in lfFaceName, since the memcpy below
      // copies only the characters and relies on the memset before it for the end.
      if (face.size() >= LF_FACESIZE) return Refuse(103, dusmora::kStrFontName);
      if (!ReadNumber(d, 104, 4, 200, points)) return Refuse(104, dusmora::kStrFontSize);
      if (!ReadNumber(d, 105, 1, 255, blank)) return Refuse(105, dusmora::kStrGlyph);
      if (!ReadNumber(d, 106, 1, 255, lineFeed)) return Refuse(106, dusmora::kStrGlyph);
      if (!ReadNumber(d, 107, 1, 255, tab)) return Refuse(107, dusmora::kStrGlyph);
      const LRESULT language = SendDlgItemMessage(d, 101, CB_GETCURSEL, 0, 0);
      if (language >= 0 && language < 3) r_Work.SetUiLanguage(kUiLanguages[language].code);
      std::memset(r_Work.lf_Font.lfFaceName, 0, sizeof r_Work.lf_Font.lfFaceName);
      std::memcpy(r_Work.lf_Font.lfFaceName, face.c_str(), face.size());
      // The height is set only when the number of points really changed. Otherwise OK on an
      // untouched page would shift it through rounding: at 96 dpi a height of -14 shows as 11
      // points and would come back as -15.
      if (points != PointsOf(r_Work.lf_Font)) r_Work.lf_Font.lfHeight = HeightOfPoints(points);
      r_Work.b_GlyphBlank = static_cast<uint8_t>(blank);
      r_Work.b_GlyphLineFeed = static_cast<uint8_t>(lineFeed);
      r_Work.b_GlyphTab = static_cast<uint8_t>(tab);
      r_Work.u_KeyboardMode = IsDlgButtonChecked(d, 123) ? 2 : IsDlgButtonChecked(d, 122) ? 1 : 0;
    } else if (c_Page == 'A') {
      // Only the two bits this page shows are cleared and set again, and the other options pass
      // through. With 15 stored and both boxes unchecked, 5 remains.
      uint16_t options = r_Work.u_Options & ~uint16_t{2 | 8};
      if (IsDlgButtonChecked(d, 131)) options |= 2;
      if (IsDlgButtonChecked(d, 132)) options |= 8;
      r_Work.u_Options = options;
      r_Work.u_LookupAfter313 = IsDlgButtonChecked(d, 133) ? 1 : 0;
    } else {
      long minutes = 0;
      // The minutes must be sound even when automatic saving is switched off, because they are
      // stored either way.
      if (!ReadNumber(d, 142, 1, 999, minutes)) return Refuse(142, dusmora::kStrMinutes);
      r_Work.u_AutoSave = IsDlgButtonChecked(d, 141) ? 1 : 0;
      r_Work.u_AutoSaveMinutes = static_cast<uint16_t>(minutes);
      r_Work.u_ToolBar = IsDlgButtonChecked(d, 143) ? 1 : 0;
      r_Work.u_StatusBar = IsDlgButtonChecked(d, 144) ? 1 : 0;
      r_Work.u_ReturnToSegment = IsDlgButtonChecked(d, 145) ? 1 : 0;
      ReadColour(d, 151, r_Work.cr_Back);
      ReadColour(d, 152, r_Work.o_Colors.cr_Text);
      ReadColour(d, 153, r_Work.o_Colors.cr_TagText);
      ReadColour(d, 154, r_Work.o_Colors.cr_BlockBack);
    }
    return TRUE;
  }

  void PageL(TMessage& msg) { Switch(msg, dusmora::kPageButtonL); }
  void PageA(TMessage& msg) { Switch(msg, dusmora::kPageButtonA); }
  void PageH(TMessage& msg) { Switch(msg, dusmora::kPageButtonH); }

 private:
  // Closes the page with the button's number as its result, which Run takes as the request for
  // another page. OWL's CloseWindow asks CanClose first, so the entries are stored before the
  // switch and a page with a bad field stays open. Notifications other than a click are ignored.
  void Switch(TMessage& msg, int button) {
    if (msg.LP.Hi == BN_CLICKED) CloseWindow(button);
  }
  // Always returns FALSE, so CanClose can pass the result straight on. The selection covers the
  // whole entry, and typing replaces it.
  BOOL Refuse(int id, UINT text) {
    const std::string message = LibraryText(text);
    const std::string caption = LibraryText(dusmora::kStrProfileCaption);
    MessageBox(HWindow, message.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(HWindow, id));
    SendDlgItemMessage(HWindow, id, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    return FALSE;
  }
  char c_Page = 'L';
  ct_Settings& r_Work;
};

const TResponseTable& ct_ProfilePage::ResponseTable() {
  // The table is chained to that of TDialog, so messages without an entry here, such as OK and
  // Cancel, still reach the base class.
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + dusmora::kPageButtonL, &ct_ProfilePage::PageL),
      Response(ID_FIRST + dusmora::kPageButtonA, &ct_ProfilePage::PageA),
      Response(ID_FIRST + dusmora::kPageButtonH, &ct_ProfilePage::PageH),
  });
  return table;
}

// Compares only height and face name, the two font fields the pages can change.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

}  // namespace

// Shows one page after another until the user ends the dialog. The copy is taken once, before the
// loop, so edits from several pages add up and one OK applies them all, while Cancel drops them
// all because the profile has not been touched. c_Page keeps the last page shown. A result of -1
// is passed on so that the caller can tell it from Cancel.
int ct_ProfileDialog::Run() {
  o_Work = GetSettings();
  for (;;) {
    ct_ProfilePage page(p_Parent, c_Page, o_Work);
    const int result = page.Execute();
    if (result == dusmora::kPageButtonL || result == dusmora::kPageButtonA || result == dusmora::kPageButtonH) {
      c_Page = result == dusmora::kPageButtonL ? 'L' : result == dusmora::kPageButtonA ? 'A' : 'H';
      continue;
    }
    if (result == IDOK) {
      Apply();
      return IDOK;
    }
    return result == -1 ? -1 : IDCANCEL;
  }
}

// The profile takes the copy; the windows hear what changed, the language
// first (menus and texts), the fonts, the network, then every setting.
void ct_ProfileDialog::Apply() {
  ct_Settings& profile = GetSettings();
  // What changed must be worked out before the assignment below, which makes the profile and the
  // copy equal.
  const bool language = !dusmora::SameAsciiName(profile.ac_UiCode, o_Work.ac_UiCode);
  const bool fonts = !SameFont(profile.lf_Font, o_Work.lf_Font);
  const bool net = (profile.u_Options & (2 | 8)) != (o_Work.u_Options & (2 | 8)) ||
                   profile.u_LookupAfter313 != o_Work.u_LookupAfter313;
  // Both versions are written out as record text and compared, so any difference in a field that
  // VisitFields writes counts as a change, with no list of fields to keep here.
  dusmora::RecordFile before, after;
  dusmora::FieldWriter was(before), now(after);
  profile.VisitFields(was);
  o_Work.VisitFields(now);
  const bool changed = before.Text() != after.Text();
  profile = o_Work;
  // Set after the assignment, which would otherwise overwrite the mark with the value held in the
  // copy.
  if (changed) profile.u_Modified = 1;
  // An existing font is rebuilt before the notices go out, so windows that react to them find the
  // new one. Without a font yet, nothing is made here.
  if (fonts && profile.h_Font != 0) profile.MakeFont();
  if (language) dusmora::NotifyLanguageChanged();
  if (fonts) dusmora::NotifyFontsChanged();
  if (net) dusmora::NotifyReloadNet();
  // Sent on every OK, even when no field changed.
  dusmora::NotifySettingsChanged();
}

ct_ProfileDialog* NewProfileDialog(HINSTANCE /*instance*/, TWindowsObject* parent, uint32_t /*flags*/, char page) {
  // Refuses other letters, since the page code treats whatever is neither 'L' nor 'A' as 'H'.
  if (page != 'L' && page != 'A' && page != 'H') return nullptr;
  return new ct_ProfileDialog(parent, page);
}
