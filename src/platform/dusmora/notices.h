// The notifications this library sends through the window registry when
// the profile, the project or the working directory change. The frame
// joins the registry with the mask 0x3F and text windows with 4: the
// settings and fonts notices reach both, the others the frame alone.
#pragma once

#include <cstdint>

namespace dusmora {

inline constexpr uint16_t kLanguageChanged = 0x0400;
inline constexpr uint16_t kReloadNet = 0x0404;
inline constexpr uint16_t kSettingsChanged = 0x0408;
inline constexpr uint16_t kFontsChanged = 0x0409;
inline constexpr uint16_t kProjectChanged = 0x040C;
inline constexpr uint16_t kIgnoredNotice = 0x0410;
inline constexpr uint16_t kWorkDirChanged = 0x0418;

inline constexpr uint32_t kFrameMask = 0x01;       // reaches the frame (0x3F), not the text windows (4)
inline constexpr uint32_t kNetMask = 0x02;         // as the frame sends UM_RELOADNET itself
inline constexpr uint32_t kAllWindowsMask = 0x3F;  // the frame and the text windows
inline constexpr uint32_t kWorkDirMask = 0x30;     // as the frame sends UM_WORKDIRCHANGED itself

// Each sends its message (wParam 0, lParam 0) through the registry and
// answers what ct_WinGroup::Send answered.
int32_t NotifyLanguageChanged();
int32_t NotifyReloadNet();
int32_t NotifySettingsChanged();
int32_t NotifyFontsChanged();
int32_t NotifyProjectChanged();
int32_t NotifyIgnored();
int32_t NotifyWorkDirChanged();

}  // namespace dusmora
