// The factory of the text windows the shell's documents ask for. It makes a
// window-set window for every kind until the classes of a kind register a
// maker of their own, and answers the frame's questions about a window.
#pragma once

#include <cstdint>
#include <functional>

#include "app/seams.h"

class ct_DocBase;
class ct_TxtRows;
class ct_WinSet;
class TWindowsObject;

namespace wintext {

// Makes the window object (not yet created) of one kind.
using WindowMaker = std::function<ct_WinSet*(TWindowsObject* frame, ct_DocBase* doc, int16_t kind, uint32_t mask,
                                             ct_TxtRows* text, bool global)>;

class WinFactory : public app::TextWindowFactory {
 public:
  HWND Make(TWindowsObject* frame, ct_DocBase* doc, int16_t kind, uint32_t mask, ct_TxtRows* text,
            bool global) override;
  app::TextWindowInfo InfoOf(HWND window) const override;
  int SaveTexts(HWND window, int mode) override;
  int SaveCurrentTextAs(HWND window, const char* name) override;
  std::string GetCurrentTextName(HWND window) const override;

  // A maker for the windows of a kind (0..5); an empty one goes back to
  // the window-set window.
  void RegisterMaker(int16_t kind, WindowMaker maker);
  // A maker for the global views' windows of a kind, ahead of the kind's
  // own maker; an empty one hands them back to it.
  void RegisterGlobalMaker(int16_t kind, WindowMaker maker);
  // The window that was made last (tests find their window so).
  ct_WinSet* LastMade() const { return po_LastMade; }

 private:
  WindowMaker a_Makers[6]{};
  WindowMaker a_GlobalMakers[6]{};
  ct_WinSet* po_LastMade = nullptr;
};

WinFactory& GetWinFactory();
// Puts the text windows in place of the shell's plain ones.
void InstallTextWindows();
// The text window object of a window handle; null for any other window.
ct_WinSet* WinSetOf(HWND window);

}  // namespace wintext
