// The class-library demo: an MDI frame with a menu bar, two document
// windows tiled side by side, and the modal options dialog, which opens
// once the frame is up.
#pragma once

#include <functional>

#include "platform/owl/application.h"
#include "platform/win/dlg_constants.h"

namespace owl_demo {

inline constexpr int kScreenWidth = 560;
inline constexpr int kScreenHeight = 360;

// Commands of the demo's menu.
inline constexpr WORD CM_OPTIONS = 101;
inline constexpr WORD CM_EXIT = 102;

// What the options dialog reads and writes, in its controls' order.
struct OptionsData {
  char term[32] = "Fenster";
  WORD wholeWords = BST_CHECKED;
  WORD caseBlind = BST_UNCHECKED;
  WORD inSource = BST_CHECKED;
  WORD inTarget = BST_UNCHECKED;
};

// Serves the demo's own menu and dialog in place of the program's resources.
void UseDemoResources();

class DemoApp : public TApplication {
 public:
  // afterDialog runs when the options dialog that opens at the start has
  // ended, with the id it ended with.
  DemoApp(int cmdShow, std::function<void(int result)> afterDialog);
  void InitMainWindow() override;

  OptionsData options{};
  std::function<void(int)> afterDialog{};
};

}  // namespace owl_demo
