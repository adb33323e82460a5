/*
 * Sends each notice through the window registry, with a mask that chooses the receivers, and hands
 * back the registry's answer.
 */
#include "platform/dusmora/notices.h"

#include "platform/dusmora/wingroup.h"

namespace dusmora {

int32_t NotifyLanguageChanged() { return GetWinRegistry().Send(kFrameMask, kLanguageChanged, 0, 0); }
int32_t NotifyReloadNet() { return GetWinRegistry().Send(kNetMask, kReloadNet, 0, 0); }
// The mask 0x3F contains the text windows' bit 4, which 0x01, 0x02 and 0x30 lack.
int32_t NotifySettingsChanged() { return GetWinRegistry().Send(kAllWindowsMask, kSettingsChanged, 0, 0); }
int32_t NotifyFontsChanged() { return GetWinRegistry().Send(kAllWindowsMask, kFontsChanged, 0, 0); }
int32_t NotifyProjectChanged() { return GetWinRegistry().Send(kFrameMask, kProjectChanged, 0, 0); }
int32_t NotifyIgnored() { return GetWinRegistry().Send(kFrameMask, kIgnoredNotice, 0, 0); }
int32_t NotifyWorkDirChanged() { return GetWinRegistry().Send(kWorkDirMask, kWorkDirChanged, 0, 0); }

}  // namespace dusmora
