#include "app/outside.h"

#include <string>

#include "platform/dusmora/paths.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace {
uint16_t u_KeyboardMode = 0;
}

namespace app {

uint16_t GetKeyboardMode() { return u_KeyboardMode; }
void SetKeyboardMode(uint16_t mode) { u_KeyboardMode = mode; }

}  // namespace app

void ShowHelp(HWND window, int32_t context) {
  const std::string file = std::string(GetPaths().GetProgramPath()) + app::kHelpFile;
  if (context == 0)
    WinHelp(window, file.c_str(), HELP_INDEX, 0);
  else
    WinHelp(window, file.c_str(), HELP_CONTEXT, static_cast<DWORD>(context));
}
