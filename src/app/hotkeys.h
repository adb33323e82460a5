// What the key mapping needs of the macro set: a key that is a macro's hot
// key runs the macro instead of its binding. The macro set implements it and
// installs itself; without one no key is a hot key.
#pragma once

#include <cstdint>

class ct_MacroHotKeys {
 public:
  // Runs the macro bound to the key code with the modifiers (bit 0 Shift,
  // bit 1 Ctrl, bit 2 Alt); true when one ran.
  virtual bool RunByHotKey(uint8_t code, uint8_t modifiers) = 0;

 protected:
  ~ct_MacroHotKeys() = default;
};

namespace app {
// null removes it. Returns the previous one.
ct_MacroHotKeys* SetMacroHotKeys(ct_MacroHotKeys* hotKeys);
ct_MacroHotKeys* GetMacroHotKeys();
}  // namespace app
