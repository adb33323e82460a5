// Edits at the stream: typing and deleting one character and changing the
// case of one byte.
#include "engine/segmarker.h"
#include "engine/txtstrm.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/scripts.h"

int16_t ct_TxtStrm::TypeChar(char ch) {
  const ct_TextPos at = Pos();
  // The scripts with combining marks decide whether the byte may follow the
  // one before it; the main script decides, also for an alternate character.
  if (at.i_Col > 0 && (i_MainScript == -1 || i_MainScript == -10)) {
    const uint8_t before = ByteAt(ct_TextPos{at.u_Seg, static_cast<int16_t>(at.i_Col - 1)});
    const uint8_t typed = static_cast<uint8_t>(ch);
    const int allowed = i_MainScript == -1 ? GetBreakScript().CheckInput(before, typed)
                                           : GetMarkScript().CheckInput(before, typed);
    if (allowed == 0) return 0;
  }
  return Insert(at, &ch, 1, 1, 0);
}

int16_t ct_TxtStrm::DeleteChar() {
  const ct_TextPos at = Pos();
  const int16_t script = ScriptAt(at);
  if (script != -1 && script != -10) return ct_TxtEdit::DeleteChar(at);
  // A base character with its marks; an alternate one with its 0x1C, so
  // the prefix never passes to the character behind.
  const ct_TextPos from{at.u_Seg, FirstCol(at)};
  const uint16_t endFlag = u_EndFlag;
  Next(0);
  const ct_TextPos to = Pos();
  const int16_t done = to > from ? Delete(from, to, 0) : 0;
  if (done) {
    // Where a deleted single character leaves the stream: on the character
    // before it, or at column 0, so a following Next comes back to the
    // place of the removed one.
    Pos() = ct_TextPos{from.u_Seg, static_cast<int16_t>(from.i_Col == 0 ? 0 : from.i_Col - 1)};
  } else {
    Pos() = at;
    u_EndFlag = endFlag;
  }
  return done;
}

int16_t ct_TxtStrm::UpperChar() {
  const ct_TextPos at = Pos();
  return ToUpper(at, ct_TxtBase::Advance(at, 1));
}

int16_t ct_TxtStrm::LowerChar() {
  const ct_TextPos at = Pos();
  return ToLower(at, ct_TxtBase::Advance(at, 1));
}

int16_t ct_TxtStrm::ToggleCase() {
  const char ch = static_cast<char>(ByteAt(Pos()));
  return ::ToUpper(ch) == ch ? LowerChar() : UpperChar();
}
