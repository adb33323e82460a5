/*
 * Shifts dialog and string numbers by the profile's i_UiBase, read afresh on each call; a missing
 * string gives an empty text.
 */
#include "platform/dusmora/dialogs.h"

#include "platform/win/res_load.h"

namespace dusmora {

WORD DialogIdFor(WORD germanId) { return static_cast<WORD>(germanId + GetSettings().i_UiBase); }

std::string LibraryText(UINT germanId) {
  const std::string* text = win::FindString(0, germanId + static_cast<UINT>(GetSettings().i_UiBase));
  return text != nullptr ? *text : std::string();
}

}  // namespace dusmora
