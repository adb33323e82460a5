// What the global views share: their title, a closing text taken out of a
// view, and their place in the text windows' factory.
#include "translation/winall.h"

#include <string>

#include "app/messages.h"
#include "app/textlist.h"
#include "engine/txtrows.h"
#include "platform/owl/module.h"
#include "platform/win/user.h"
#include "translation/winall_parts.h"
#include "translation/wintexts.h"
#include "windows/winfactory.h"

namespace winall {

namespace {

std::string TitleOf(const ct_WinText& w, uint16_t part) {
  std::string title = transwin::LoadText(1);
  if (part != 0) title += w.o_View.GetText(part)->o_Name.GetStr();
  return title;
}

}  // namespace

void SetTitle(ct_WinText& w, uint16_t& titlePart) {
  titlePart = w.o_Cursor.u_Part;
  SetWindowText(w.HWindow, TitleOf(w, titlePart).c_str());
}

void FollowTitle(ct_WinText& w, uint16_t& titlePart) {
  if (w.o_Cursor.u_Part == titlePart) return;
  titlePart = w.o_Cursor.u_Part;
  w.SetCaption(TitleOf(w, titlePart).c_str());
  // Without a title bar of its own the window's name stands in the frame.
  if (w.u_WindowTitle == 0) w.SendCommandState(0);
}

void SetIcon(WNDCLASS& wc, const char* icon, TModule* module) {
  wc.hIcon = LoadIcon(module != nullptr ? module->hInstance : 0, icon);
}

void LeavePart(ct_WinText& w, ct_TxtRows* text, uint16_t& titlePart) {
  // A text the view never took is a broken precondition: Find says so.
  const uint16_t part = w.o_View.Find(text);
  titlePart = 0;
  if (w.o_Cursor.u_Part == part) {
    if (part == w.o_View.First())
      w.o_Cursor.GoViewEnd();
    else
      w.o_Cursor.GoViewStart();
  }
  w.o_Block.Clear();
  w.u_Marking = 0;
  w.o_Anchor.AssignViewTP(w.o_Cursor);
  w.o_View.Remove(text);
  // Positions kept by node handle would name the gone part.
  w.o_Top.First();
  w.o_Bottom.First();
  w.u_FirstVisiblePart = w.u_LastVisiblePart = w.o_View.First();
  if (w.u_ActivePart == part) {
    w.u_ActivePart = 0;
    w.u_ActiveSeg = 1;
  }
}

void Refresh(ct_WinText& w, bool repaint) {
  w.UpdateAfterCommand(0);
  if (repaint && w.HWindow != 0) w.Redraw();
}

}  // namespace winall

namespace transwin {

namespace {

template <class Window>
wintext::WindowMaker GlobalMakerOf() {
  return [](TWindowsObject* frame, ct_DocBase* doc, int16_t, uint32_t, ct_TxtRows* text, bool) -> ct_WinSet* {
    return new Window(frame, text, doc);
  };
}

}  // namespace

void InstallGlobalViews() {
  wintext::WinFactory& factory = wintext::GetWinFactory();
  factory.RegisterGlobalMaker(wintext::kSrc, GlobalMakerOf<ct_WinAllSrc>());
  factory.RegisterGlobalMaker(wintext::kDst, GlobalMakerOf<ct_WinAllDst>());
  factory.RegisterGlobalMaker(wintext::kDic, GlobalMakerOf<ct_WinAllDic>());
  factory.RegisterGlobalMaker(wintext::kRem, GlobalMakerOf<ct_WinAllRem>());
  factory.RegisterGlobalMaker(wintext::kTxt, GlobalMakerOf<ct_WinAllTxt>());
}

}  // namespace transwin
