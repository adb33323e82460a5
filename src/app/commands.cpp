/*
 * Holds the frame's key table and two linear lookups over the program's own messages: one tells
 * whether a message is passed on to the frame, the other which command it stands for. The two
 * message lists overlap without being equal, so a new message may need a row in either or both.
 */
#include "app/commands.h"

#include "app/messages.h"
#include "platform/win/constants.h"

namespace app {

// The rows fill all 30 places of kAcceleratorCount. One row fewer with the count unchanged leaves
// a zeroed entry at the end; a 31st does not compile.
const Accelerator kFrameAccelerators[kAcceleratorCount] = {
    {VK_ADD, 0, CM_NEXTSEGMENT},
    {VK_SUBTRACT, 0, CM_PREVSEGMENT},
    {VK_ADD, kAccelCtrl, CM_NEXTUNTRANSLATED},
    {VK_SUBTRACT, kAccelCtrl, CM_PREVUNTRANSLATED},
    {VK_ADD, kAccelAlt, CM_NEXTPARTIAL},
    {VK_SUBTRACT, kAccelAlt, CM_PREVPARTIAL},
    {VK_ADD, kAccelCtrl | kAccelAlt, CM_NEXTTRANSLATABLE},
    {VK_SUBTRACT, kAccelCtrl | kAccelAlt, CM_PREVTRANSLATABLE},
    {'S', kAccelAlt, CM_SAVE},
    {VK_F4, kAccelAlt, CM_QUIT},
    {'U', kAccelAlt, CM_DELETEUPDATEMARK},
    {'T', kAccelAlt | kAccelShift, CM_TRANSLATETERM},
    {'T', kAccelAlt, CM_TRANSLATETERM},
    {VK_F5, kAccelAlt, CM_NEXTTEXT},
    {VK_F6, kAccelAlt, CM_PREVTEXT},
    {VK_F7, kAccelAlt, CM_NEXTPAIR},
    {VK_F8, kAccelAlt, CM_PREVPAIR},
    {'P', kAccelAlt, CM_TAGPROTECTION},
    {'1', kAccelAlt, CM_SOURCEWINDOW},
    {'2', kAccelAlt, CM_TARGETWINDOW},
    {'3', kAccelAlt, CM_DICTWINDOW},
    {'4', kAccelAlt, CM_NOTEBOOKWINDOW},
    {'5', kAccelAlt, CM_NETWINDOW},
    {'9', kAccelAlt, CM_GLOBALTEXT},
    {'0', kAccelAlt, CM_GLOBALPAIRS},
    {VK_RETURN, kAccelAlt, CM_REFERENCELOOKUP},
    {VK_INSERT, kAccelAlt, CM_SEGMENTTRANSLATED},
    {'D', kAccelCtrl | kAccelShift, CM_MODULEDIALOG},
    {'N', kAccelAlt, CM_ALIGNNEXT},
    {VK_DELETE, kAccelAlt, CM_DELETEALIGNEDSEGMENT},
};

const UINT kForwardedToFrame[7] = {UM_OPENPAIR, UM_SAVEAS,   UM_RECORDMACRO, UM_PLAYMACRO,
                                   UM_RECORDINGSTOPPED, UM_NEXTPAIR, UM_PREVPAIR};

// UM_CLOSEDOC has a command here but is not in kForwardedToFrame. UM_RECORDINGSTOPPED is forwarded
// but has no row, so FrameCommandOf returns 0 for it.
const FrameAlias kFrameAliases[7] = {
    {UM_CLOSEDOC, CM_CLOSEDOC},       {UM_OPENPAIR, CM_OPENPAIR}, {UM_SAVEAS, CM_SAVEAS},
    {UM_RECORDMACRO, CM_RECORDMACRO}, {UM_PLAYMACRO, CM_MACRO},   {UM_NEXTPAIR, CM_NEXTPAIR},
    {UM_PREVPAIR, CM_PREVPAIR},
};

bool IsForwardedToFrame(UINT message) {
  for (UINT m : kForwardedToFrame)
    if (m == message) return true;
  return false;
}

// 0 can mean "none" because no row carries command 0.
WORD FrameCommandOf(UINT message) {
  for (const FrameAlias& a : kFrameAliases)
    if (a.message == message) return a.command;
  return 0;
}

}  // namespace app
