// The synchronised segment window: a window-set window that keeps its
// partner windows of the pair on the same segment at the same relative
// place, moves from segment to segment by segment state, and sends a
// marked term pair to the terminology program as a new entry. Source and
// target are each other's partner; a notebook's partners are both.
//
// Built in src/translation (winsync*.cpp) with the translation windows that
// derive it.
#pragma once

#include <cstdint>
#include <vector>

#include "windows/winset.h"

namespace winsync {
// The synchronisation modes.
inline constexpr uint16_t kOff = 1;
inline constexpr uint16_t kUntilKey = 2;    // suspended until the next key in this window
inline constexpr uint16_t kAligning = 4;    // suspended while an alignment owns the pair
inline constexpr uint16_t kOn = 8;
// The codes of UM_SYNCGOTO and UM_SYNCPARTNER besides the relative columns.
inline constexpr uint16_t kCodeStart = 0xFFFE;       // -2
inline constexpr uint16_t kCodeRemembered = 0xFFFD;  // -3
inline constexpr uint16_t kCodeIfOther = 0xFFFC;     // -4
inline constexpr uint16_t kCodeTop = 0xFFFB;         // -5
inline constexpr uint16_t kCodeTopSkip = 0xFFFA;     // -6
inline constexpr uint16_t kCodeAround = 0xFFF9;      // -7
// State masks of MoveToSegment.
inline constexpr uint16_t kAnyState = 31;
inline constexpr uint16_t kUntranslated = 1;
inline constexpr uint16_t kPartial = 6;
inline constexpr uint16_t kTranslatable = 7;
}  // namespace winsync

class ct_WinSync : public ct_WinSet {
  OWL_RESPONSE_TABLE
 public:
  ct_WinSync(TWindowsObject* parent, ct_TxtRows* text, int16_t kind, ct_DocBase* document, uint32_t setMask);

  void GetCommandState(uint8_t* flags) override;

  // The partners' set mask: the other of source and target, both for a
  // notebook.
  uint32_t PartnerMask() const { return ~u_SetMask & 0x30000u; }
  // A group send to the windows of the set with the mask; -1 without a
  // document.
  int32_t SendToSet(uint32_t mask, UINT message, WPARAM wParam, LPARAM lParam);
  // The cursor's segment position as the messages carry it.
  LPARAM CursorSegPos() const;

  void SyncGoto(uint16_t code, LPARAM segPos);
  void SendPositionToPartner();
  // false (the cursor where it was, nobody told) when no segment is found.
  bool MoveToSegment(uint16_t stateMask, int direction, uint16_t code);
  void NextTranslatable();
  void PrevTranslatable();
  void SetSynchronize();
  void RapidEntry();

  // Responses.
  void WMKeyDown(TMessage& msg);
  void UMCursorMoved(TMessage& msg);
  void UMSyncGoto(TMessage& msg);
  void UMSyncPartner(TMessage& msg);
  void UMShowPosition(TMessage& msg);
  void UMIsSegmentTranslated(TMessage& msg);
  void UMRapidEntry(TMessage& msg);
  void CMSegmentStart(TMessage& msg);
  void CMSegmentEnd(TMessage& msg);
  void CMSynchronize(TMessage& msg);
  void CMNextSegment(TMessage& msg);
  void CMPrevSegment(TMessage& msg);
  void CMNextPartial(TMessage& msg);
  void CMPrevPartial(TMessage& msg);
  void CMNextUntranslated(TMessage& msg);
  void CMPrevUntranslated(TMessage& msg);
  void CMNextTranslatable(TMessage& msg);
  void CMPrevTranslatable(TMessage& msg);

  uint16_t u_SyncMode = winsync::kOn;
};
