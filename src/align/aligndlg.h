// The alignment options dialog: a tabbed dialog whose Options page holds
// the confirmation and search switches and whose Coefficients page holds
// the twelve weights. The pages work on copies of the settings (the two
// transfer buffers); OK puts the copies into the settings for the rest of
// the program run, Save also writes them to align.ini, Cancel changes
// nothing.
#pragma once

#include <cstdint>

#include "align/table.h"
#include "platform/dusmora/tabdialog.h"
#include "platform/owl/scrollbar.h"

class TEdit;

class ct_AlignPage : public ct_TabPage {
  OWL_RESPONSE_TABLE
 public:
  ct_AlignPage(ct_TabDialog* parent, WORD resource, int32_t pageNumber) : ct_TabPage(parent, resource, pageNumber, 1, 0) {}
  const char* nameOf() const override { return "ct_AlignPage"; }

  // Save, like OK and Cancel, acts on the whole dialog.
  void CmSave(TMessage& msg);
  // The controls' state that follows from the buffer (after set-up).
  virtual void ShowData() = 0;
  // The controls into the page's buffer.
  virtual void StoreData() = 0;
};

class ct_AlignOptionsPage : public ct_AlignPage {
  OWL_RESPONSE_TABLE
 public:
  static constexpr WORD kResource = 1701;
  static constexpr int kProbabilityEdit = 130;
  static constexpr int kConfirmBelow = 135;
  static constexpr int kConfirmAll = 136;

  ct_AlignOptionsPage(ct_TabDialog* parent, ct_AlignOptions* buffer);
  const char* nameOf() const override { return "ct_AlignOptionsPage"; }

  void SetupWindow() override;
  void ShowData() override;
  void StoreData() override;
  // A probability the settings could not take is refused here, with the
  // page's message, instead of being dropped without a word.
  BOOL CanClose() override;
  void CmConfirmBelow(TMessage& msg);
  void CmConfirmAll(TMessage& msg);

 private:
  ct_AlignOptions* p_Options = nullptr;
  TEdit* p_Probability = nullptr;
};

class ct_AlignCoeffPage : public ct_AlignPage {
  OWL_RESPONSE_TABLE
 public:
  static constexpr WORD kResource = 1702;
  static constexpr int kDefault = 220;

  ct_AlignCoeffPage(ct_TabDialog* parent, ct_AlignCoeffs* buffer);
  const char* nameOf() const override { return "ct_AlignCoeffPage"; }

  void SetupWindow() override;
  void ShowData() override { UpdateLabels(); }
  void StoreData() override;
  void UpdateLabels();
  void WMHScroll(TMessage& msg);
  void CmDefault(TMessage& msg);

 private:
  void ShowValue(int index);

  ct_AlignCoeffs* p_Coeffs = nullptr;
  // The scroll bars' transfer slots (the class library's record, of native
  // ints), filled from and read back into the 16-bit coefficients buffer.
  TScrollBarData a_Slots[ct_AlignCoeffs::kCount] = {};
  TScrollBar* a_Bars[ct_AlignCoeffs::kCount] = {};
};

class ct_AlignDialog : public ct_TabDialog {
  OWL_RESPONSE_TABLE
 public:
  static constexpr WORD kResource = 1700;
  static constexpr uint16_t MAX_ALIGNDIALOGS = 2;
  static constexpr int kSave = 811;
  static constexpr UINT kOptionsTitle = 116;
  static constexpr UINT kCoeffsTitle = 115;

  // startPage 'O' opens on the Options page, 'C' on the Coefficients page.
  // Reads align.ini from the program directory when the settings are not
  // loaded yet.
  ct_AlignDialog(TWindowsObject* parent, char startPage);
  const char* nameOf() const override { return "ct_AlignDialog"; }

  void SetupWindow() override;
  void TransferToSettings();
  void CmOk(TMessage& msg) override;
  void CmSave(TMessage& msg);

  const ct_AlignOptions& OptionsBuffer() const { return co_Options; }
  const ct_AlignCoeffs& CoeffsBuffer() const { return co_Coeffs; }

 private:
  char c_StartPage = 'O';
  ct_AlignCoeffs co_Coeffs{};
  ct_AlignOptions co_Options{};
  ct_AlignPage* ap_Pages[MAX_ALIGNDIALOGS] = {};
  uint16_t u_DialogCount = 0;
};

// The frame's command: the dialog built on `page` ('O' or 'C'), run
// modally and deleted; the shape of the shell's hook for it.
void RunAlignDialog(TWindowsObject* frame, char page);

namespace align_dialog {
// The page's refusal of a probability: German number, + the language base.
inline constexpr UINT kStrBadProbability = 31280;
// The caption of the alignment's boxes.
inline constexpr UINT kStrCaption = 200;
// A probability text the options can take: digits (blanks around them
// allowed) worth 0..100.
bool IsProbabilityText(const char* text);
}  // namespace align_dialog
