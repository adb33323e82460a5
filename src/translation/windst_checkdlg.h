// The options dialog of the formatting-code check (1500): what the run
// compares, and how the separators of the source's numbers become the
// target's. It writes the target window's three option fields; "Start"
// ends it with 1, "&OK" with 10, Cancel with 2 and changes nothing.
#pragma once

#include <cstdint>

#include "platform/owl/dialog.h"

class TCheckBox;
class TComboBox;

namespace fmtcheck {

inline constexpr WORD kOptionsDialog = 1500;
inline constexpr int kHelpContext = 113;

// Bits of the option byte.
inline constexpr uint8_t kTags = 0x01;
inline constexpr uint8_t kNumbers = 0x02;
inline constexpr uint8_t kSpaceBefore = 0x04;
inline constexpr uint8_t kSpaceAfter = 0x08;
inline constexpr uint8_t kAutoCorrect = 0x10;
inline constexpr uint8_t kSpelling = 0x20;
inline constexpr uint8_t kTerminology = 0x40;
inline constexpr uint8_t kFromCursor = 0x80;

// The dialog's results besides Cancel.
inline constexpr int kStart = 1;
inline constexpr int kOk = 10;

// The check box of each bit of the option byte, bit 0 first.
inline constexpr int kBoxOfBit[8] = {111, 110, 100, 101, 102, 121, 120, 130};

// The lists: decimal choices 0..3 are strings 101..104; thousands choices
// 1..7 strings 102..108 (choice 0 selects nothing).
inline constexpr int kDecimalList = 115;
inline constexpr int kThousandsList = 116;
inline constexpr int kThousandsLabel = 216;
inline constexpr int kDecimalChoices = 4;
inline constexpr int kThousandsChoices = 8;

}  // namespace fmtcheck

class ct_FormatCheckDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  // The three fields stay the caller's; they are written only when the
  // dialog closes with "Start" or "&OK".
  ct_FormatCheckDialog(TWindowsObject* parent, uint8_t* options, int8_t* decimal, int8_t* thousands);

  void SetupWindow() override;
  BOOL CanClose() override;

  void NumbersClicked(TMessage& msg);
  void DecimalChanged(TMessage& msg);
  void OkPressed(TMessage& msg);
  void HelpPressed(TMessage& msg);

 private:
  void EnableThousands(bool on, bool label);

  uint8_t* pu_Options = nullptr;
  int8_t* pi_Decimal = nullptr;
  int8_t* pi_Thousands = nullptr;
  TCheckBox* po_Numbers = nullptr;  // owned by the dialog, as its controls
  TComboBox* po_Decimal = nullptr;
  TComboBox* po_Thousands = nullptr;
};
