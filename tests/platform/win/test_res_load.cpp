// Loading resources by number and by name, through the name table, in the
// three interface languages; missing resources give null or empty answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/gdi.h"
#include "platform/win/res_load.h"

namespace {

// Parses a small resource text and checks what the lookups return for it by number, by name and
// through the name table. Numbers come in blocks of 1000 per interface language, so string 7 has
// its translations at 1007 and 2007, and the language base is the amount added. The fixture
// installs the parsed set in place of the program's own resources and puts those back afterwards.
// The last two tests work without the fixture: one covers the source of the language base, the
// other the compiled-in resources.
constexpr char kResources[] = R"(
[strings]
7     "Übersetzen"
1007  "Translate"
2007  "Traduire"
20    "0123456789"

[names]
MainMenu     menu 1200
PrintDialog  dialog 1190 + language
Program      accelerators 1
1MAIN        icon 1
Move         cursor 3
Logo         bitmap 5

[files]
icon   1      "icons/main.ico"
icon   Loose  "icons/loose.ico"
cursor 3      "cursors/move.cur"
bitmap 5      "pictures/logo.bmp"
bitmap Gone   "pictures/gone.bmp"

[menu 1200]
item 251 "&Öffnen"
[menu 2200]
item 251 "&Open"
[menu Context]
item 9 "&Copy"

[dialog 1190]
rect 0 0 100 40
caption "Drucken"
[dialog 2190]
rect 0 0 100 40
caption "Print"
[dialog 3190]
rect 0 0 100 40
caption "Imprimer"

[accelerators 1]
Alt+S 255
)";

class ResourceLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResourceSet set;
    std::vector<win::ResourceError> errors;
    // errors[0] is evaluated only when parsing fails; on success the list may be empty.
    ASSERT_TRUE(win::ParseResources(kResources, "test.resources", set, errors)) << errors[0].Text();
    win::UseResourcesForTest(std::move(set));
  }
  // The resource set and the language base are shared by the whole process, so both are reset for
  // the tests that follow.
  void TearDown() override {
    win::UseProgramResources();
    win::SetLanguageBase(0);
  }
};

TEST_F(ResourceLoad, StringsByNumberInThreeLanguageBases) {
  // The texts come back in Windows-1252, where U umlaut is the single byte DC. The literal is
  // split because the b and e after it are hex digits and would be read as part of the escape.
  struct Case {
    int16_t base = 0;
    const char* text = nullptr;
  } cases[] = {{0, "\xDC" "bersetzen"}, {1000, "Translate"}, {2000, "Traduire"}};
  for (const Case& c : cases) {
    win::SetLanguageBase(c.base);
    // Filled beforehand, so that a load that writes nothing cannot pass.
    char buffer[64] = "stale";
    const int length = LoadString(0, win::WithLanguageBase(7), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.text) << c.base;
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
  }
}

TEST_F(ResourceLoad, StringBufferLimits) {
  // max counts the terminating null: 11 holds all ten digits, 10 cuts the text to nine, and 1
  // leaves room for the null alone. The returned length leaves the null out.
  struct Case {
    int max = 0;
    const char* text = nullptr;
    int length = 0;
  } cases[] = {{64, "0123456789", 10}, {11, "0123456789", 10}, {10, "012345678", 9}, {2, "0", 1}, {1, "", 0}};
  for (const Case& c : cases) {
    char buffer[80];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(0, 20, buffer, c.max), c.length) << c.max;
    EXPECT_STREQ(buffer, c.text) << c.max;
    // The buffer of 80 is larger than the largest max, so this index is valid and shows whether
    // the byte just past the limit was touched.
    EXPECT_EQ(buffer[c.max], 'x') << "wrote past the buffer of " << c.max;
  }
  char untouched[4] = "abc";
  // With a size of 0 not even the null may be written.
  EXPECT_EQ(LoadString(0, 20, untouched, 0), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(LoadString(0, 20, nullptr, 10), 0);
}

TEST_F(ResourceLoad, MissingStringIsAnEmptyText) {
  char buffer[16] = "stale";
  EXPECT_EQ(LoadString(0, 3007, buffer, sizeof buffer), 0);
  // A missing string still overwrites the old content with an empty text, so callers can show the
  // buffer without checking the length.
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(win::FindString(0, 3007), nullptr);
  ASSERT_NE(win::FindString(0, 1007), nullptr);
}

TEST_F(ResourceLoad, NumbersNamesAndTheNameTable) {
  const win::MenuTemplate* german = win::FindMenuTemplate(0, 1200);
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->items[0].text, "&\xD6" "ffnen");
  // Every spelling of the number finds the same template.
  EXPECT_EQ(win::FindMenuTemplate(0, "#1200"), german);
  // The classic form of a resource number: the value itself stored in a string pointer, which must
  // be recognised before anything reads through it.
  EXPECT_EQ(win::FindMenuTemplate(0, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(1200))), german);
  EXPECT_EQ(win::FindMenuTemplate(0, "MainMenu"), german);
  EXPECT_EQ(win::FindMenuTemplate(0, "mainmenu"), german);
  // The base is still 0 here, so the number stays 1200; with 1000 below it becomes 2200, the
  // English menu.
  EXPECT_EQ(win::FindMenuTemplate(0, win::WithLanguageBase(1200)), german);
  win::SetLanguageBase(1000);
  EXPECT_EQ(win::FindMenuTemplate(0, win::WithLanguageBase(1200))->items[0].text, "&Open");
  EXPECT_EQ(win::FindMenuTemplate(0, "MainMenu"), german);  // no "+ language": the number as it stands

  // Context is missing from the name table; the menu section itself bears the name, and case does
  // not matter.
  const win::MenuTemplate* context = win::FindMenuTemplate(0, "CONTEXT");
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->items[0].id, 9);

  const win::AcceleratorTable* keys = win::FindAcceleratorTable(0, "Program");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys, win::FindAcceleratorTable(0, 1));
  EXPECT_EQ(keys->entries[0].command, 255);
  // A name stands for a resource of its own kind only.
  EXPECT_EQ(win::FindMenuTemplate(0, "Program"), nullptr);
  EXPECT_EQ(win::FindDialogTemplate(0, "MainMenu"), nullptr);
}

TEST_F(ResourceLoad, NameTableAddsTheLanguageBaseWhereMarked) {
  struct Case {
    int16_t base = 0;
    const char* caption = nullptr;
  } cases[] = {{0, "Drucken"}, {1000, "Print"}, {2000, "Imprimer"}};
  for (const Case& c : cases) {
    win::SetLanguageBase(c.base);
    // The entry reads 1190 + language, so the bases lead to dialogs 1190, 2190 and 3190 without
    // the caller adding anything.
    const win::DialogTemplate* d = win::FindDialogTemplate(0, "PrintDialog");
    ASSERT_NE(d, nullptr) << c.base;
    EXPECT_EQ(d->caption, c.caption);
  }
  win::SetLanguageBase(3000);  // a language without that dialog
  // 1190 + 3000 gives 4190, which does not exist; there is no falling back to the German dialog.
  EXPECT_EQ(win::FindDialogTemplate(0, "PrintDialog"), nullptr);
}

TEST_F(ResourceLoad, ImageFilesByNumberAndName) {
  EXPECT_EQ(win::FindIconFile(0, "1MAIN"), "icons/main.ico");  // through the name table
  EXPECT_EQ(win::FindIconFile(0, 1), "icons/main.ico");
  // Found by the name in the files section itself, without a name table entry.
  EXPECT_EQ(win::FindIconFile(0, "loose"), "icons/loose.ico");
  EXPECT_EQ(win::FindCursorFile(0, "Move"), "cursors/move.cur");
  EXPECT_EQ(win::FindBitmapFile(0, 5), "pictures/logo.bmp");
  // The file lookups answer with an empty path where the template lookups answer with null.
  EXPECT_EQ(win::FindCursorFile(0, "1MAIN"), "");  // an icon's name, not a cursor's
  EXPECT_EQ(win::FindIconFile(0, 5), "");           // a bitmap's number
}

TEST_F(ResourceLoad, BitmapsLoadFromTheirFileInTheProgramDirectory) {
  const std::string home = ::testing::TempDir() + "res_home";
  std::filesystem::create_directories(home + "/pictures");
  // A 1 x 1 bitmap of 24 bits (the row padded to 4 bytes).
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  // Both helpers write the low byte first, as the bitmap format requires on any host.
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The 40-byte info header: its own size, width, height, planes, bits per pixel, compression,
  // image size and four fields left at 0.
  const std::string info = u32(40) + u32(1) + u32(1) + u16(1) + u16(24) + u32(0) + u32(4) + u32(0) + u32(0) +
                           u32(0) + u32(0);
  // The pixels start at 14 + 40 = 54, and with 4 bytes of pixels the file is 58 long. The stream
  // is a temporary, so the file is closed before the first load.
  std::ofstream(home + "/pictures/logo.bmp", std::ios::binary)
      << "BM" + u32(58) + u32(0) + u32(54) + info + std::string{'\x10', '\x20', '\x30', 0};
  // The paths in the files section are relative to this directory.
  setenv("CORVANE_HOME", home.c_str(), 1);
  // The number, the table name in another case and the # spelling all have to end at bitmap 5.
  for (const ResourceId& id : {ResourceId(5), ResourceId("logo"), ResourceId("#5")}) {
    const HBITMAP bitmap = win::LoadBitmapResource(0, id);
    EXPECT_NE(bitmap, 0);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(win::LoadBitmapResource(0, "Gone"), 0);  // the resource is there, its file is not
  EXPECT_EQ(win::LoadBitmapResource(0, 6), 0);
  // Removed again so that later tests do not look in the temporary directory.
  unsetenv("CORVANE_HOME");
}

TEST_F(ResourceLoad, MissingResourcesAreNullNeverAnError) {
  // After an unknown and an empty name come faulty numbers: no digits, more than 16 bits, trailing
  // letters, a sign and a hex prefix. None may be cut down to a number that happens to fit.
  const char* missing[] = {"Nothing", "", "#", "#99999", "#12a", "#-1", "#0x10"};
  for (const char* name : missing) {
    SCOPED_TRACE(name);
    EXPECT_EQ(win::FindMenuTemplate(0, name), nullptr);
    EXPECT_EQ(win::FindDialogTemplate(0, name), nullptr);
    EXPECT_EQ(win::FindAcceleratorTable(0, name), nullptr);
    EXPECT_EQ(win::FindIconFile(0, name), "");
    EXPECT_EQ(win::FindCursorFile(0, name), "");
    EXPECT_EQ(win::FindBitmapFile(0, name), "");
  }
  // The cast makes this the string form of the call, with no name at all.
  EXPECT_EQ(win::FindMenuTemplate(0, static_cast<LPCSTR>(nullptr)), nullptr);
  EXPECT_EQ(win::FindMenuTemplate(0, 1210), nullptr);
  EXPECT_EQ(win::FindDialogTemplate(0, 0), nullptr);
  EXPECT_EQ(win::FindAcceleratorTable(0, 2), nullptr);
}

TEST(ResourceLanguageBase, FollowsItsSourceAndAddsInSixteenBits) {
  int16_t profileBase = 1000;
  // The source is asked at each use, not once. It refers to the local profileBase, so it must be
  // dropped before the test ends.
  win::SetLanguageBaseSource([&] { return profileBase; });
  EXPECT_EQ(win::WithLanguageBase(1045), 2045);
  profileBase = 2000;  // the profile changed its interface language
  EXPECT_EQ(win::LanguageBase(), 2000);
  EXPECT_EQ(win::WithLanguageBase(1045), 3045);
  // 65000 + 2000 = 67000, which wraps at 65536 to 1464.
  EXPECT_EQ(win::WithLanguageBase(65000), 1464);
  win::SetLanguageBase(0);  // a fixed value drops the source
  profileBase = 1000;
  // The changed profileBase no longer counts, which shows that the source is gone.
  EXPECT_EQ(win::WithLanguageBase(1045), 1045);
}

// The files under resources/ are compiled in; a fault in any of them fails here.
TEST(ProgramResources, CompiledInFilesParseWithoutErrors) {
  win::UseProgramResources();
  std::string all;
  // All faults are joined into one text, so a single run reports every one of them.
  for (const win::ResourceError& e : win::ProgramResourceErrors()) all += e.Text() + "\n";
  EXPECT_TRUE(all.empty()) << all;
}

}  // namespace
