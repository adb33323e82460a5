// The combo box object: the list through the list members, the edit
// field's text and its limit, the text read into the system's string.
#include "owl_test_support.h"
#include "platform/owl/combobox.h"

using owltest::OwlFrameTest;
using Str = gStr<Bn_Bl, unsigned>;

namespace {

class ComboBoxes : public OwlFrameTest {
 protected:
  void SetUp() override {
    OwlFrameTest::SetUp();
    dropDown = new TComboBox(frame, 40, 0, 0, 120, 100, CBS_DROPDOWN, 6);
    dropList = new TComboBox(frame, 41, 130, 0, 120, 100, CBS_DROPDOWNLIST, 0);
    MakeFrame();
    for (TComboBox* c : {dropDown, dropList})
      for (const char* s : {"Deutsch", "English", "Francais"}) c->AddString(s);
  }
  TComboBox* dropDown = nullptr;
  TComboBox* dropList = nullptr;
};

TEST_F(ComboBoxes, TheListMembersReachTheComboBoxsList) {
  EXPECT_EQ(dropDown->GetCount(), 3);
  EXPECT_EQ(dropDown->FindString("en", -1), 1);
  EXPECT_EQ(dropDown->FindExactString("francais", -1), 2);
  char text[16] = {};
  EXPECT_EQ(dropDown->GetString(text, 2), 8);
  EXPECT_STREQ(text, "Francais");
  Str s("held");
  EXPECT_EQ(dropDown->GetString(s, 0), 7);
  EXPECT_STREQ(s.GetStr(), "Deutsch");
  EXPECT_EQ(dropDown->GetSelIndex(), CB_ERR);
  EXPECT_EQ(dropDown->SetSelIndex(1), 1);
  EXPECT_EQ(dropDown->GetSelIndex(), 1);
  EXPECT_EQ(dropDown->GetSelString(s), 7);
  EXPECT_STREQ(s.GetStr(), "English");
  EXPECT_EQ(dropDown->DeleteString(0), 2);
  dropDown->ClearList();
  EXPECT_EQ(dropDown->GetCount(), 0);
}

TEST_F(ComboBoxes, EditFieldTextAndItsLimit) {
  Str s("held");
  EXPECT_EQ(dropDown->GetText(s), 0);  // empty edit field
  EXPECT_STREQ(s.GetStr(), "");
  dropDown->SetSelIndex(2);
  EXPECT_EQ(dropDown->GetText(s), 8);  // the choice shows in the field
  EXPECT_STREQ(s.GetStr(), "Francais");
  SetFocus(dropDown->HWindow);
  dropDown->SetEditSel(0, -1);
  win::ScriptedUser().Type("Italiano");
  win::RunPending();
  EXPECT_EQ(dropDown->GetText(s), 5);  // room for 6 bytes with the NUL
  EXPECT_STREQ(s.GetStr(), "Itali");

  dropList->SetText("Eng");  // a list without edit field selects
  EXPECT_EQ(dropList->GetSelIndex(), 1);
  dropList->Clear();
  EXPECT_EQ(dropList->GetSelIndex(), CB_ERR);
}

TEST_F(ComboBoxes, TransferTheListAndTheFieldsText) {
  TComboBoxData data;
  for (const char* s : {"rot", "blau", "gruen"}) data.AddString(s, s[0] == 'b');
  TComboBoxData* slot = &data;
  dropDown->Transfer(&slot, TF_SETDATA);
  EXPECT_EQ(dropDown->GetCount(), 3);
  EXPECT_EQ(dropDown->GetSelIndex(), 0);  // sorted: blau, gruen, rot
  data.Selection = "gelb";                // not in the list: into the field
  dropDown->Transfer(&slot, TF_SETDATA);
  Str s;
  dropDown->GetText(s);
  EXPECT_STREQ(s.GetStr(), "gelb");
  dropDown->SetSelIndex(2);
  EXPECT_EQ(dropDown->Transfer(&slot, TF_GETDATA), sizeof slot);
  EXPECT_EQ(data.Strings, (std::vector<std::string>{"blau", "gruen", "rot"}));
  EXPECT_EQ(data.Selection, "rot");
}

}  // namespace
