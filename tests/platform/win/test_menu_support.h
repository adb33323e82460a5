// A small program menu and accelerator table of our own for the menu tests.
#pragma once

#include <string>
#include <vector>

#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"
#include "platform/win/res_parse.h"
#include "win_test_support.h"

namespace menutest {

// Declares menu 100 and accelerator table 1 as resource text, which UseTestResources parses and
// makes the current set before a test loads anything. The literal is raw, so \t stays two
// characters here and it is the parser that turns it into a tab.
inline constexpr const char* kResources = R"(
[names]
Keys accelerators 1

[menu 100]
popup "&File" {
  item 11 "&Open...\tCtrl+O"
  item 12 "&Save\tAlt+S" grayed
  separator
  popup "&Recent" {
    item 21 "&1 first.txt"
    item 22 "&2 second.txt"
  }
  separator
  item 19 "E&xit\tAlt+F4"
}
popup "&Edit" {
  item 31 "&Undo" disabled
  item 32 "&Copy\tCtrl+Ins" checked
  item 33 "Col&umn two" break
}
item 40 "&Help"

[accelerators 1]
Alt+S          12
Ctrl+VK_INSERT 32
Alt+VK_F4      19
Shift+VK_F1    40
Alt+Q          99
"u"            31
)";

// Call it before LoadMenu. A parse failure ends this helper, not the remaining lines of its
// caller.
inline void UseTestResources() {
  win::ResourceSet set;
  std::vector<win::ResourceError> errors;
  ASSERT_TRUE(win::ParseResources(kResources, "menus.resources", set, errors));
  ASSERT_TRUE(errors.empty()) << errors.front().Text();
  win::UseResourcesForTest(std::move(set));
}

}  // namespace menutest
