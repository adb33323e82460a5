/*
 * Turns resource kinds and keys into text and finds the mnemonic byte of a caption.
 */
#include "platform/win/res_types.h"

namespace win {

const char* ResourceKindName(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::String: return "string";
    case ResourceKind::Menu: return "menu";
    case ResourceKind::Dialog: return "dialog";
    case ResourceKind::Accelerators: return "accelerators";
    case ResourceKind::Icon: return "icon";
    case ResourceKind::Cursor: return "cursor";
    case ResourceKind::Bitmap: return "bitmap";
  }
  return "?";
}

std::string KeyText(const ResourceKey& key) {
  return key.ByName() ? "\"" + key.name + "\"" : std::to_string(key.number);
}

BYTE MnemonicOf(std::string_view text) {
  // Stopping one short keeps text[i + 1] in range; a final '&' marks nothing.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<BYTE>(text[i + 1]);
    // With the loop's own step this passes both: "A&&B&C" gives 'C'.
    ++i;  // "&&" is a plain '&'
  }
  return 0;
}

}  // namespace win
