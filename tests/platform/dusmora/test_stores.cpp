// The shared stores: values kept in their file, and the question before
// the program closes.
#include <filesystem>

#include "outside_test_support.h"
#include "platform/dusmora/store.h"

namespace {

// The four stores are global and outlast a test. Load drops unsaved changes and reads what the
// current directory holds, so it must run after the base SetUp and, at the end, before the base
// TearDown.
class Stores : public outsidetest::OutsideTest {
 protected:
  void SetUp() override {
    OutsideTest::SetUp();
    for (ct_Store* s : {&GetStoreA(), &GetStoreB(), &GetStoreC(), &GetStoreD()}) s->Load();
  }
  void TearDown() override {
    for (ct_Store* s : {&GetStoreA(), &GetStoreB(), &GetStoreC(), &GetStoreD()}) s->Load();
    OutsideTest::TearDown();
  }
};

TEST_F(Stores, EachStoreKeepsItsValuesInItsOwnFile) {
  ct_Store& a = GetStoreA();
  ct_Store& d = GetStoreD();
  EXPECT_TRUE(a.Set("Last search", "Haus \xE4 = Heim"));
  EXPECT_TRUE(d.Set("x", ""));
  EXPECT_TRUE(a.Save());
  EXPECT_TRUE(d.Save());
  EXPECT_EQ(a.FileName(), dir + "storea.ini");
  EXPECT_TRUE(std::filesystem::exists(dir + "stored.ini"));
  a.Set("Last search", "changed");
  a.Load();
  // The value has an '=' of its own, so reading must split the line at the first one.
  EXPECT_EQ(a.Get("Last search"), "Haus \xE4 = Heim");
  EXPECT_FALSE(a.IsModified());
  EXPECT_EQ(GetStoreB().Values().size(), 0u);
  d.Load();
  // The default "none" tells a stored empty value from a missing key.
  EXPECT_EQ(d.Get("x", "none"), "");
}

TEST_F(Stores, KeysAndValuesAFileLineCannotHoldAreRefused) {
  ct_Store& s = GetStoreB();
  // As a line "key=value" each of these would be read back differently: as a heading, a comment, a
  // shorter key or two lines.
  for (const char* key : {"", "a=b", "[x", ";x", "line\nbreak", " padded"}) EXPECT_FALSE(s.Set(key, "v")) << key;
  EXPECT_FALSE(s.Set("k", "two\r\nlines"));
  EXPECT_FALSE(s.Set("k", std::string(5000, 'v')));
  EXPECT_FALSE(s.IsModified());
}

TEST_F(Stores, ADamagedFileGivesWhatItValidlyHolds) {
  outsidetest::WriteAll(dir + "storec.ini", "junk\x01\r\n[Store]\r\ngood=1\r\n=nokey\r\n[Other]\r\nfar=2\r\n");
  GetStoreC().Load();
  // One entry is left of five lines: the junk, the entry without a key and the one under [Other]
  // do not count.
  EXPECT_EQ(GetStoreC().Values().size(), 1u);
  EXPECT_EQ(GetStoreC().Get("good"), "1");
}

TEST_F(Stores, CanCloseAsksOnlyForAChangedStore) {
  struct Case {
    int answer;
    int16_t result;
    bool saved;
    bool keptChange;
  };
  for (const Case& c : {Case{IDYES, 1, true, true}, Case{IDNO, 1, false, false}, Case{IDCANCEL, 0, false, true}}) {
    // Removing the file and loading again gives each row an empty, unchanged store. Otherwise the
    // file saved by the Yes row would make the later checks for "not saved" fail.
    std::filesystem::remove(dir + "storea.ini");
    ct_Store& a = GetStoreA();
    a.Load();
    win::ScriptedUser user;
    user.ClearRecord();
    // Without a change CanClose answers 1 and shows no box, which also proves that the box counted
    // below comes from the Set.
    EXPECT_EQ(a.CanClose(0, "Corvane"), 1);
    EXPECT_TRUE(user.Boxes().empty());
    a.Set("k", "v");
    user.AnswerNextBox(c.answer);
    EXPECT_EQ(a.CanClose(0, "Corvane"), c.result) << c.answer;
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].text, "The shared store A has been changed. Save it?");
    EXPECT_EQ(user.Boxes()[0].caption, "Corvane");
    EXPECT_EQ(std::filesystem::exists(dir + "storea.ini"), c.saved) << c.answer;
    EXPECT_EQ(a.Get("k"), c.keptChange ? "v" : "") << c.answer;
  }
}

TEST_F(Stores, AFailedSaveRefusesToCloseAndKeepsTheChange) {
  ct_Store& b = GetStoreB();
  b.Set("k", "v");
  // The file's name taken by a folder: nothing can be renamed over it.
  std::filesystem::create_directory(dir + "storeb.ini");
  win::ScriptedUser user;
  // Answers are used in the order they are queued: Yes to the question, then OK to the message
  // about the failed save.
  user.AnswerNextBox(IDYES);
  user.AnswerNextBox(IDOK);
  EXPECT_EQ(b.CanClose(0, "Corvane"), 0);
  ASSERT_EQ(user.Boxes().size(), 2u);
  EXPECT_EQ(user.Boxes()[1].text, "The file \"" + dir + "storeb.ini\" cannot be saved; the changes are kept.");
  EXPECT_TRUE(b.IsModified());
  EXPECT_EQ(b.Get("k"), "v");
}

}  // namespace
