// Reading control texts into the system's string type.
#include "owl_test_support.h"
#include "platform/owl/listbox.h"

using owltest::OwlFrameTest;
using Str = gStr<Bn_Bl, unsigned>;

namespace {

// Checks that reading a control's text into a Str sizes the string to fit: the call returns the
// length, and GetSize is one more, for the terminator. SetUp builds two statics and an unsorted
// list on the base fixture's frame. The tests start with strings that already hold text, so a read
// that leaves old contents behind shows up.
class TextAccess : public OwlFrameTest {
 protected:
  void SetUp() override {
    OwlFrameTest::SetUp();
    label = new TStatic(frame, 10, "Ausgabe:", 0, 0, 80, 12, 20);
    empty = new TStatic(frame, 11, "", 0, 20, 80, 12, 20);
    list = new TListBox(frame, 12, 100, 0, 120, 100);
    // Must be cleared before MakeFrame creates the window. A sorted list would put "" ahead of
    // "erste" and the indexes in the tests would no longer match.
    list->Attr.Style &= ~LBS_SORT;
    MakeFrame();
    for (const char* s : {"erste", "", "dritte Zeile"}) list->AddString(s);
  }
  TStatic* label = nullptr;
  TStatic* empty = nullptr;
  TListBox* list = nullptr;
};

TEST_F(TextAccess, StaticTextsWithTheirExactSize) {
  Str s("old contents");
  EXPECT_EQ(label->GetText(s), 8);
  EXPECT_STREQ(s.GetStr(), "Ausgabe:");
  EXPECT_EQ(s.GetSize(), 9u);
  EXPECT_EQ(empty->GetText(s), 0);
  EXPECT_STREQ(s.GetStr(), "");
  EXPECT_EQ(s.GetSize(), 1u);
  // Room for "Aus" and the terminator, hence 3.
  char buffer[4] = {};
  EXPECT_EQ(label->GetText(buffer, sizeof buffer), 3);  // the buffer form still cuts
}

TEST_F(TextAccess, ListStringsByIndexAndSelection) {
  struct Case {
    int index;
    const char* text;
    int length;
  };
  const Case cases[] = {
      {0, "erste", 5}, {1, "", 0}, {2, "dritte Zeile", 12},
      {-1, "", 0},  // empties a string that held text
      {9, "", 0},   // no such item
  };
  for (const Case& c : cases) {
    Str s("held text");
    EXPECT_EQ(list->GetString(s, c.index), c.length) << c.index;
    EXPECT_STREQ(s.GetStr(), c.text) << c.index;
    EXPECT_EQ(s.GetSize(), static_cast<unsigned>(c.length) + 1) << c.index;
  }
  Str sel("held text");
  EXPECT_EQ(list->GetSelString(sel), 0);  // nothing selected
  EXPECT_STREQ(sel.GetStr(), "");
  list->SetSelIndex(2);
  EXPECT_EQ(list->GetSelString(sel), 12);
  EXPECT_STREQ(sel.GetStr(), "dritte Zeile");
}

}  // namespace
