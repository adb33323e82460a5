// The interface texts built into the program: the status-bar labels, the
// segment-state names and two progress formats, one column per interface
// language (ENG, GER, FRA, SPA). Readers take the current column's text of
// a list; SetUiTextLanguage moves every list to a language's column.
#pragma once

#include <cstdint>

namespace app {

enum UiTextList : int {
  kUiLanguageCode = 1,
  kUiSegLabel,
  kUiPosLabel,
  kUiRowLabel,
  kUiColLabel,
  kUiInsert,
  kUiOverwrite,
  kUiState16,
  kUiState1,
  kUiState2,
  kUiState4,
  kUiState8,
  kUiReflowFormat,
  kUiCountFormat,
  kUiState32,
  kUiState64,
  kUiState128,
  kUiState224,
};
inline constexpr int kUiTextLists = 18;
inline constexpr int kUiColumns = 4;

// The current column's text of a list (1..18); "" before any language is
// set and for a list number out of range.
const char* UiText(int list);
// -1 before the first call, then 0 ENG .. 3 SPA.
int UiTextColumn();
// Moves one column forward (dir 1) or back (any other value).
void StepUiTexts(int dir);
// Steps back to the first column, then forward until list 1 reads code; a
// code not in list 1 ends in the last column.
void SetUiTextLanguage(const char* code);
// The name of a segment state for the status bar; "" for values without one.
const char* UiStateName(uint16_t state);
// Back to the start (-1): for tests.
void ResetUiTexts();

}  // namespace app
