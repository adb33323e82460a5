/*
 * Looks up interface texts in a constant table with one row per list and one column per language.
 * The shared index g_Column picks the language for UiText, and UiStateName reads through UiText as
 * well. The index starts at -1, where lookups give an empty text, so a column must be chosen
 * before labels are read.
 */
#include "app/uitext.h"

#include <cstring>

namespace app {

namespace {

// The texts are bytes of code page 1252, as the status bar draws them. The
// German, French and Spanish names of states 2, 32, 64, 128 and 224 are
// their own translations, not the English or insert-mode labels.
constexpr const char* kTable[kUiTextLists][kUiColumns] = {
    {"ENG", "GER", "FRA", "SPA"},
    {"Seg: ", "Seg: ", "Lig: ", "Seg: "},
    {"Pos: ", "Pos: ", "Pos: ", "Pos: "},
    {"Row: ", "Z.: ", "Lig: ", "L\xEDn: "},
    {"Col: ", "Sp.: ", "Col: ", "Col: "},
    {"Ins ", "Einf", "Ins ", "Ins "},
    {"Repl", "Ers ", "Ref ", "Reem"},
    {"Checked", "bearbeitet", "Contr\xF4l\xE9", "Revisado"},
    {"Not translated", "nicht \xFC" "bersetzt", "Non traduit", "No traducido"},
    {"To be checked", "zu \xFC" "berpr\xFC" "fen", "\xC0 v\xE9rifier", "Por revisar"},
    {"Partly translated", "teilweise", "Parti. traduit", "Traducido en parte"},
    {"Translated", "\xDC" "bersetzt", "Traduit", "Traducido"},
    {"Reflow Text: %d %% done.", "Neuformatierung des Textes: %d %% formatiert.",
     "Reformatage du texte : %d %% d\xE9j\xE0 fait.", "Reformataci\xF3n del texto: %d %% hecho"},
    {" %d %% counted.", " %d %% gez\xE4hlt.", " %d %% compt\xE9s.", " %d %% contado."},
    {"Replaced text", "Ersetzter Text", "Texte remplac\xE9", "Texto reemplazado"},
    {"Insert text", "Eingef\xFCgter Text", "Texte ins\xE9r\xE9", "Texto insertado"},
    {"Deleted text", "Gel\xF6schter Text", "Texte supprim\xE9", "Texto borrado"},
    {"Moved text", "Verschobener Text", "Texte d\xE9plac\xE9", "Texto movido"},
};

int g_Column = -1;

}  // namespace

const char* UiText(int list) {
  if (list < 1 || list > kUiTextLists || g_Column < 0) return "";
  return kTable[list - 1][g_Column];
}

int UiTextColumn() { return g_Column; }

// Steps past either end are ignored, so the index stays within -1 to 3.
void StepUiTexts(int dir) {
  if (dir == 1) {
    if (g_Column < kUiColumns - 1) ++g_Column;
  } else if (g_Column > -1) {
    --g_Column;
  }
}

// The rewind stops at column 0; only a start at -1 needs the extra step forward. From FRA (2), a
// request for GER goes back to 0, fails on ENG, steps to 1 and stops there.
void SetUiTextLanguage(const char* code) {
  while (g_Column > 0) StepUiTexts(-1);
  if (g_Column < 0) StepUiTexts(1);
  // strcmp must not be given a null pointer.
  const char* want = code != nullptr ? code : "";
  while (g_Column < kUiColumns - 1 && std::strcmp(UiText(kUiLanguageCode), want) != 0) StepUiTexts(1);
}

const char* UiStateName(uint16_t state) {
  // Whole values are matched, not single bits: 224 (32 + 64 + 128) has its own name, while 96 (32
  // + 64) gives an empty text.
  switch (state) {
    case 1: return UiText(kUiState1);
    case 2: return UiText(kUiState2);
    case 4: return UiText(kUiState4);
    case 8: return UiText(kUiState8);
    case 16: return UiText(kUiState16);
    case 32: return UiText(kUiState32);
    case 64: return UiText(kUiState64);
    case 128: return UiText(kUiState128);
    case 224: return UiText(kUiState224);
    default: return "";
  }
}

void ResetUiTexts() { g_Column = -1; }

}  // namespace app
