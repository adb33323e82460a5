// The dialogs of the find and replace commands: the find / replace dialog
// (1010), the question before a replacement (1040) and the one-line message
// (1045, one resource for every interface language).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/owl/dialog.h"
#include "windows/srchrepl.h"

class ct_LangCombo;
class ct_LangEdit;
class ct_LangStatic;

namespace search {
inline constexpr WORD kSearchDialog = 1010;
inline constexpr WORD kQueryReplaceDialog = 1040;
inline constexpr WORD kMessageDialog = 1045;
// Strings (plus the interface-language base).
inline constexpr UINT kStrNotFound = 5;
inline constexpr UINT kStrFindCaption = 8;
inline constexpr UINT kStrReplaceCaption = 9;
inline constexpr UINT kStrFound = 19;
inline constexpr UINT kStrReplacementsMade = 119;
inline constexpr UINT kStrReplaceQuestion = 36;
inline constexpr UINT kStrQuestionEnd = 118;
inline constexpr UINT kStrSearchProgress = 185;
inline constexpr UINT kStrSearchStopped = 186;
inline constexpr UINT kStrRefused = 187;
// The dialog reads its texts through a buffer of this many bytes; what does
// not fit in the parameters' limit is refused there, with the message.
inline constexpr std::size_t kReadRoom = 4096;
inline constexpr std::size_t kMessageLine = 300;

// A string of the interface language.
std::string UiString(UINT id);
// fmt with its one %s (or %.Ns) replaced by arg, cut to cap - 1 bytes.
std::string FormatOne(const std::string& fmt, const char* arg, std::size_t cap);
}  // namespace search

class ct_SearchDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  // replace 1: the replace form on a ct_ReplaceParams. b is the main script
  // of the cursor's text, c the other one offered (b again when none).
  ct_SearchDialog(TWindowsObject* parent, WORD resource, int replace, ct_SearchParams* params, int16_t b, int16_t c);
  void SetupWindow() override;
  BOOL CanClose() override;

  void SrcClicked(TMessage& msg);
  void DstClicked(TMessage& msg);
  void HelpPressed(TMessage& msg);

 private:
  bool HasLangButtons() const { return i_B != i_C; }
  int i_Replace = 0;
  ct_SearchParams* po_Params = nullptr;
  int16_t i_B = 0;
  int16_t i_C = 0;
  ct_LangCombo* po_Pattern = nullptr;  // owned by the dialog, as its controls
  ct_LangCombo* po_Replace = nullptr;
};

class ct_QueryReplaceDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  // buffer holds cap bytes: the proposed replacement, and what the user
  // left in the edit when the dialog ends. x and y: where the dialog was
  // last closed (x < 0: never yet, y the cursor's screen line).
  ct_QueryReplaceDialog(TWindowsObject* parent, const char* found, char* buffer, std::size_t cap, int16_t questionLang,
                        int16_t replaceLang, int16_t* x, int16_t* y);
  void SetupWindow() override;
  BOOL CanClose() override;
  void Cancel(TMessage& msg) override;

  void Answer(TMessage& msg);

 private:
  std::string s_Found{};
  char* pc_Buffer = nullptr;
  std::size_t u_Cap = 0;
  int16_t* pi_X = nullptr;
  int16_t* pi_Y = nullptr;
};

class ct_MessageDialog : public TDialog {
 public:
  ct_MessageDialog(TWindowsObject* parent, UINT string, const char* arg, int16_t lang);
  void SetupWindow() override;

 private:
  UINT u_String = 0;
  std::string s_Arg{};
};
