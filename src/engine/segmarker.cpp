/*
 * Maps a marker kind to its shared compiled expression and a segment state to the text shown for
 * it.
 */
#include "engine/segmarker.h"

namespace engine {

ct_RegExpr& SharedMarkerExpr(MarkerKind kind) {
  // The first call builds all five, whatever kind it asks for; later calls return these same
  // objects.
  static ct_RegExpr pair(kPairMarkerPattern, 0, 0);
  static ct_RegExpr ctrl(kCtrlMarkerPattern, 0, 0);
  static ct_RegExpr notebook(kNotebookMarkerPattern, 0, 0);
  static ct_RegExpr dictionary(kDictionaryMarkerPattern, 0, 0);
  static ct_RegExpr line(kLineMarkerPattern, 0, 0);
  switch (kind) {
    case MarkerKind::kCtrl:
      return ctrl;
    case MarkerKind::kNotebook:
      return notebook;
    case MarkerKind::kDictionary:
      return dictionary;
    case MarkerKind::kLine:
      return line;
    case MarkerKind::kPair:
      break;
  }
  return pair;
}

// Compares the whole value: 8 gives a name, but 0x2008, with the hidden flag still in it, gives
// null.
const char* StateName(uint16_t state) {
  switch (state) {
    case kStateNotTranslated:
      return "Not translated";
    case kStateToCheck:
      return "To be checked";
    case kStatePartly:
      return "Partly translated";
    case kStateTranslated:
      return "Translated";
    case kStateChecked:
      return "Checked";
    default:
      return nullptr;
  }
}

}  // namespace engine
