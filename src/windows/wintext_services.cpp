// The text window's part of window sets, arrangements and text services:
// the caption switch, the view flags of the arrangement table, the view
// reset, and the word and block texts the services hand out.
#include "windows/wintext.h"

#include <string>

#include "app/messages.h"
#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"

namespace {
constexpr DWORD kTitleStyle = WS_DLGFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;  // 0x4B0000
constexpr UINT kFrameChanged = SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
constexpr uint8_t kMarkersShown = 1;
constexpr uint8_t kTagsHidden = 253;
}  // namespace

ct_WinText::ServiceFilters::ServiceFilters(ct_TxtRows& text) : r_Text(text) {
  if (r_Text.i_FilterNesting++ != 0) return;
  r_Text.u_SavedMarkerFilter = r_Text.u_MarkerFilter;
  r_Text.u_SavedTagFilter = r_Text.u_TagFilter;
  r_Text.u_MarkerFilter = kMarkersShown;
  r_Text.u_TagFilter = kTagsHidden;
}

ct_WinText::ServiceFilters::~ServiceFilters() {
  if (--r_Text.i_FilterNesting != 0) return;
  r_Text.u_MarkerFilter = r_Text.u_SavedMarkerFilter;
  r_Text.u_TagFilter = r_Text.u_SavedTagFilter;
}

void ct_WinText::TrimBlanks(std::string& s) {
  static constexpr const char* kTrimmed = " \n\r\t";
  const std::size_t first = s.find_first_not_of(kTrimmed);
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(s.find_last_not_of(kTrimmed) + 1);
  s.erase(0, first);
}

// The profile is marked changed only when the bit really changes, so a
// toggle that lands where the arrangement already stands saves nothing.
void ct_WinText::StoreViewFlag(int bit, bool on) {
  ct_Settings& settings = GetSettings();
  uint8_t& flags = settings.ab_Arrange[settings.b_Arrangement % dusmora::kArrangements][i_Kind][2];
  const auto mask = static_cast<uint8_t>(1u << bit);
  if (((flags & mask) != 0) == on) return;
  flags = static_cast<uint8_t>(on ? flags | mask : flags & ~mask);
  settings.u_Modified = 1;
}

// Without the title the window keeps its border but loses caption, system
// menu and the two boxes.
void ct_WinText::ShowTitle(int16_t show, int16_t redraw) {
  KB_REQUIRE(HWindow != 0, kb::mod::WinText, 1679);
  u_WindowTitle = show ? 0xFFFF : 0;
  StoreViewFlag(5, show != 0);
  const auto style = static_cast<DWORD>(GetWindowLong(HWindow, GWL_STYLE));
  SetWindowLong(HWindow, GWL_STYLE, static_cast<LONG>(show ? style | kTitleStyle : style & ~kTitleStyle));
  if (!redraw) return;
  SetWindowPos(HWindow, 0, 0, 0, 0, 0, kFrameChanged);
  SendCommandState(0);
}

std::string ct_WinText::WordOrBlock(bool markersShownTagsHidden) {
  BlockText word;
  if (markersShownTagsHidden) {
    ServiceFilters filters(*CursorText());
    GetWordOrBlock(word, 0, 0);
  } else {
    GetWordOrBlock(word, 0, 0);
  }
  return std::string(word.GetStr(), word.GetLen());
}

std::string ct_WinText::BlockTextString() {
  BlockText block;
  GetBlockText(block, 1);
  return std::string(block.GetStr(), block.GetLen());
}

void ct_WinText::ResetView() {
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) o_View.GetText(part)->ClearText();
  i_WidestChars = 1;
  u_WidestPixels = 0;
  ClearBlock(0);
  o_Cursor.GoViewStart();
  o_Top.First();
  o_Bottom.First();
  UpdateScrollBars();
  HDC dc = GetDC(HWindow);
  const RECT area{0, 0, static_cast<LONG>(u_ClientW), static_cast<LONG>((u_Rows + 1) * u_LineHeight)};
  FillRect(dc, &area, GetFontTable().GetBrush());
  ReleaseDC(HWindow, dc);
}

void ct_WinText::UMResetView(TMessage&) { ResetView(); }

void ct_WinText::AddServicesResponses(std::vector<TResponseEntry>& list) {
  list.push_back(Response(WM_FIRST + UM_RESETVIEW, &ct_WinText::UMResetView));
}
