/*
 * Turns the count of segments a search has entered into a percentage for the frame's status bar
 * and polls the keyboard for Escape. The display starts at the first report and ends in Stop,
 * which the destructor also calls.
 */
#include "windows/searchprogress.h"

#include <algorithm>

#include "app/mainframe.h"
#include "app/pumps.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"
#include "windows/searchdlg.h"

namespace wintext {

ShownSearchProgress::ShownSearchProgress(const ct_Views& view) : u_Total(view.GetSegmentCount()) {}

ShownSearchProgress::~ShownSearchProgress() { Stop(); }

bool ShownSearchProgress::Walked(uint32_t segments) {
  ct_MainFrame* frame = GetMainFrame();
  // In 64 bits the product cannot overflow; 512 of 2000 segments give 25, an empty view 0.
  u_Percent = static_cast<uint16_t>(u_Total != 0 ? std::min<uint64_t>(100, uint64_t{segments} * 100 / u_Total) : 0);
  if (!b_Shown && frame != nullptr) {
    s_Format = search::UiString(search::kStrSearchProgress);
    // Later calls just rewrite u_Percent, whose address is handed over here.
    frame->StartProgress(&u_Percent, 0, 100, s_Format.c_str());
    b_Shown = true;
  }
  PumpTimerMessages();
  // The keys typed meanwhile are dropped, as while any command is busy;
  // Escape among them stops the search.
  bool stop = false;
  MSG msg{};
  while (PeekMessage(&msg, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
    if (msg.wParam == VK_ESCAPE) stop = true;
  return !stop;
}

void ShownSearchProgress::Stop() {
  if (!b_Shown) return;
  b_Shown = false;
  if (ct_MainFrame* frame = GetMainFrame()) frame->StopProgress();
}

}  // namespace wintext
