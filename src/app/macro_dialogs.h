// The dialogs of the macros and the autotext: record a macro (1080), the
// macro list (1090), the macro editor (1095) and AutoText (1600), each in
// the profile's interface language. They work on the macro set given.
#pragma once

#include <string>
#include <vector>

#include "app/macroset.h"
#include "platform/owl/dialog.h"

inline constexpr WORD kRecordMacroDialog = 1080;
inline constexpr WORD kMacroListDialog = 1090;
inline constexpr WORD kMacroEditDialog = 1095;
inline constexpr WORD kAutoTextDialog = 1600;
inline constexpr int kRunMacro = 205;  // the list dialog ended by "Run Macro"

// mode 1: record (fills record); mode 0: the list (index: the chosen macro,
// 1-based, 0 none).
class ct_MacroDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_MacroDialog(TWindowsObject* parent, int mode, int* index, ct_MacroRecord* record, ct_MacroSet& set);
  void SetupWindow() override;
  BOOL CanClose() override;

  void NameChosen(TMessage& msg);
  void RunPressed(TMessage& msg);
  void EditPressed(TMessage& msg);
  void DeletePressed(TMessage& msg);
  void HelpPressed(TMessage& msg);

 private:
  struct HotKey {
    uint8_t code = 0;
    uint16_t modifiers = 0;
  };
  HotKey FieldsHotKey();
  void ShowHotKey(int selected);
  void StoreFields();
  int i_Mode = 0;
  int* pi_Index = nullptr;
  ct_MacroRecord* p_Record = nullptr;
  ct_MacroSet& r_Set;
  std::vector<HotKey> a_Copy{};
  int i_Selected = -1;  // 0-based line of the name box
};

class ct_MacroEditDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_MacroEditDialog(TWindowsObject* parent, ct_MacroRecord* record);
  void SetupWindow() override;
  void Ok(TMessage& msg) override;
  void HelpPressed(TMessage& msg);

 private:
  ct_MacroRecord* p_Record = nullptr;
};

// text brings the marked text and takes back the name chosen with Insert.
class ct_AutoTextDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_AutoTextDialog(TWindowsObject* parent, std::string* text, ct_AutoTextList& list);
  void SetupWindow() override;

  void NameTyped(TMessage& msg);
  void ListChanged(TMessage& msg);
  void InsertPressed(TMessage& msg);
  void DeletePressed(TMessage& msg);
  void AddPressed(TMessage& msg);
  void HelpPressed(TMessage& msg);

 private:
  void Follow(bool fromTyping);
  std::string SelectedName();
  std::string* ps_Text = nullptr;
  std::string s_Brought{};
  ct_AutoTextList& r_List;
  bool b_Setting = false;  // our own change of the name edit
};

// Line breaks typed into the macro editor become the Return key they play.
std::string KeysFromEditor(std::string_view text);
