// The three small dialogs of the text windows: Go To (1050), Insert
// Bookmark (1400) and Fold Attributes (1030), each in the profile's
// interface language. Each writes its answer through the pointers it was
// given, and only when it ends with an answer.
#pragma once

#include <cstdint>

#include "platform/owl/dialog.h"

inline constexpr WORD kGoToDialog = 1050;
inline constexpr WORD kBookmarkDialog = 1400;
inline constexpr WORD kFoldAttrDialog = 1030;
// How the Go To dialog ended: which kind of place the number names.
inline constexpr int kGoToSegment = 110;
inline constexpr int kGoToLine = 111;
inline constexpr int kGoToBookmark = 112;

// Ends with kGoToSegment, kGoToLine or kGoToBookmark and the number
// stored, or with IDCANCEL. A value that is not a positive 16-bit number
// (or, for a bookmark, above 999) keeps the dialog open without a word.
class ct_GoToDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_GoToDialog(TWindowsObject* parent, int16_t* number);
  void CloseWindow(int result) override;
  using TDialog::CloseWindow;

  void SegmentPressed(TMessage& msg);
  void LinePressed(TMessage& msg);
  void BookmarkPressed(TMessage& msg);
  void HelpPressed(TMessage& msg);

 private:
  int16_t* pi_Number = nullptr;
};

// Shows the proposed number; OK takes 1..999.
class ct_BookmarkDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_BookmarkDialog(TWindowsObject* parent, int16_t* number);
  void SetupWindow() override;
  BOOL CanClose() override;
  void HelpPressed(TMessage& msg);

 private:
  int16_t* pi_Number = nullptr;
};

// segmentLimits: 1 shown, 129 first character only, 254 hidden; tags: 2,
// 130, 253. A byte of another value checks no button of its group and stays
// as it is unless the user picks one.
class ct_FoldAttrDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_FoldAttrDialog(TWindowsObject* parent, uint8_t* segmentLimits, uint8_t* tags);
  void SetupWindow() override;
  void CloseWindow(int result) override;
  using TDialog::CloseWindow;
  void HelpPressed(TMessage& msg);

 private:
  uint8_t* pb_SegmentLimits = nullptr;
  uint8_t* pb_Tags = nullptr;
};

namespace windows {
// The number typed into a dialog's edit as the dialogs read it: leading
// digits in decimal (text that is not a number reads 0); -1 for a value
// that no 16-bit signed number holds.
int32_t ReadDialogNumber(const char* text);
}  // namespace windows
