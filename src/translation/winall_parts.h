// The steps every global view takes the same way.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class ct_TxtRows;
class ct_WinText;
class TModule;

namespace winall {

// The title "Global:" with the file name of the cursor's part, which becomes
// the title part.
void SetTitle(ct_WinText& w, uint16_t& titlePart);
// The same once the cursor has entered another part.
void FollowTitle(ct_WinText& w, uint16_t& titlePart);
void SetIcon(WNDCLASS& wc, const char* icon, TModule* module);
// A text about to close leaves the view: the cursor goes out of its part
// (to the view's end when it is the first part, else to the start), block
// and selection go, and no position keeps the gone part.
void LeavePart(ct_WinText& w, ct_TxtRows* text, uint16_t& titlePart);
// After a part came or went; a part that went repaints the whole window.
void Refresh(ct_WinText& w, bool repaint);

}  // namespace winall
