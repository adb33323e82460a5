// The outside-library calls the shell keeps for now: the help and the
// keyboard-mode word.
#include <gtest/gtest.h>

#include <string>

#include "app/outside.h"
#include "platform/dusmora/paths.h"
#include "platform/win/constants.h"
#include "platform/win/script.h"

namespace {

TEST(Outside, HelpOpensTheIndexOrTheContextOfADialog) {
  win::ResetForTest();
  ShowHelp(0, 0);
  ShowHelp(0, 107);
  const std::vector<win::HelpCall> help = win::ScriptedUser().Seen().help;
  ASSERT_EQ(help.size(), 2u);
  const std::string file = std::string(GetPaths().GetProgramPath()) + "corvane.hlp";
  EXPECT_EQ(help[0].file, file);
  EXPECT_EQ(help[0].command, HELP_INDEX);
  EXPECT_EQ(help[1].command, HELP_CONTEXT);
  EXPECT_EQ(help[1].data, 107u);
  win::ResetForTest();
}

TEST(Outside, TheKeyboardModeStartsAtZero) {
  EXPECT_EQ(app::GetKeyboardMode(), 0);
  app::SetKeyboardMode(2);
  EXPECT_EQ(app::GetKeyboardMode(), 2);
  app::SetKeyboardMode(0);
}

}  // namespace
