// The program's own resources: every one the program asks for is there in
// each interface language, the menus agree with each other, with their help
// lines and with the frame's keys, and every dialog is laid out so that no
// control covers another and every text has room.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/render/bmp.h"
#include "platform/win/ctl_common.h"
#include "platform/win/dlg.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"
#include "platform/win/win_test_support.h"

namespace {

using win::ResourceKind;

// Added to a German number, these give the German, English and French one: dialog 1010 is also
// 2010 and 3010. The sums are ints and are cast back; the largest, 31280 + 2000 = 33280, still
// fits an unsigned 16-bit WORD.
constexpr int kBases[] = {0, 1000, 2000};

// What the program asks for. Numbers are the German ones; a row marked per
// language is asked for at number + 1000 (English) and + 2000 (French) too.
struct Wanted {
  ResourceKind kind = ResourceKind::String;
  bool perLanguage = true;
  // Both lists of a row are checked, and either may be empty; the bitmap row fills both. A base is
  // added to the numbers only, never to the names, so rows with names are marked as not per
  // language.
  std::vector<WORD> numbers{};
  std::vector<std::string> names{};
};

// The table is built at the first call and shared by the tests here, so a number added to it is at
// once checked for presence and, by its kind, for format arguments, dialog shape, picture size or
// layout.
const std::vector<Wanted>& WantedResources() {
  static const std::vector<Wanted> table = {
      {ResourceKind::String, true,
       {1,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,
        23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  46,
        47,  48,  50,  51,  52,  53,  54,  55,  56,  60,  61,  62,  63,  70,  71,  72,  80,  81,  82,  90,  93,
        94,  95,  96,  97,  98,  101, 102, 103, 104, 105, 106, 107, 108, 111, 112, 113, 115, 116, 118, 119, 120,
        121, 122, 123, 125, 200, 201, 203, 204, 31280},
       {}},
      {ResourceKind::Menu, true, {1200, 1210}, {}},
      {ResourceKind::Dialog, true, {1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1095, 1100, 1150, 1155,
                                    1170, 1400, 1500, 1600, 1700, 1701, 1702}, {}},
      {ResourceKind::Dialog, false, {1045}, {}},
      {ResourceKind::Accelerators, false, {}, {"Corvane"}},
      {ResourceKind::Icon, false, {}, {"1MAIN", "TXT", "SRC", "DST", "DIC", "REM", "VESKI", "ALLVESK", "ALLDST",
                                       "ALLSRC", "ALLREM", "ALLTXT", "ALLDIC"}},
      {ResourceKind::Cursor, false, {}, {"Move", "MovePlus", "Tag", "TagPlus", "Seg"}},
      {ResourceKind::Bitmap, false, {251, 253, 254, 303, 304, 305, 306, 307, 308, 310, 313, 451, 452, 453, 601, 602,
                                     603, 604, 605, 312, 501, 315, 318}, {"cv_start", "cv_logo"}},
  };
  return table;
}

// A string counts as there only when it has text, so an empty entry fails like a missing one. The
// image kinds ask for the file name alone; that the file itself can be read is checked by
// EveryImageFileIsShippedAndReads.
bool Exists(ResourceKind kind, const ResourceId& id) {
  switch (kind) {
    case ResourceKind::String: {
      const std::string* s = win::FindString(0, id.id);
      return s != nullptr && !s->empty();
    }
    case ResourceKind::Menu: return win::FindMenuTemplate(0, id) != nullptr;
    case ResourceKind::Dialog: return win::FindDialogTemplate(0, id) != nullptr;
    case ResourceKind::Accelerators: return win::FindAcceleratorTable(0, id) != nullptr;
    case ResourceKind::Icon: return !win::FindIconFile(0, id).empty();
    case ResourceKind::Cursor: return !win::FindCursorFile(0, id).empty();
    case ResourceKind::Bitmap: return !win::FindBitmapFile(0, id).empty();
  }
  return false;
}

// Whatever is neither icon nor cursor is looked up as a bitmap, so callers must pass one of the
// three image kinds.
std::string FileOf(ResourceKind kind, const ResourceId& id) {
  if (kind == ResourceKind::Icon) return win::FindIconFile(0, id);
  if (kind == ResourceKind::Cursor) return win::FindCursorFile(0, id);
  return win::FindBitmapFile(0, id);
}

// The shipped program directory, whose files are copied into a user's.
std::filesystem::path ShippedDirectory() {
  // Found from this source file's own path, two folders up and then into sample/setup. When the
  // compiler is given a relative path, __FILE__ is relative too, and the tests must then run where
  // that path resolves.
  return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "sample" / "setup";
}

class Resources : public ::testing::Test {
 protected:
  void SetUp() override { win::UseProgramResources(); }
};

TEST_F(Resources, EveryResourceAskedForIsThereInEachLanguage) {
  for (const Wanted& w : WantedResources()) {
    for (int base : kBases) {
      // A row that is not per language has no numbers at +1000 and +2000, so it is looked at once,
      // with base 0.
      if (!w.perLanguage && base != 0) continue;
      for (WORD n : w.numbers)
        EXPECT_TRUE(Exists(w.kind, ResourceId(static_cast<WORD>(n + base))))
            << win::ResourceKindName(w.kind) << " " << n + base;
      for (const std::string& name : w.names)
        EXPECT_TRUE(Exists(w.kind, ResourceId(name.c_str()))) << win::ResourceKindName(w.kind) << " " << name;
    }
  }
}

// The conversions of a format text in order ("%s", "%d", "%%", "%.100s").
std::vector<std::string> Conversions(const std::string& text) {
  std::vector<std::string> out;
  // Each round takes one conversion and goes on behind it. "%-5ld of %%" gives "%-5ld" and "%%";
  // as both signs of "%%" are passed together, the second does not start a conversion of its own.
  // A lone sign at the end of the text gives "%", since substr stops at the end and find from
  // beyond it returns npos.
  for (size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i)) {
    size_t end = i + 1;
    while (end < text.size() && std::strchr("-+ #0123456789.l", text[end]) != nullptr) ++end;
    out.push_back(text.substr(i, end + 1 - i));
    i = end + 1;
  }
  return out;
}

// The program formats these texts with its arguments: a translation that
// asks for other arguments would read what is not there.
TEST_F(Resources, TranslationsAskForTheSameArgumentsAsTheEnglishText) {
  for (const Wanted& w : WantedResources()) {
    if (w.kind != ResourceKind::String) continue;
    for (WORD n : w.numbers) {
      // The English text is the measure, and the German and French ones are held against it. The
      // conversions are compared as whole texts and in order, so a swapped pair or another
      // precision fails as well as another type.
      const std::string* english = win::FindString(0, static_cast<UINT>(n + 1000));
      ASSERT_NE(english, nullptr) << n + 1000;
      for (int base : {0, 2000}) {
        const std::string* other = win::FindString(0, static_cast<UINT>(n + base));
        ASSERT_NE(other, nullptr) << n + base;
        EXPECT_EQ(Conversions(*other), Conversions(*english)) << n + base << ": " << *other;
      }
    }
  }
}

// The program finds a dialog's controls by number, so each language's
// template has the same controls of the same kinds in the same order.
TEST_F(Resources, DialogsHaveTheSameControlsInEveryLanguage) {
  // Writes a template as its style followed by id/class/style for each control. Texts and
  // rectangles are left out, because a translation may change words and make room for them, while
  // numbers, kinds and order must stay.
  const auto shape = [](const win::DialogTemplate& d) {
    std::string out = std::to_string(d.style) + ":";
    for (const auto& c : d.controls) out += " " + std::to_string(c.id) + "/" + c.className + "/" + std::to_string(c.style);
    return out;
  };
  for (const Wanted& w : WantedResources()) {
    if (w.kind != ResourceKind::Dialog || !w.perLanguage) continue;
    for (WORD n : w.numbers) {
      const win::DialogTemplate* german = win::FindDialogTemplate(0, n);
      ASSERT_NE(german, nullptr) << n;
      for (int base : {1000, 2000}) {
        const win::DialogTemplate* other = win::FindDialogTemplate(0, static_cast<WORD>(n + base));
        ASSERT_NE(other, nullptr) << n + base;
        EXPECT_EQ(shape(*other), shape(*german)) << n + base;
      }
    }
  }
}

// Icons, cursors and bitmaps: the shipped file of each is there and reads
// as a picture of its kind's size.
TEST_F(Resources, EveryImageFileIsShippedAndReads) {
  // Only icons and cursors have an entry here. A bitmap finds none and goes to the branch below,
  // where those with a number must be 22 by 20 and those with a name need only be readable.
  std::map<ResourceKind, std::pair<int, int>> sizes = {{ResourceKind::Icon, {32, 32}},
                                                       {ResourceKind::Cursor, {32, 32}}};
  for (const Wanted& w : WantedResources()) {
    if (w.kind != ResourceKind::Icon && w.kind != ResourceKind::Cursor && w.kind != ResourceKind::Bitmap) continue;
    std::vector<ResourceId> ids;
    for (WORD n : w.numbers) ids.emplace_back(n);
    for (const std::string& name : w.names) ids.emplace_back(name.c_str());
    for (const ResourceId& id : ids) {
      const std::string file = FileOf(w.kind, id);
      SCOPED_TRACE(file);
      auto picture = render::ReadBmp((ShippedDirectory() / file).string());
      ASSERT_NE(picture, nullptr);
      if (auto size = sizes.find(w.kind); size != sizes.end()) {
        EXPECT_EQ(picture->Width(), size->second.first);
        EXPECT_EQ(picture->Height(), size->second.second);
      } else if (id.text == nullptr) {  // a tool-bar button fits the bar's 25 pixels
        EXPECT_EQ(picture->Width(), 22);
        EXPECT_EQ(picture->Height(), 20);
      }
    }
  }
  // The bitmap loader finds them in the program directory.
  setenv("CORVANE_HOME", ShippedDirectory().c_str(), 1);
  // One bitmap with a name and one with a number, so both forms of id go through the loader.
  for (const ResourceId& id : {ResourceId("cv_logo"), ResourceId(251)}) {
    const HBITMAP bitmap = win::LoadBitmapResource(0, id);
    EXPECT_NE(bitmap, 0);
    DeleteObject(bitmap);
  }
  // The variable belongs to the whole process and would reach later tests. The checks in the loop
  // are EXPECTs, which do not leave the test, so this line is reached even when a bitmap fails to
  // load.
  unsetenv("CORVANE_HOME");
}

// ---- menus -------------------------------------------------------------------

using Items = std::vector<win::MenuItemTemplate>;

// A menu that does not exist gives an empty list, which the callers can walk without a check. The
// static list keeps the returned reference valid. Since two missing menus would look alike, the
// comparison between languages first asserts that the German one is not empty.
const Items& MenuItems(WORD number) {
  const win::MenuTemplate* menu = win::FindMenuTemplate(0, number);
  static const Items none;
  return menu != nullptr ? menu->items : none;
}

// The first entry that is no separator decides: a command gives its id, a popup is searched in
// turn. The result is 0 when there is no such entry. CollectHelp derives a popup's help number
// from it.
WORD FirstCommand(const Items& items) {
  for (const auto& i : items) {
    if (i.separator) continue;
    return i.popup ? FirstCommand(i.items) : i.id;
  }
  return 0;
}

// "popup(item item ...)" of ids and separators, without the texts.
std::string Shape(const Items& items) {
  // A popup holding 101, a separator and 102 becomes "(101 - 102 ) ". The brackets keep the
  // nesting, so a command moved to another popup changes the result even when the order of the ids
  // stays the same.
  std::string out;
  for (const auto& i : items) {
    if (i.separator) out += "- ";
    else if (i.popup) out += "(" + Shape(i.items) + ") ";
    else out += std::to_string(i.id) + " ";
  }
  return out;
}

// Flattens the menu into command id and text. The popups' own texts are dropped, as they have no
// id, and when an id occurs twice the later text stays.
void CollectTexts(const Items& items, std::map<WORD, std::string>& out) {
  for (const auto& i : items) {
    if (i.popup) CollectTexts(i.items, out);
    else if (!i.separator) out[i.id] = i.text;
  }
}

TEST_F(Resources, MenusHaveTheSameItemsInEveryLanguage) {
  for (WORD menu : {1200, 1210}) {
    const std::string german = Shape(MenuItems(menu));
    ASSERT_FALSE(german.empty()) << menu;
    for (int base : {1000, 2000}) EXPECT_EQ(Shape(MenuItems(static_cast<WORD>(menu + base))), german) << menu + base;
  }
  // The menu without a text offers some of the full menu's commands, named
  // alike; its record-macro item is string 21, whose stand-in is string 22.
  for (int base : kBases) {
    std::map<WORD, std::string> full, empty;
    CollectTexts(MenuItems(static_cast<WORD>(1200 + base)), full);
    CollectTexts(MenuItems(static_cast<WORD>(1210 + base)), empty);
    // For an id the full menu lacks, full[id] creates an empty text, so a command found only in
    // the short menu shows up as a difference.
    for (const auto& [id, text] : empty) EXPECT_EQ(text, full[id]) << id + base;
    ASSERT_NE(win::FindString(0, static_cast<UINT>(21 + base)), nullptr);
    EXPECT_EQ(full[505], *win::FindString(0, static_cast<UINT>(21 + base)));
    EXPECT_EQ(std::toupper(win::MnemonicOf(*win::FindString(0, static_cast<UINT>(22 + base)))),
              std::toupper(win::MnemonicOf(full[505])));
  }
}

// Within one menu level no two entries share a mnemonic, so Alt and a letter
// always reaches one item.
void ExpectUniqueMnemonics(const Items& items, const std::string& where) {
  // The map is local to one call and each popup gets a call of its own, so the same letter may
  // come back in another popup. Zero means a text without a mnemonic and is not entered.
  std::map<int, std::string> seen;
  for (const auto& i : items) {
    if (i.separator) continue;
    const int m = std::toupper(win::MnemonicOf(i.text));
    if (m != 0) {
      // emplace leaves an existing entry alone and reports false, so seen[m] in the message still
      // names the item that had the letter first.
      EXPECT_TRUE(seen.emplace(m, i.text).second) << where << ": \"" << i.text << "\" and \"" << seen[m] << "\"";
    }
    if (i.popup) ExpectUniqueMnemonics(i.items, where + " > " + i.text);
  }
}

TEST_F(Resources, MenuMnemonicsAreUniqueInEachPopup) {
  for (int base : kBases)
    for (WORD menu : {1200, 1210}) ExpectUniqueMnemonics(MenuItems(static_cast<WORD>(menu + base)), std::to_string(menu + base));
}

void CollectHelp(const Items& items, int base, std::vector<std::string>& missing) {
  for (const auto& i : items) {
    if (i.separator) continue;
    // A command's help line has the command's own number, a popup's the number just below its
    // first command. A popup that starts with 251 needs string 250, which is 1250 in English and
    // 2250 in French.
    const UINT help = static_cast<UINT>((i.popup ? FirstCommand(i.items) - 1 : i.id) + base);
    const std::string* text = win::FindString(0, help);
    if (text == nullptr || text->empty()) missing.push_back(std::to_string(help) + " for \"" + i.text + "\"");
    if (i.popup) CollectHelp(i.items, base, missing);
  }
}

TEST_F(Resources, EveryMenuItemAndPopupHasItsHelpLine) {
  for (int base : kBases) {
    std::vector<std::string> missing;
    for (WORD menu : {1200, 1210}) CollectHelp(MenuItems(static_cast<WORD>(menu + base)), base, missing);
    for (UINT extra : {508u, 261u, 269u}) {  // the stand-in of 505 and the recent files
      const std::string* text = win::FindString(0, extra + base);
      if (text == nullptr || text->empty()) missing.push_back(std::to_string(extra + base));
    }
    // The gaps are gathered over both menus and joined, so one failure lists everything a language
    // lacks.
    std::string all;
    for (const std::string& m : missing) all += m + "\n";
    EXPECT_TRUE(all.empty()) << all;
  }
}

// A menu's key text in any of the three languages as an accelerator key;
// false when a word is not a key name.
bool ParseKeyText(const std::string& keys, win::AcceleratorEntry* out) {
  static const std::map<std::string, WORD> named = {
      {"Plus", VK_ADD},      {"Minus", VK_SUBTRACT}, {"Moins", VK_SUBTRACT}, {"Ins", VK_INSERT},
      {"Einfg", VK_INSERT},  {"Inser", VK_INSERT},   {"Left", VK_LEFT},      {"Links", VK_LEFT},
      {"Gauche", VK_LEFT},   {"Right", VK_RIGHT},    {"Rechts", VK_RIGHT},   {"Droite", VK_RIGHT}};
  size_t start = 0;
  // Words before a plus sign are modifiers, the last one is the key. "Strg+Umschalt+F5" sets
  // control, then shift, then gives VK_F1 + 5 - 1, which is VK_F5. On false, out may already hold
  // some modifiers and must not be used.
  while (true) {
    const size_t plus = keys.find('+', start);
    const std::string word = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (plus == std::string::npos || plus + 1 == keys.size()) {  // the last word is the key
      // Names come first, then single characters, then F with a digit, so "F" alone is the letter
      // and "F12" the function key. For digits and capital letters the virtual-key code equals the
      // character's own code, so the character is stored as it is.
      if (auto k = named.find(word); k != named.end()) out->key = k->second;
      else if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]))) out->key = static_cast<WORD>(word[0]);
      else if (word.size() >= 2 && word[0] == 'F' && std::isdigit(static_cast<unsigned char>(word[1])))
        out->key = static_cast<WORD>(VK_F1 + std::atoi(word.c_str() + 1) - 1);
      else return false;
      return true;
    }
    if (word == "Alt") out->alt = true;
    else if (word == "Ctrl" || word == "Strg") out->control = true;
    else if (word == "Shift" || word == "Umschalt" || word == "Maj") out->shift = true;
    else return false;
    start = plus + 1;
  }
}

// Walks the popups and adds to matched each command whose named key was found in the table with
// that same command or another. A key text the table has no entry for is no failure here; the
// caller must look for the commands it needs in matched.
void CheckKeyTexts(const Items& items, const win::AcceleratorTable& keys, std::set<WORD>& matched,
                   const std::string& where) {
  for (const auto& i : items) {
    if (i.popup) CheckKeyTexts(i.items, keys, matched, where);
    const size_t tab = i.text.find('\t');
    if (i.popup || i.separator || tab == std::string::npos) continue;
    win::AcceleratorEntry key;
    ASSERT_TRUE(ParseKeyText(i.text.substr(tab + 1), &key)) << where << ": " << i.text;
    // Key and all three modifiers must agree, so Ctrl+F5 is not taken for F5. The loop does not
    // stop at the first hit: a second entry with the same key but another command is reported too.
    for (const win::AcceleratorEntry& e : keys.entries) {
      if (!e.virtualKey || e.key != key.key || e.alt != key.alt || e.control != key.control || e.shift != key.shift)
        continue;
      EXPECT_EQ(e.command, i.id) << where << ": \"" << i.text << "\" names the key of command " << e.command;
      matched.insert(i.id);
    }
  }
}

// The key a menu item names runs that item's command, also for the Window
// menu's text and pair switching, whose keys run the next before the previous.
TEST_F(Resources, MenuKeyTextsNameTheKeysThatRunTheirCommands) {
  const win::AcceleratorTable* keys = win::FindAcceleratorTable(0, "Corvane");
  ASSERT_NE(keys, nullptr);
  for (int base : kBases) {
    std::set<WORD> matched;
    for (WORD menu : {1200, 1210})
      CheckKeyTexts(MenuItems(static_cast<WORD>(menu + base)), *keys, matched, std::to_string(menu + base));
    // These commands must have been met in a menu of this language with a key the table knows.
    // Without this list, an accelerator missing from the table would pass unnoticed.
    for (WORD switching : {24345, 24346, 24347, 24348, 255, 260, 403, 410, 551, 556})
      EXPECT_TRUE(matched.count(switching)) << switching << " in " << base;
  }
}

// ---- dialogs -------------------------------------------------------------------

struct Control {
  HWND hwnd = 0;
  std::string className{};
  std::string text{};
  DWORD style = 0;
  RECT rect{};  // in the dialog's client area
};

// Windows compares class names without regard to case, so the name is lowered here and the checks
// below can compare with "button" and "static" directly.
std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassName(hwnd, name, sizeof name);
  std::string out = name;
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

std::vector<Control> ControlsOf(HWND dialog) {
  std::vector<Control> out;
  // The walk goes over the child windows whether visible or not, so controls shown only in some
  // uses are measured with the rest.
  for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    Control k;
    k.hwnd = c;
    k.className = ClassOf(c);
    char text[1100] = {};
    GetWindowText(c, text, sizeof text);
    k.text = text;
    k.style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
    GetWindowRect(c, &k.rect);
    // Both corners are moved from screen to client coordinates. With the client area starting at
    // (100,120) on the screen, a control at (110,140)-(160,160) gets (10,20)-(60,40), which can be
    // compared with GetClientRect.
    POINT a{k.rect.left, k.rect.top}, b{k.rect.right, k.rect.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    k.rect = RECT{a.x, a.y, b.x, b.y};
    out.push_back(k);
  }
  return out;
}

// The low four bits of the style hold a button's type as a number, not as separate flags, so they
// are masked out and compared whole.
bool IsGroupBox(const Control& c) { return c.className == "button" && (c.style & 0xF) == BS_GROUPBOX; }
// Two pixels or less in either direction make a control a dividing line; the overlap check leaves
// such lines out.
bool IsLine(const Control& c) { return c.rect.bottom - c.rect.top <= 2 || c.rect.right - c.rect.left <= 2; }
bool IsIcon(const Control& c) { return c.className == "static" && (c.style & 0xF) == SS_ICON; }

// Right and bottom edges lie outside a rectangle, so neighbours that only touch, one ending at 50
// and the next starting at 50, do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// The lines a label breaks into at blanks within `width`, as statics do.
int WrappedLines(HDC dc, const std::string& text, int width, int* widest) {
  int lines = 0;
  *widest = 0;
  size_t start = 0;
  // The comparison includes the end of the text, so an empty text counts as one line and a line
  // break at the very end adds an empty line: "a\n" gives 2.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    size_t i = 0;
    do {
      size_t j = para.find(' ', i);
      std::string word = para.substr(i, j == std::string::npos ? std::string::npos : j - i);
      std::string tryLine = line.empty() ? word : line + " " + word;
      // Words are added while the line still fits. If "Find what" fits and "Find what text" does
      // not, the first line is closed and "text" starts the second. A single word wider than the
      // label stays whole on its line, and the caller notices it through widest.
      if (!line.empty() && win::ctl::LabelWidth(dc, tryLine, true) > width) {
        ++lines;
        *widest = std::max(*widest, win::ctl::LabelWidth(dc, line, true));
        line = word;
      } else {
        line = tryLine;
      }
      if (j == std::string::npos) break;
      i = j + 1;
    } while (true);
    ++lines;
    *widest = std::max(*widest, win::ctl::LabelWidth(dc, line, true));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Why the text of `c` does not fit, or empty.
std::string TextRoom(const Control& c) {
  // Only buttons and statics show a label that must fit; the contents of edits and lists are not
  // judged. An icon's text names its picture and is never drawn.
  if (c.text.empty() || IsIcon(c) || (c.className != "button" && c.className != "static")) return {};
  HDC dc = GetDC(c.hwnd);
  // The widths are right only in the control's own font, so it has to be selected before anything
  // is measured.
  SelectObject(dc, static_cast<HFONT>(SendMessage(c.hwnd, WM_GETFONT, 0, 0)));
  const int width = c.rect.right - c.rect.left, height = c.rect.bottom - c.rect.top;
  const int textWidth = win::ctl::LabelWidth(dc, c.text, true), lineHeight = win::ctl::LineHeight(dc);
  std::string why;
  if (c.className == "button") {
    const DWORD type = c.style & 0xF;
    // What is left for the text depends on the button's type. At 80 pixels wide, a push button has
    // 72, a group box 64 and a check box or radio button 61. An owner-drawn button paints its own
    // face, so its text width is not judged, but its height still is.
    int room = width - 8;                                                    // a push button's edges
    if (type == BS_GROUPBOX) room = width - 16;                              // the caption sits in the frame
    else if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) room = width - 13 - 4 - 2;  // box, gap, focus
    if (type != BS_OWNERDRAW && textWidth > room)
      why = std::to_string(textWidth) + " pixels in " + std::to_string(room);
    if (type != BS_GROUPBOX && lineHeight > height) why += " line of " + std::to_string(lineHeight) + " in " + std::to_string(height);
  } else {
    int widest = 0;
    // A static without word wrap is one line of the full text width; others are wrapped first.
    // Three lines of 13 pixels need 39, so they fail in a label 32 high even when each is narrow
    // enough.
    const int lines = (c.style & 0xF) == SS_LEFTNOWORDWRAP ? 1 : WrappedLines(dc, c.text, width, &widest);
    if ((c.style & 0xF) == SS_LEFTNOWORDWRAP) widest = textWidth;
    if (widest > width || lines * lineHeight > height)
      why = std::to_string(lines) + " lines, " + std::to_string(widest) + " pixels wide, in " +
            std::to_string(width) + " x " + std::to_string(height);
  }
  ReleaseDC(c.hwnd, dc);
  return why;
}

LRESULT AboutClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, message, wParam, lParam);
}

class DialogLook : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    win::UseProgramResources();
    // The screen is made after the base set-up and released before the base tear-down. At 800 by
    // 600 it holds the 760 by 560 parent that Open makes for pages.
    screen = std::make_unique<screentest::HeadlessScreen>(800, 600, gdi::FontDevice::FreeType);
    WNDCLASS wc{};
    wc.lpfnWndProc = AboutClassProc;
    // DefDlgProc keeps its own data in the window's extra bytes, so a dialog class registered by
    // the program must reserve them. The class has to exist before a template that names it is
    // opened.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "Corvane_About";
    RegisterClass(&wc);
  }
  void TearDown() override {
    screen.reset();
    WinTest::TearDown();
  }
  // The dialog made from template `number`; a page gets a parent of its own.
  HWND Open(WORD number) {
    const win::DialogTemplate* t = win::FindDialogTemplate(0, number);
    if (t == nullptr) return 0;
    HWND owner = 0;
    // A template with WS_CHILD cannot be created without a parent window; other dialogs are opened
    // without an owner.
    if (t->style & WS_CHILD) owner = Make("page parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 760, 560});
    // The procedure handles no message, so the controls stay as the template made them, without
    // texts or lists a real dialog would fill in.
    return CreateDialog(0, number, owner, [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
  }
  // Twenty dialogs in three languages and one that is shared, 61 numbers in all.
  std::vector<WORD> AllDialogs() {
    std::vector<WORD> out;
    for (const Wanted& w : WantedResources()) {
      if (w.kind != ResourceKind::Dialog) continue;
      for (int base : kBases) {
        if (!w.perLanguage && base != 0) continue;
        for (WORD n : w.numbers) out.push_back(static_cast<WORD>(n + base));
      }
    }
    return out;
  }
  std::unique_ptr<screentest::HeadlessScreen> screen{};
};

// Every control lies in its dialog, none covers another (also those shown
// only in some uses), a group box holds its members whole, every text has
// room in the dialog's font, and no two mnemonics of a dialog are alike.
TEST_F(DialogLook, EveryDialogIsLaidOutCleanly) {
  // The text widths depend on the font, so without the expected one the measurements would say
  // nothing about the layout.
  if (!screentest::HaveDejaVu()) GTEST_SKIP() << "needs the DejaVu Sans font";
  for (WORD number : AllDialogs()) {
    SCOPED_TRACE("dialog " + std::to_string(number));
    HWND dialog = Open(number);
    ASSERT_NE(dialog, 0);
    RECT client{};
    GetClientRect(dialog, &client);
    const std::vector<Control> controls = ControlsOf(dialog);
    std::map<int, std::string> mnemonics;
    for (size_t i = 0; i < controls.size(); ++i) {
      const Control& a = controls[i];
      const std::string name = "\"" + a.text + "\" (" + std::to_string(GetDlgCtrlID(a.hwnd)) + ")";
      EXPECT_TRUE(Inside(a.rect, client)) << name << " leaves the dialog";
      const std::string room = TextRoom(a);
      EXPECT_TRUE(room.empty()) << name << ": " << room;
      const int m = std::toupper(win::MnemonicOf(a.text));
      // The English fold dialog's given texts name C twice ("Folding &Criteria", "&Cancel").
      const bool given = number == 2020 && m == 'C';
      if (m != 0 && !given) {
        EXPECT_TRUE(mnemonics.emplace(m, a.text).second) << name << " shares its mnemonic with \"" << mnemonics[m] << "\"";
      }
      // Starting at i + 1 visits each pair once, so a collision is reported a single time.
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const Control& b = controls[j];
        if (IsLine(a) || IsLine(b) || !Overlap(a.rect, b.rect)) continue;
        // Lying in a group box is the one allowed overlap, and only when the control is wholly
        // inside. Two group boxes may not overlap at all, not even one nested in the other.
        const bool groupA = IsGroupBox(a), groupB = IsGroupBox(b);
        if (groupA && groupB) ADD_FAILURE() << name << " and \"" << b.text << "\": two group boxes cross";
        else if (groupA || groupB)
          EXPECT_TRUE(Inside(groupA ? b.rect : a.rect, groupA ? a.rect : b.rect))
              << name << " and \"" << b.text << "\": a control straddles a group box's edge";
        else ADD_FAILURE() << name << " covers \"" << b.text << "\" (" << GetDlgCtrlID(b.hwnd) << ")";
      }
    }
    DestroyWindow(dialog);
  }
}

// A dialog of the text windows in its replace form, with the language
// buttons, as the user sees it in each language.
TEST_F(DialogLook, FindAndReplaceLooksAsKeptInEachLanguage) {
  if (!screentest::HaveDejaVu()) GTEST_SKIP() << "needs the DejaVu Sans font";
  for (int base : kBases) {
    HWND dialog = Open(static_cast<WORD>(1010 + base));
    ASSERT_NE(dialog, 0);
    SetWindowText(dialog, win::FindString(0, static_cast<UINT>(9 + base))->c_str());
    // Controls the template hides are shown too, so the picture holds the replace fields and the
    // language buttons.
    for (const Control& c : ControlsOf(dialog)) ShowWindow(c.hwnd, SW_SHOW);
    CheckRadioButton(dialog, 130, 131, 131);
    CheckRadioButton(dialog, 110, 111, 110);
    CheckRadioButton(dialog, 112, 113, 112);
    CheckRadioButton(dialog, 114, 115, 114);
    CheckDlgButton(dialog, 104, BST_CHECKED);
    SetFocus(GetDlgItem(dialog, 1));
    ShowWindow(dialog, SW_SHOW);
    // Painting waits in the message queue, so it must be worked off before the pixels are read
    // from the screen.
    win::RunPending();
    RECT r{};
    GetWindowRect(dialog, &r);
    // The surface has the window's size and takes only its part of the screen, moved so that the
    // window's top left corner lies at (0,0).
    render::Surface shot(r.right - r.left, r.bottom - r.top);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) shot.SetPixel(x - r.left, y - r.top, screen->Screen().Pixel(x, y));
    // The base gives the picture's number: 0 for German, 1 for English, 2 for French.
    const std::string name = "find_replace_" + std::to_string(base / 1000) + ".png";
    EXPECT_TRUE(goldentest::MatchesGolden(shot, goldentest::GoldenPath(__FILE__, name), goldentest::Tolerance{8, 60}))
        << base;
    DestroyWindow(dialog);
  }
}

// CORVANE_DIALOG_PICTURES=<folder> writes every dialog's picture there, to
// look the layouts over.
TEST_F(DialogLook, PicturesForALook) {
  const char* folder = std::getenv("CORVANE_DIALOG_PICTURES");
  if (folder == nullptr) GTEST_SKIP() << "set CORVANE_DIALOG_PICTURES to write them";
  for (WORD number : AllDialogs()) {
    HWND dialog = Open(number);
    ASSERT_NE(dialog, 0);
    for (const Control& c : ControlsOf(dialog)) ShowWindow(c.hwnd, SW_SHOW);
    ShowWindow(dialog, SW_SHOW);
    win::RunPending();
    RECT r{};
    GetWindowRect(dialog, &r);
    render::Surface shot(r.right - r.left, r.bottom - r.top);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) shot.SetPixel(x - r.left, y - r.top, screen->Screen().Pixel(x, y));
    EXPECT_TRUE(shot.WritePng(std::string(folder) + "/dialog_" + std::to_string(number) + ".png"));
    // A page is destroyed through its parent, which takes the page with it; a dialog without a
    // parent is destroyed itself. This leaves no window on the screen that could show in the next
    // picture.
    DestroyWindow(GetParent(dialog) != 0 ? GetParent(dialog) : dialog);
  }
}

}  // namespace
