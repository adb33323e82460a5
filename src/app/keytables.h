// The binding tables of the keyboard modes: one read-only table per mode,
// each ended by a row whose state is 0.
#pragma once

#include <cstdint>

// One row: in key state `state`, the key `key` with exactly the modifiers
// `shift` posts command1 and command2 (0 posts nothing) and moves to `next`.
struct ct_KeyBinding {
  static constexpr int8_t kShiftBit = 1;
  static constexpr int8_t kCtrlBit = 2;
  static constexpr int8_t kAltBit = 4;
  static constexpr int8_t kAnyShift = -1;  // matches every modifier set
  static constexpr uint8_t kAnyKey = 0;    // matches every key
  static constexpr uint8_t kCharKey = 1;   // matches every key that came with a character

  uint8_t state = 0;  // 0 ends the table
  uint8_t next = 0;
  int8_t shift = 0;
  uint8_t key = 0;  // virtual-key code
  uint16_t command1 = 0;
  uint16_t command2 = 0;
};
static_assert(sizeof(ct_KeyBinding) == 8);

namespace app {

inline constexpr int kKeyboardModes = 3;
extern const ct_KeyBinding* const KeyBindingTables[kKeyboardModes];
// The state in which a block marked by command starts, per mode.
extern const uint8_t kMarkingStartStates[kKeyboardModes];
// Rows per table, without the end row.
extern const uint16_t kKeyBindingRows[kKeyboardModes];

}  // namespace app
