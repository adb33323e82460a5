// The replace run of the text windows without the window: the loop over the
// matches of the replace parameters from the cursor on, each match made the
// block, protected matches counted and skipped, the question before each
// replacement asked through a host, and the edit that replaces one match.
//
// Bounded throughout: the replacement of a match is built into a buffer of
// kReplaceBuffer bytes, and a replacement that does not fit it, or would
// make its segment longer than a segment may be, is refused before the text
// changes (the host hears of it), so a refused replacement never loses the
// match.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/cursor.h"
#include "engine/selection.h"
#include "windows/searchwalk.h"

class ct_TxtRows;

namespace search {
inline constexpr std::size_t kReplaceBuffer = 1024;
// Answers of the question before a replacement.
inline constexpr int kYes = 800;
inline constexpr int kNo = 801;
inline constexpr int kAll = 802;
inline constexpr int kCancel = 803;
// Why a replacement was refused.
enum class Refusal { TooLongForBuffer, TooLongForSegment, TextRefused };
}  // namespace search

class ct_ReplaceHost {
 public:
  virtual ~ct_ReplaceHost() = default;
  // The block is the match, the cursor stands behind it and buf (cap bytes)
  // holds its replacement, which the answer may change: kYes, kNo, kAll or
  // anything else to cancel.
  virtual int Confirm(char* buf, std::size_t cap) = 0;
  // 1 when the match (the block) may be changed; by default no visible
  // character of it is protected and the text is not read-only.
  virtual bool MatchIsFree(const ct_Cursor& start, const ct_Cursor& end);
  // After each replacement, with the cursor behind it; asked: the user
  // answered a question for it.
  virtual void Replaced(bool /*asked*/) {}
  virtual void Refused(search::Refusal) {}
  // Between confirmations, where the window shows its busy display.
  virtual void Busy(bool) {}
};

class ct_ReplaceRun {
 public:
  ct_ReplaceRun(ct_ReplaceParams& params, ct_Cursor& cursor, ct_Cursor& anchor, ct_Selection& block,
                ct_ReplaceHost& host, ct_SearchProgress* progress = nullptr)
      : r_Params(params), r_Cursor(cursor), r_Anchor(anchor), r_Block(block), r_Host(host), o_Walk(block, progress) {}

  // The loop from the cursor (placed by SearchOrigin): 1 when it ran to the
  // end, 0 when the question was cancelled (the cursor behind the current
  // match, the block on it, or the marked range for marked text).
  int Run();
  // Replaces the match from the anchor to the cursor with the buffer
  // (recompute: built afresh from the last hit); 1 done.
  int ReplaceOne(int recompute);

  // Replaces [from, to) of one segment by n bytes of text, as one edit of
  // the text: 1 done, 0 refused with the text unchanged.
  static int ReplaceText(ct_TxtRows& text, ct_TextPos from, ct_TextPos to, const char* repl, uint16_t n,
                         search::Refusal* why = nullptr);

  uint32_t u_Matches = 0;
  uint32_t u_Replacements = 0;
  uint16_t b_Confirm = 1;
  char ac_Buffer[search::kReplaceBuffer] = {};
  ct_SearchWalk& Walk() { return o_Walk; }
  bool Stopped() const { return o_Walk.b_Stopped != 0; }

 private:
  ct_ReplaceParams& r_Params;
  ct_Cursor& r_Cursor;
  ct_Cursor& r_Anchor;
  ct_Selection& r_Block;
  ct_ReplaceHost& r_Host;
  ct_SearchWalk o_Walk;
};
