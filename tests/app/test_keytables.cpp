// The binding tables as data: complete, ordered so that the first matching
// row is the one meant, and posting only named editor commands.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/keytables.h"
#include "app/messages.h"
#include "named_numbers.h"
#include "platform/win/constants.h"

namespace {

std::string Describe(int mode, const ct_KeyBinding& r) {
  return "mode " + std::to_string(mode) + " state " + std::to_string(r.state) + " shift " +
         std::to_string(r.shift) + " key " + std::to_string(r.key);
}

// Could an earlier row take every key this row matches?
bool Covers(const ct_KeyBinding& earlier, const ct_KeyBinding& row) {
  if (earlier.state != row.state) return false;
  if (earlier.shift != ct_KeyBinding::kAnyShift && earlier.shift != row.shift) return false;
  if (earlier.key == ct_KeyBinding::kAnyKey) return true;
  if (earlier.key == ct_KeyBinding::kCharKey) return row.key == ct_KeyBinding::kCharKey;
  return earlier.key == row.key;
}

TEST(KeyTables, EachModeHasItsRowsAndAnEndRow) {
  // Mode 2 carries one row more than its 232 named ones: plain End.
  const uint16_t rows[] = {114, 210, 233};
  for (int mode = 0; mode < app::kKeyboardModes; ++mode) {
    uint16_t n = 0;
    while (app::KeyBindingTables[mode][n].state != 0) ++n;
    EXPECT_EQ(n, rows[mode]) << mode;
    EXPECT_EQ(app::kKeyBindingRows[mode], rows[mode]) << mode;
  }
  EXPECT_EQ(app::kMarkingStartStates[0], 1);
  EXPECT_EQ(app::kMarkingStartStates[1], 10);
  EXPECT_EQ(app::kMarkingStartStates[2], 10);
}

TEST(KeyTables, NoRowIsHiddenBehindAnEarlierOne) {
  for (int mode = 0; mode < app::kKeyboardModes; ++mode) {
    const ct_KeyBinding* t = app::KeyBindingTables[mode];
    for (int i = 0; t[i].state != 0; ++i)
      for (int j = 0; j < i; ++j) {
        if (!Covers(t[j], t[i])) continue;
        // Mode 2: plain Home while marking is the Home prefix, which comes
        // before the marking row of Home and takes its key.
        const bool homePrefix = mode == 2 && t[i].state == 10 && t[i].key == VK_HOME && t[j].next == 21;
        EXPECT_TRUE(homePrefix) << Describe(mode, t[i]) << " hidden by row " << j;
      }
  }
}

TEST(KeyTables, RowsPostOnlyNamedCommandsThatBeepWhenRefused) {
  std::set<uint32_t> named;
  for (const apptest::Named& n : apptest::ProgramMessages()) named.insert(n.value);
  const std::set<uint8_t> states = {1, 2, 3, 10, 20, 21, 22, 23, 96, 99};
  for (int mode = 0; mode < app::kKeyboardModes; ++mode)
    for (const ct_KeyBinding* r = app::KeyBindingTables[mode]; r->state != 0; ++r) {
      EXPECT_TRUE(states.count(r->state) && states.count(r->next)) << Describe(mode, *r);
      EXPECT_TRUE(r->command1 != 0 || r->command2 == 0) << Describe(mode, *r);
      for (uint16_t c : {r->command1, r->command2}) {
        if (c == 0) continue;
        EXPECT_TRUE(named.count(c)) << Describe(mode, *r) << " posts " << c;
        EXPECT_GT(c, kBeepRangeLow) << Describe(mode, *r);
        EXPECT_LT(c, kBeepRangeHigh) << Describe(mode, *r);
      }
      EXPECT_TRUE(r->shift >= -1 && r->shift <= 7) << Describe(mode, *r);
      // Mode 0 marks blocks by command only: it has no marking state.
      if (mode == 0) {
        EXPECT_TRUE(r->state != 10 && r->next != 10) << Describe(mode, *r);
      }
    }
}

}  // namespace
