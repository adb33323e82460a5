// The resource text format: what a sound file yields, and the error (file,
// line, what is wrong) for each kind of fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/res_parse.h"

namespace {

using win::ResourceError;
using win::ResourceSet;

// Runs win::ParseResources on texts held in memory and checks what lands in the ResourceSet and
// the list of ResourceError. The tests on strings, menus, dialogs and accelerators share the sound
// sample below, so a change to it must be matched in their expected values; the last test cuts and
// garbles the same text. The fault tests bring short texts of their own. The parser adds to the
// set and the list it is given, so each parse starts with fresh ones, except where two files are
// meant to meet in one set.
constexpr char kSample[] = R"(; a small resource file of our own
[strings]
1   "Hallo"
2   "Größe: 5 €"          ; UTF-8 in the file, code page 1252 in memory
3   "Tab\there\nnext \"quoted\" back\\slash \xA7"
4   ""

[names]
Keys          accelerators 1
"Print Box"   dialog 300 + language
Logo          bitmap 5

[files]
icon    APP      "icons/app.ico"
cursor  Hand     "hand.cur"
bitmap  5        "pictures/logo.bmp"

[menu 100]
popup "&File" {
  item 101 "&Open...\tCtrl+O"
  item 102 "&Save" grayed
  separator
  popup "Recent &files" disabled {
    item 110 "&1 first"
  }
  item 103 "E&xit" checked break
}
popup "&Help" barbreak {
}
item 200 "&&Direct"

[dialog 300]
rect 10 20 180 0
style WS_POPUP | WS_CAPTION | DS_MODALFRAME | 0x100
caption "Drucken"
font 8 "Helv"
class "Our_Class"
control -1   static   "Seite"   4 6 40 8
control 200  static   ""        48 6 20 8 SS_RIGHT | ~WS_VISIBLE
control 2    button   "&Abbrechen" 60 30 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
control 10   "OurGauge" "x"     0 0 1 1

[accelerators Keys]
VK_ADD            403
Ctrl+VK_ADD       405
Alt+Shift+t       311
Ctrl+Alt+VK_F12   409
Alt+1             551
"q"               700
Alt+"?"           701
)";

TEST(ResourceParse, SampleFileYieldsEveryKind) {
  ResourceSet set;
  std::vector<ResourceError> errors;
  ASSERT_TRUE(win::ParseResources(kSample, "sample.resources", set, errors)) << errors[0].Text();

  EXPECT_EQ(set.strings.at(1), "Hallo");
  // The literal is split after \xDF because a hex escape in C++ takes in every hex digit that
  // follows, and the e would become part of it. The UTF-8 letters of the sample arrive as single
  // bytes, F6 and DF, and the euro sign as 80.
  EXPECT_EQ(set.strings.at(2), "Gr\xF6\xDF" "e: 5 \x80");
  // The sample is a raw string, so there the backslashes reach the parser as they stand and it
  // must decode them; in this literal the compiler does it. \xA7 names the byte itself, though
  // alone it would be no valid UTF-8.
  EXPECT_EQ(set.strings.at(3), "Tab\there\nnext \"quoted\" back\\slash \xA7");
  // An empty text still makes an entry; at() would throw if the line had been dropped.
  EXPECT_EQ(set.strings.at(4), "");

  ASSERT_EQ(set.names.size(), 3u);
  EXPECT_EQ(set.names[0].name, "Keys");
  EXPECT_EQ(set.names[0].kind, win::ResourceKind::Accelerators);
  EXPECT_FALSE(set.names[0].addsLanguageBase);
  EXPECT_EQ(set.names[1].name, "Print Box");
  EXPECT_EQ(set.names[1].number, 300);
  EXPECT_TRUE(set.names[1].addsLanguageBase);

  ASSERT_EQ(set.files.size(), 3u);
  EXPECT_EQ(set.files[0].kind, win::ResourceKind::Icon);
  EXPECT_EQ(set.files[0].key.name, "APP");
  EXPECT_EQ(set.files[0].fileName, "icons/app.ico");
  EXPECT_EQ(set.files[2].kind, win::ResourceKind::Bitmap);
  EXPECT_EQ(set.files[2].key.number, 5);
  EXPECT_FALSE(set.files[2].key.ByName());
}

TEST(ResourceParse, MenuKeepsOrderNestingAndFlags) {
  ResourceSet set;
  std::vector<ResourceError> errors;
  ASSERT_TRUE(win::ParseResources(kSample, "sample.resources", set, errors));
  ASSERT_EQ(set.menus.size(), 1u);
  const win::MenuTemplate& menu = set.menus[0];
  EXPECT_EQ(menu.key.number, 100);
  ASSERT_EQ(menu.items.size(), 3u);

  const win::MenuItemTemplate& file = menu.items[0];
  EXPECT_TRUE(file.popup);
  EXPECT_EQ(file.text, "&File");
  ASSERT_EQ(file.items.size(), 5u);
  EXPECT_EQ(file.items[0].id, 101);
  EXPECT_EQ(file.items[0].text, "&Open...\tCtrl+O");
  // Grayed and disabled are separate flags, and grayed in the text does not set the other.
  EXPECT_TRUE(file.items[1].grayed);
  EXPECT_FALSE(file.items[1].disabled);
  EXPECT_TRUE(file.items[2].separator);
  EXPECT_TRUE(file.items[3].popup);
  EXPECT_TRUE(file.items[3].disabled);
  ASSERT_EQ(file.items[3].items.size(), 1u);
  EXPECT_EQ(file.items[3].items[0].id, 110);
  EXPECT_TRUE(file.items[4].checked);
  EXPECT_TRUE(file.items[4].menuBreak);
  EXPECT_FALSE(file.items[4].menuBarBreak);

  EXPECT_TRUE(menu.items[1].popup);
  EXPECT_TRUE(menu.items[1].menuBarBreak);
  EXPECT_TRUE(menu.items[1].items.empty());
  EXPECT_FALSE(menu.items[2].popup);
  EXPECT_EQ(menu.items[2].id, 200);
}

TEST(ResourceParse, Mnemonics) {
  // The doubled && is a literal ampersand and is skipped as a pair, so "A && B &c" gives c and
  // "&&Direct" gives 0. An ampersand with nothing after it gives 0 as well. The letter keeps its
  // case: E&xit gives a small x.
  struct Case {
    const char* text = nullptr;
    char mnemonic = 0;
  } cases[] = {
      {"&File", 'F'},        {"E&xit", 'x'},     {"&&Direct", 0}, {"A && B &c", 'c'},
      {"no mnemonic", 0},    {"trailing &", 0},  {"", 0},         {"&1 first", '1'},
  };
  for (const Case& c : cases) EXPECT_EQ(win::MnemonicOf(c.text), static_cast<BYTE>(c.mnemonic)) << c.text;
}

TEST(ResourceParse, DialogTemplate) {
  ResourceSet set;
  std::vector<ResourceError> errors;
  ASSERT_TRUE(win::ParseResources(kSample, "sample.resources", set, errors));
  ASSERT_EQ(set.dialogs.size(), 1u);
  const win::DialogTemplate& d = set.dialogs[0];
  EXPECT_EQ(d.key.number, 300);
  // 0x80 is DS_MODALFRAME, and 0x100 comes from the sample as a plain number, since names and
  // numbers may be mixed in a style line.
  EXPECT_EQ(d.style, WS_POPUP | WS_CAPTION | 0x80u | 0x100u | 0x40u);  // DS_SETFONT for the font line
  EXPECT_EQ(d.x, 10);
  EXPECT_EQ(d.y, 20);
  EXPECT_EQ(d.cx, 180);
  EXPECT_EQ(d.cy, 0);
  EXPECT_EQ(d.caption, "Drucken");
  EXPECT_EQ(d.fontPoints, 8);
  EXPECT_EQ(d.fontFace, "Helv");
  EXPECT_EQ(d.className, "Our_Class");

  ASSERT_EQ(d.controls.size(), 4u);
  const auto& label = d.controls[0];
  // The -1 of the sample is stored in 16 bits and reads back as 0xFFFF.
  EXPECT_EQ(label.id, 0xFFFF);
  // The bare word static is mapped to the class name Static, while the quoted OurGauge is taken
  // over letter for letter.
  EXPECT_EQ(label.className, "Static");
  EXPECT_EQ(label.text, "Seite");
  // A control without styles still gets WS_CHILD and WS_VISIBLE. Named styles are added to these
  // two, and ~ takes one away, as for the next control.
  EXPECT_EQ(label.style, WS_CHILD | WS_VISIBLE);
  EXPECT_EQ((RECT{label.x, label.y, label.cx, label.cy}), (RECT{4, 6, 40, 8}));
  EXPECT_EQ(d.controls[1].style, WS_CHILD | 0x02u);  // SS_RIGHT, WS_VISIBLE cleared
  EXPECT_EQ(d.controls[2].className, "Button");
  EXPECT_EQ(d.controls[2].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x01u);
  EXPECT_EQ(d.controls[3].className, "OurGauge");
}

TEST(ResourceParse, AcceleratorTable) {
  ResourceSet set;
  std::vector<ResourceError> errors;
  ASSERT_TRUE(win::ParseResources(kSample, "sample.resources", set, errors));
  ASSERT_EQ(set.accelerators.size(), 1u);
  EXPECT_EQ(set.accelerators[0].key.name, "Keys");
  // A key written bare counts as a virtual key, and its letter is raised to a capital: Alt+Shift+t
  // gives 'T' with shift and alt set. A key in quotes is a character, so "q" keeps its small
  // letter and virtualKey is false. Alt may go with either kind.
  struct Want {
    bool virtualKey = true;
    bool shift = false;
    bool control = false;
    bool alt = false;
    WORD key = 0;
    WORD command = 0;
  } want[] = {
      {true, false, false, false, VK_ADD, 403}, {true, false, true, false, VK_ADD, 405},
      {true, true, false, true, 'T', 311},      {true, false, true, true, VK_F12, 409},
      {true, false, false, true, '1', 551},     {false, false, false, false, 'q', 700},
      {false, false, false, true, '?', 701},
  };
  const auto& entries = set.accelerators[0].entries;
  ASSERT_EQ(entries.size(), std::size(want));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].virtualKey, want[i].virtualKey);
    EXPECT_EQ(entries[i].shift, want[i].shift);
    EXPECT_EQ(entries[i].control, want[i].control);
    EXPECT_EQ(entries[i].alt, want[i].alt);
    EXPECT_EQ(entries[i].key, want[i].key);
    EXPECT_EQ(entries[i].command, want[i].command);
  }
}

// One fault per text: the error's line and a part of its message.
TEST(ResourceParse, ErrorsNameTheLineAndTheFault) {
  struct Case {
    const char* text = nullptr;
    int line = 0;
    const char* message = nullptr;
  } cases[] = {
      {"1 \"x\"", 1, "before the first section"},
      {"[strings]\n\n[tables]", 3, "unknown section 'tables'"},
      {"[strings", 1, "ends with ']'"},
      {"[ ]", 1, "names its kind"},
      {"[menu]", 1, "needs one id"},
      {"[strings 4]", 1, "takes no id"},
      {"[menu 70000]", 1, "from 0 to 65535, not '70000'"},
      {"[menu \"#12\"]", 1, "starts with '#'"},
      {"[strings]\n1 \"a\"\n70000 \"b\"", 3, "a string number must be a number from 0 to 65535"},
      {"[strings]\n1 abc", 2, "must be a text in double quotes"},
      {"[strings]\n1 \"abc", 2, "no closing quote"},
      {"[strings]\n1 \"a\\qb\"", 2, "unknown escape \\q"},
      {"[strings]\n1 \"a\\x4\"", 2, "two hexadecimal digits"},
      {"[strings]\n1 \"a\\x00\"", 2, "NUL"},
      {"[strings]\n1 \"\xE2\x86\x92\"", 2, "U+2192 has no byte in code page 1252"},
      {"[strings]\n1 \"\xFC\"", 2, "not valid UTF-8"},
      {"[strings]\n1 \"\xC0\xAF\"", 2, "not valid UTF-8"},
      {"[strings]\n1 \"a\" \"b\"", 2, "too many items"},
      {"[strings]\n1 \"a\"\n\n1 \"b\"", 4, "string 1 is defined twice (first at t.resources:2)"},
      {"[strings]\n\x01", 2, "unexpected character 0x01"},
      {"[names]\n12 menu 3", 2, "'12' is a number"},
      {"[names]\nX table 3", 2, "unknown kind 'table'"},
      {"[names]\nX menu 3 + lang", 2, "expected <name> <kind> <number> [+ language]"},
      {"[names]\nX menu 3\nx MENU 4", 3, "defined twice"},
      {"[files]\nicon A \"/etc/a.ico\"", 2, "relative to the program directory"},
      {"[files]\nicon A \"pics/../../a.ico\"", 2, "may not leave"},
      {"[files]\nmenu A \"a\"", 2, "known: icon cursor bitmap"},
      {"[menu 1]\npopup \"&File\" {\n  item 1 \"a\"\n", 2, "popup \"&File\" is not closed"},
      {"[menu 1]\nitem 1 \"a\"\n}", 3, "closes no popup"},
      {"[menu 1]\nitem 1 \"a\" greyed", 2, "unknown menu flag 'greyed'"},
      {"[menu 1]\npopup \"a\"", 2, "ends with '{'"},
      {"[menu 1]\nseparator x", 2, "takes nothing more"},
      {"[menu 1]\nentry 1 \"a\"", 2, "not 'entry'"},
      {"[menu 1]\n[menu 1]", 2, "menu 1 is defined twice (first at t.resources:1)"},
      {"[dialog 1]\ncaption \"x\"", 1, "dialog 1 has no rect line"},
      {"[dialog 1]\nrect 0 0 10 -1", 2, "the height must be a number from 0"},
      {"[dialog 1]\nrect 0 0 10 10\nrect 0 0 10 10", 3, "has a rect already"},
      {"[dialog 1]\nrect 0 0 1 1\nstyle WS_POPUP | WS_NOPE", 3, "unknown style 'WS_NOPE'"},
      {"[dialog 1]\nrect 0 0 1 1\nstyle WS_POPUP |", 3, "ends with '|'"},
      {"[dialog 1]\nrect 0 0 1 1\nstyle WS_POPUP WS_CHILD", 3, "joined by '|'"},
      {"[dialog 1]\nrect 0 0 1 1\ncontrol 1 knob \"\" 0 0 1 1", 3, "unknown control class 'knob'"},
      {"[dialog 1]\nrect 0 0 1 1\ncontrol 1 edit \"\" 0 0 1", 3, "too few items"},
      {"[dialog 1]\nrect 0 0 1 1\ncontrol -2 edit \"\" 0 0 1 1", 3, "the control id must be a number from -1"},
      {"[dialog 1]\nrect 0 0 1 1\nfont \"Helv\" 8", 3, "the font size"},
      {"[dialog 1]\nrect 0 0 1 1\nbutton 1", 3, "not 'button'"},
      {"[accelerators 1]\nVK_NOPE 5", 2, "unknown key 'VK_NOPE'"},
      {"[accelerators 1]\nShift+\"a\" 5", 2, "Shift and Ctrl go with virtual keys only"},
      {"[accelerators 1]\nAlt+Alt+A 5", 2, "given twice"},
      {"[accelerators 1]\nCtrl A 5", 2, "joined to the key by '+'"},
      {"[accelerators 1]\nCtrl+ 5", 2, "must be followed by a key"},
      {"[accelerators 1]\nMeta+A 5", 2, "unknown modifier 'Meta'"},
      {"[accelerators 1]\nA x", 2, "the command id"},
      {"[accelerators 1]\n\"ab\" 5", 2, "one character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResourceSet set;
    std::vector<ResourceError> errors;
    EXPECT_FALSE(win::ParseResources(c.text, "t.resources", set, errors));
    // Exactly one error per text, so a fault must not draw others after it: the font line with
    // size and face swapped gives one error, not one for each.
    ASSERT_EQ(errors.size(), 1u) << errors[0].Text() << " / " << errors.back().Text();
    EXPECT_EQ(errors[0].file, "t.resources");
    EXPECT_EQ(errors[0].line, c.line) << errors[0].message;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

TEST(ResourceParse, GoesOnAfterAnErrorAndKeepsTheSoundLines) {
  // Lines end in CR LF, and the CR must neither reach a token nor count as a line. Three lines are
  // faulty: 3 has no quotes, 6 an unknown flag, and 9 opens a popup that the end of the text
  // leaves open.
  const char text[] =
      "[strings]\r\n"
      "1 \"one\"\r\n"
      "2 two\r\n"
      "3 \"three\"\r\n"
      "[menu 5]\r\n"
      "item 1 \"a\" bold\r\n"
      "item 2 \"b\"\r\n"
      "[menu 6]\r\n"
      "popup \"p\" {\r\n";
  ResourceSet set;
  std::vector<ResourceError> errors;
  EXPECT_FALSE(win::ParseResources(text, "t.resources", set, errors));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].Text().substr(0, 14), "t.resources:3:");
  EXPECT_EQ(errors[1].line, 6);
  EXPECT_EQ(errors[2].line, 9);
  EXPECT_EQ(set.strings.size(), 2u);
  EXPECT_EQ(set.strings.at(3), "three");
  ASSERT_EQ(set.menus.size(), 1u);  // the unclosed menu 6 is left out
  ASSERT_EQ(set.menus[0].items.size(), 1u);
  EXPECT_EQ(set.menus[0].items[0].id, 2);
}

TEST(ResourceParse, DefinitionsCountAcrossFiles) {
  ResourceSet set;
  std::vector<ResourceError> errors;
  // The same set and error list go into both calls, and that is how the second parse finds the
  // entries of the first, with their file and line.
  EXPECT_TRUE(win::ParseResources("[strings]\n7 \"de\"\n[dialog Box]\nrect 0 0 1 1", "de.resources", set, errors));
  EXPECT_FALSE(win::ParseResources("[dialog box]\nrect 0 0 2 2\n[strings]\n7 \"en\"", "en.resources", set, errors));
  // Names compare without regard to case, so Box and box clash. The message shows the spelling of
  // the second file.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Text(), "en.resources:1: dialog \"box\" is defined twice (first at de.resources:3)");
  EXPECT_EQ(errors[1].Text(), "en.resources:4: string 7 is defined twice (first at de.resources:2)");
  // On a clash the first definition stays, here the text de and the dialog 1 wide.
  EXPECT_EQ(set.strings.at(7), "de");
  ASSERT_EQ(set.dialogs.size(), 1u);
  EXPECT_EQ(set.dialogs[0].cx, 1);
}

// Whatever a file holds, the parser answers with errors, never a crash (the
// sanitizer build watches the reads).
TEST(ResourceParse, CutOrGarbledFilesGiveErrorsOnly) {
  const std::string sample = kSample;
  // cut runs from 0, the empty text, up to and including the full size. Some cuts fall inside the
  // UTF-8 bytes of a letter or inside a quoted text.
  for (size_t cut = 0; cut <= sample.size(); ++cut) {
    ResourceSet set;
    std::vector<ResourceError> errors;
    win::ParseResources(std::string_view(sample).substr(0, cut), "cut.resources", set, errors);
    for (const ResourceError& e : errors) ASSERT_GE(e.line, 1);
  }
  // A plain array, not a string, so the NUL is one of the ten values tried and ends nothing.
  const char replacements[] = {'"', '{', '}', '\\', '|', '+', '[', '\0', '\xFF', '\n'};
  for (size_t at = 0; at < sample.size(); at += 3) {
    for (char r : replacements) {
      std::string garbled = sample;
      garbled[at] = r;
      ResourceSet set;
      std::vector<ResourceError> errors;
      // The result is not checked, since some changes leave the text sound, such as a | put inside
      // the opening comment.
      win::ParseResources(garbled, "garbled.resources", set, errors);
    }
  }
}

}  // namespace
