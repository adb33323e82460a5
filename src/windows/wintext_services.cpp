// The text window's part of window sets, arrangements and text services:
// the caption switch and the view flags of the arrangement table.
#include "windows/wintext.h"

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"

namespace {
constexpr DWORD kTitleStyle = WS_DLGFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;  // 0x4B0000
constexpr UINT kFrameChanged = SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
}  // namespace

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

void ct_WinText::AddServicesResponses(std::vector<TResponseEntry>&) {}
