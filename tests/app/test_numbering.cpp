// The numbering of program messages, link messages and commands: one number
// per name, each in the range of its family, and the rules that derive menu
// help lines, menus and set masks from them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "app/commands.h"
#include "app/messages.h"
#include "named_numbers.h"
#include "platform/owl/mdi.h"
#include "platform/win/constants.h"

using apptest::Named;

namespace {

// Names that share a number with another name.
std::vector<std::string> Clashes(const std::vector<Named>& all) {
  std::map<uint32_t, std::string> seen;
  std::vector<std::string> clashes;
  for (const Named& n : all) {
    auto [it, fresh] = seen.emplace(n.value, n.name);
    if (!fresh) clashes.push_back(n.name + " = " + it->second);
  }
  return clashes;
}

struct Range {
  uint32_t first = 0;
  uint32_t last = 0;
};

bool InAny(uint32_t v, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges)
    if (v >= r.first && v <= r.last) return true;
  return false;
}

TEST(Numbering, NoTwoProgramMessagesShareANumber) {
  EXPECT_EQ(Clashes(apptest::ProgramMessages()), std::vector<std::string>{});
}

TEST(Numbering, EveryProgramMessageLiesInTheRangeOfAFamily) {
  for (const Named& n : apptest::ProgramMessages())
    EXPECT_TRUE(InAny(n.value, {{0x0400, 0x0418}, {0x1401, 0x1440}, {0x1501, 0x1512}, {0x1600, 0x16F7},
                                {0x1700, 0x17B5}, {0x1800, 0x1802}, {0x4000, 0x4002}}))
        << n.name;
}

TEST(Numbering, ShellAndEditorMessagesAreTheProgramsOwnRange) {
  int editor = 0;
  for (const Named& n : apptest::ProgramMessages()) {
    if (n.value >= 0x1400 && n.value <= 0x17FF) {
      EXPECT_GE(n.value, kProgramMessagesFirst) << n.name;
      EXPECT_LE(n.value, kProgramMessagesLast) << n.name;
    }
    if (n.value >= kEditorCommandsFirst && n.value <= kEditorCommandsLast) ++editor;
  }
  EXPECT_EQ(kEditorCommandsFirst, UM_TYPECHAR);
  EXPECT_EQ(kEditorCommandsLast, UM_REPLACESEGMENT);
  EXPECT_GT(editor, 0);
}

// The outside library's notices arrive at the numbers it sends.
TEST(Numbering, NoticesOfTheOutsideLibraryKeepTheirNumbers) {
  const std::pair<UINT, UINT> notices[] = {
      {UM_LANGUAGECHANGED, 0x0400}, {UM_RELOADNET, 0x0404},     {UM_SETTINGSCHANGED, 0x0408},
      {UM_FONTSCHANGED, 0x0409},    {UM_PROJECTCHANGED, 0x040C}, {UM_IGNOREDNOTICE, 0x0410},
      {UM_WORKDIRCHANGED, 0x0418},
  };
  for (auto [ours, theirs] : notices) EXPECT_EQ(ours, theirs);
  EXPECT_EQ(UM_LANGUAGECHANGED, WM_USER);
}

TEST(Numbering, LinkMessagesHaveTheirOwnRangeAndNumbers) {
  // A number may serve both directions of the link under one name, never
  // two names.
  EXPECT_EQ(Clashes(apptest::LinkMessages()), std::vector<std::string>{});
  std::set<uint32_t> program;
  for (const Named& n : apptest::ProgramMessages()) program.insert(n.value);
  for (const Named& n : apptest::LinkMessages()) {
    EXPECT_GE(n.value, kLinkMessagesFirst) << n.name;
    EXPECT_LE(n.value, kLinkMessagesLast) << n.name;
    EXPECT_EQ(program.count(n.value), 0u) << n.name;
  }
}

TEST(Numbering, CommandsAreDistinctAndGroupedByMenu) {
  std::vector<Named> distinct;
  for (const Named& n : apptest::Commands())
    if (n.name != "CM_RECENTFILE_LAST" && n.name != "CM_ARRANGEMENT_LAST") distinct.push_back(n);
  EXPECT_EQ(Clashes(distinct), std::vector<std::string>{});
  for (const Named& n : apptest::Commands())
    EXPECT_TRUE(InAny(n.value, {{251, 269}, {301, 320}, {351, 356}, {401, 410}, {451, 463}, {501, 524},
                                {551, 557}, {601, 605}, {651, 660}, {24345, 24352}}))
        << n.name;
  // The ranges of the recent files and the arrangements hold no other command.
  for (const Named& n : distinct) {
    if (n.value > CM_RECENTFILE && n.value <= CM_RECENTFILE_LAST) ADD_FAILURE() << n.name;
    if (n.value > CM_ARRANGEMENT && n.value <= CM_ARRANGEMENT_LAST) ADD_FAILURE() << n.name;
  }
  EXPECT_EQ(CM_RECENTFILE_LAST - CM_RECENTFILE + 1, 9);
  EXPECT_EQ(CM_ARRANGEMENT_LAST - CM_ARRANGEMENT + 1, 5);
  // The MDI frame's three commands sit just below the document switching.
  for (WORD mdi : {CM_ARRANGEICONS, CM_TILECHILDREN, CM_CASCADECHILDREN})
    for (const Named& n : distinct) EXPECT_NE(n.value, mdi) << n.name;
}

TEST(Numbering, MenuHelpLinesNeverMeetTheOtherStrings) {
  // The other strings of the shell are numbered up to 113 in each language.
  struct Case {
    WORD id = 0;
    bool popup = false;
    int16_t base = 0;
    WORD help = 0;
  };
  const Case cases[] = {
      {CM_OPENPAIR, false, 1000, 1251},  {CM_OPENPAIR, true, 1000, 1250},   // File
      {CM_UNDO, true, 0, 300},           {CM_ARRANGEMENT, true, 2000, 2600},  // a nested popup
      {24335, true, 1000, 25334},        {CM_STOPRECORDING, false, 0, 508},   // Window; the macro item
      {0, false, 1000, 0},               {0, true, 2000, 0},                 // separators
  };
  for (const Case& c : cases) {
    const WORD got = c.popup ? app::PopupHelpStringId(c.id, c.base) : app::MenuHelpStringId(c.id, c.base);
    EXPECT_EQ(got, c.help) << c.id << (c.popup ? " popup" : "");
  }
  for (const Named& n : apptest::Commands())
    for (int16_t base : {0, 1000, 2000}) {
      EXPECT_GT(app::MenuHelpStringId(static_cast<WORD>(n.value), base), 113 + base) << n.name;
      EXPECT_GT(app::PopupHelpStringId(static_cast<WORD>(n.value), base), 113 + base) << n.name;
    }
}

TEST(Numbering, FrameMenuAndMacroItemFollowTheState) {
  EXPECT_EQ(app::FrameMenuId(true, 0), 1200);
  EXPECT_EQ(app::FrameMenuId(false, 1000), 2210);
  EXPECT_EQ(app::FrameMenuId(true, 2000), 3200);
  EXPECT_EQ(app::RecordMacroItem(false, 1000).command, CM_RECORDMACRO);
  EXPECT_EQ(app::RecordMacroItem(false, 1000).string, 1021);
  EXPECT_EQ(app::RecordMacroItem(true, 1000).command, CM_STOPRECORDING);
  EXPECT_EQ(app::RecordMacroItem(true, 2000).string, 2022);
}

TEST(Numbering, AcceleratorsAreUniqueAndSwitchTextsAgainstTheirLabels) {
  std::set<std::pair<BYTE, BYTE>> keys;
  std::map<std::pair<BYTE, BYTE>, WORD> command;
  for (const app::Accelerator& a : app::kFrameAccelerators) {
    EXPECT_TRUE(keys.emplace(a.vk, a.modifiers).second) << int(a.vk) << "+" << int(a.modifiers);
    command[{a.vk, a.modifiers}] = a.command;
    EXPECT_NE(a.command, 0);
  }
  EXPECT_EQ(keys.size(), 30u);
  const BYTE alt = app::kAccelAlt;
  EXPECT_EQ((command[{VK_F5, alt}]), CM_NEXTTEXT);  // the menu shows Alt+F5 beside "Previous Text"
  EXPECT_EQ((command[{VK_F6, alt}]), CM_PREVTEXT);
  EXPECT_EQ((command[{VK_F7, alt}]), CM_NEXTPAIR);
  EXPECT_EQ((command[{VK_F8, alt}]), CM_PREVPAIR);
  EXPECT_EQ((command[{'T', alt}]), (command[{'T', static_cast<BYTE>(alt | app::kAccelShift)}]));
  // Keys of commands that have no menu item.
  EXPECT_EQ((command[{VK_RETURN, alt}]), CM_REFERENCELOOKUP);
  EXPECT_EQ((command[{VK_DELETE, alt}]), CM_DELETEALIGNEDSEGMENT);
  EXPECT_EQ((command[{'D', static_cast<BYTE>(app::kAccelCtrl | app::kAccelShift)}]), CM_MODULEDIALOG);
}

TEST(Numbering, MessagesForwardedToTheFrameStandForItsCommands) {
  const std::pair<UINT, WORD> cases[] = {
      {UM_CLOSEDOC, CM_CLOSEDOC},       {UM_OPENPAIR, CM_OPENPAIR}, {UM_SAVEAS, CM_SAVEAS},
      {UM_RECORDMACRO, CM_RECORDMACRO}, {UM_PLAYMACRO, CM_MACRO},   {UM_NEXTPAIR, CM_NEXTPAIR},
      {UM_PREVPAIR, CM_PREVPAIR},       {UM_RECORDINGSTOPPED, 0},   {UM_SAVE, 0},
      {UM_TYPECHAR, 0},
  };
  for (auto [message, cmd] : cases) EXPECT_EQ(app::FrameCommandOf(message), cmd) << message;
  // What text windows pass on, the frame answers.
  for (UINT m : app::kForwardedToFrame)
    EXPECT_TRUE(app::FrameCommandOf(m) != 0 || m == UM_RECORDINGSTOPPED) << m;
  EXPECT_TRUE(app::IsForwardedToFrame(UM_NEXTPAIR));
  EXPECT_FALSE(app::IsForwardedToFrame(UM_CLOSEDOC));  // a window set's own request, not a forward
}

TEST(Numbering, SetMasksFollowTheKinds) {
  const std::pair<int16_t, uint32_t> cases[] = {
      {Src, 0x10000}, {Dst, 0x20000}, {Dic, 0x40000}, {Rem, 0x80000}, {Vesk, 0x100000}, {Txt, 0x20000},
      {-1, 0},        {6, 0},
  };
  for (auto [kind, mask] : cases) EXPECT_EQ(SetMaskOfKind(kind), mask) << kind;
  EXPECT_EQ(kSetMaskAll, static_cast<uint32_t>(-1));
}

}  // namespace
