// The list box object over the list box control: strings, search,
// selection, and the string of the selection.
#include <cstring>

#include "owl_test_support.h"
#include "platform/owl/listbox.h"

using owltest::OwlFrameTest;
using owltest::OwlTest;

namespace {

class ListBoxes : public OwlFrameTest {
 protected:
  // The list objects are made before MakeFrame so that their windows come up with the frame. The
  // style of `multi` has to be changed before that too, since a list box takes its sorting and
  // selection mode at creation.
  void SetUp() override {
    OwlFrameTest::SetUp();
    sorted = new TListBox(frame, 30, 0, 0, 120, 100);
    multi = new TListBox(frame, 31, 130, 0, 120, 100);
    multi->Attr.Style = (multi->Attr.Style & ~LBS_SORT) | LBS_MULTIPLESEL;
    MakeFrame();
  }
  TListBox* sorted = nullptr;
  TListBox* multi = nullptr;
};

TEST_F(ListBoxes, StringsSearchAndSelection) {
  // Sorting ignores case, so the order becomes Apple, pear, plum, and the indexes below count in
  // that order.
  for (const char* s : {"pear", "Apple", "plum"}) sorted->AddString(s);
  EXPECT_EQ(sorted->GetCount(), 3);
  char text[16] = {};
  EXPECT_EQ(sorted->GetString(text, 0), 5);
  EXPECT_STREQ(text, "Apple");  // sorted
  EXPECT_EQ(sorted->GetStringLen(2), 4);
  struct Find {
    const char* text;
    bool exact;
    int index;
  };
  // A start of -1 searches from the top. "PL" matches the beginning of "plum" whatever the case,
  // while an exact search for "pea" fails because "pear" is longer.
  for (const Find& f : {Find{"p", false, 1}, Find{"PL", false, 2}, Find{"pea", true, LB_ERR}, Find{"PEAR", true, 1},
                        Find{"x", false, LB_ERR}}) {
    EXPECT_EQ(f.exact ? sorted->FindExactString(f.text, -1) : sorted->FindString(f.text, -1), f.index) << f.text;
  }
  EXPECT_EQ(sorted->GetSelIndex(), LB_ERR);
  // Without a selection the result is negative and the buffer is emptied; it still held "Apple"
  // from above.
  EXPECT_LT(sorted->GetSelString(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(sorted->SetSelIndex(2), 2);
  // Three bytes hold two characters and the terminator, and the result counts the characters
  // copied.
  EXPECT_EQ(sorted->GetSelString(text, 3), 2);  // cut to the buffer
  EXPECT_STREQ(text, "pl");
  EXPECT_EQ(sorted->SetSelString("pe", -1), 1);
  // Answers the number of strings left; an index past the end gives a negative result.
  EXPECT_EQ(sorted->DeleteString(0), 2);
  EXPECT_LT(sorted->DeleteString(5), 0);
  sorted->ClearList();
  EXPECT_EQ(sorted->GetCount(), 0);
}

TEST_F(ListBoxes, MultipleSelection) {
  for (const char* s : {"a", "b", "c", "d"}) multi->AddString(s);
  multi->SetSel(1, TRUE);
  multi->SetSel(3, TRUE);
  EXPECT_EQ(multi->GetSelCount(), 2);
  EXPECT_EQ(multi->GetSelIndexes(), (std::vector<int>{1, 3}));
  // Index -1 addresses every item at once.
  multi->SetSel(-1, FALSE);
  EXPECT_TRUE(multi->GetSelIndexes().empty());
}

}  // namespace

namespace {

// A window whose controls take part in transfer like a dialog's: the list's
// slot is a pointer, placed after the text as a record member.
struct Record {
  char name[3] = {};
  TListBoxData* list = nullptr;
  WORD keep = 0;
};

TEST_F(OwlTest, ListsTransferTheirStringsAndSelection) {
  TApplication app("Test", 1, 0, "", SW_SHOW);
  auto* frame = new TWindow(nullptr, "frame");
  frame->Attr.Style = WS_POPUP | WS_VISIBLE;
  frame->Attr.W = 300;
  frame->Attr.H = 200;
  // The three controls are created in the order of Record's members, and the edit's size is that
  // of its slot.
  auto* name = new TEdit(frame, 1, "", 0, 0, 50, 14, sizeof(Record::name), FALSE);
  auto* single = new TListBox(frame, 2, 0, 20, 100, 80);
  auto* keep = new TCheckBox(frame, 3, "Keep", 0, 110, 60, 12, nullptr);
  ASSERT_EQ(app.MakeWindow(frame), frame);
  app.MainWindow = frame;

  TListBoxData data;
  // Only "c" is marked as selected here, until the second "b" below is marked too.
  for (const char* s : {"b", "c", "a"}) data.AddString(s, s[0] == 'c');
  data.AddString("b", TRUE);  // the last selection of a single-selection list wins
  Record record;
  std::strcpy(record.name, "xy");
  record.list = &data;
  record.keep = BST_CHECKED;
  frame->TransferBuffer = &record;
  frame->TransferData(TF_SETDATA);
  EXPECT_EQ(single->GetCount(), 4);
  char text[8] = {};
  // The answer is the length of "b". The sorted list now reads a, b, b, c.
  EXPECT_EQ(single->GetSelString(text, sizeof text), 1);
  EXPECT_STREQ(text, "b");
  EXPECT_EQ(keep->GetCheck(), BST_CHECKED);
  name->GetText(text, sizeof text);
  EXPECT_STREQ(text, "xy");

  single->DeleteString(0);  // "a"
  single->SetSelIndex(single->FindExactString("c", -1));
  keep->Uncheck();
  frame->TransferData(TF_GETDATA);
  // Reading back replaces what `data` held: the deleted "a" is gone and the selection is now just
  // "c".
  EXPECT_EQ(data.Strings, (std::vector<std::string>{"b", "b", "c"}));
  EXPECT_EQ(data.SelStrings, std::vector<std::string>{"c"});
  EXPECT_EQ(record.keep, BST_UNCHECKED);
  record.list = nullptr;  // a null slot leaves the list alone
  frame->TransferData(TF_SETDATA);
  EXPECT_EQ(single->GetCount(), 3);
}

}  // namespace
