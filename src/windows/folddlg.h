// The fold dialog (1020): one or two expressions, the folding criterion,
// the options, whether earlier folding stays, the range and the segments
// kept or folded above and below each hit. It writes the fold parameters.
#pragma once

#include <cstdint>
#include <string>

#include "platform/owl/dialog.h"
#include "windows/srchrepl.h"

class ct_LangCombo;

namespace search {
inline constexpr WORD kFoldDialog = 1020;
inline constexpr int kMaxContext = 999;
}  // namespace search

class ct_FoldDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  // extension: of the cursor's text, which picks the boxes' language; b and
  // c as for the find dialog.
  ct_FoldDialog(TWindowsObject* parent, WORD resource, const char* extension, int16_t b, int16_t c,
                ct_FoldParams* params = nullptr);
  void SetupWindow() override;
  BOOL CanClose() override;

  void ModeClicked(TMessage& msg);
  void LangClicked(TMessage& msg);
  void HelpPressed(TMessage& msg);

 private:
  bool HasLangButtons() const { return i_B != i_C; }
  void EnableSecond(bool on);
  ct_FoldParams* po_Params = nullptr;
  int16_t i_B = 0;
  int16_t i_C = 0;
  ct_LangCombo* po_First = nullptr;  // owned by the dialog, as its controls
  ct_LangCombo* po_Second = nullptr;
};
