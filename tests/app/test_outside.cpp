// The keyboard-mode word the key mapping reads lives in the profile record.
#include <gtest/gtest.h>

#include "app/outside.h"
#include "platform/dusmora/settings.h"

namespace {

TEST(Outside, TheKeyboardModeIsTheProfilesWord) {
  const uint16_t before = GetSettings().u_KeyboardMode;
  app::SetKeyboardMode(2);
  EXPECT_EQ(GetSettings().u_KeyboardMode, 2);
  GetSettings().u_KeyboardMode = 1;
  EXPECT_EQ(app::GetKeyboardMode(), 1);
  app::SetKeyboardMode(before);
}

}  // namespace
