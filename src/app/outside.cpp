/*
 * Reads and writes the keyboard mode directly in the record GetSettings returns.
 */
#include "app/outside.h"

#include "platform/dusmora/settings.h"

namespace app {

uint16_t GetKeyboardMode() { return GetSettings().u_KeyboardMode; }
void SetKeyboardMode(uint16_t mode) { GetSettings().u_KeyboardMode = mode; }

}  // namespace app
