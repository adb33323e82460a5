// The stream's steps: forward and back over what a reader sees as one
// character, past hidden characters and hidden segments.
#include "engine/txtstrm.h"

#include "engine/segmarker.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/scripts.h"

// Moves one position, kept as an entry of o_Marks, through the text in steps that skip hidden
// characters and segments. SetPos places it and Normalize carries it on to a shown character; Next
// goes forward by whole characters, while Prev goes back by single bytes and PrevChar builds whole
// characters from both. Running off the text leaves the position on the last byte with u_EndFlag
// set, so a forward loop must test the flag, not just the position.
ct_TxtStrm::ct_TxtStrm(const char* name, int16_t segmented) : ct_TxtFile(name, segmented) {
  u_StreamMark = SetTextMark(o_Marks, 0, ct_TextPos{1, 0});
}

ct_TxtStrm::~ct_TxtStrm() = default;

uint8_t ct_TxtStrm::ByteAt(ct_TextPos p) const {
  return IsValidPos(p) ? static_cast<uint8_t>(o_Rows[p.u_Seg].GetText()[p.i_Col]) : 0;
}

uint8_t ct_TxtStrm::AttrAt(ct_TextPos p) const {
  return IsValidPos(p) ? o_Rows[p.u_Seg].GetAttr(static_cast<uint16_t>(p.i_Col)) : 0;
}

bool ct_TxtStrm::IsAltChar(ct_TextPos p) const {
  return p.i_Col > 0 && IsValidPos(p) && o_Rows[p.u_Seg].GetText()[p.i_Col - 1] == engine::kAltLanguage;
}

bool ct_TxtStrm::IsMarkOf(int16_t script, uint8_t ch) {
  if (script == -1) return GetBreakScript().IsMark(ch) != 0;
  if (script == -10) return GetMarkScript().IsMark(ch) != 0;
  return false;
}

bool ct_TxtStrm::HasMultiByteChars() const {
  for (int16_t script : {i_MainScript, i_AltScript})
    if (script > 0 || script == -1 || script == -10) return true;
  return false;
}

bool ct_TxtStrm::OnShownChar() const {
  const ct_TextPos p = Pos();
  return IsValidPos(p) && !IsSegHidden(p.u_Seg) && IsVisibleAttr(AttrAt(p));
}

void ct_TxtStrm::ToTextEnd() {
  const uint16_t last = GetSegCount();
  Pos() = ct_TextPos{last, static_cast<int16_t>(o_Rows[last].GetLen() - 1)};
  u_EndFlag = 1;
}

bool ct_TxtStrm::ToNextShownSeg() {
  ct_TextPos& p = Pos();
  p.i_Col = 0;
  do {
    ++p.u_Seg;
  } while (p.u_Seg <= GetSegCount() && IsSegHidden(p.u_Seg));
  if (p.u_Seg > GetSegCount()) {
    ToTextEnd();
    return false;
  }
  return true;
}

ct_TextPos ct_TxtStrm::SetPos(const ct_TextPos& pos, int16_t prefix) {
  const ct_TextPos target = pos;  // pos may be the stream's own entry
  const ct_TextPos before = Pos();
  Pos() = target;
  Normalize(prefix);
  // Cleared last because Normalize may run into the text's end and set it; a walk that follows
  // starts with a clean flag.
  u_EndFlag = 0;
  return before;
}

int16_t ct_TxtStrm::Normalize(int16_t prefix) {
  if (OnShownChar() && !(prefix && ByteAt(Pos()) == static_cast<uint8_t>(engine::kAltLanguage))) return 1;
  Next(1);
  return 0;
}

int16_t ct_TxtStrm::AlignToCharStart() {
  if (!IsAltChar(Pos())) return 0;
  Prev();
  return 1;
}

// Returns 1 when the step entered another segment. With a 0x1C at column 1, a step from column 0
// lands on 2 if prefix is set and on 1 if not; from the 0x1C itself it goes to its character
// either way.
int16_t ct_TxtStrm::Next(int16_t prefix) {
  ct_TextPos& p = Pos();
  constexpr uint8_t kAlt = static_cast<uint8_t>(engine::kAltLanguage);
  if (ByteAt(p) == kAlt) {
    ++p.i_Col;
    return 0;
  }
  int16_t changed = 0;
  bool alternate = IsAltChar(p);
  do {
    const int16_t script = ScriptOf(alternate);
    if (script > 0 && IsValidPos(p) && IsDBCSLeadByte(static_cast<char>(ByteAt(p)), script)) ++p.i_Col;
    ++p.i_Col;
    // Combining marks belong to the base before them, so they are passed in the same step.
    if (script == -1 || script == -10)
      while (IsValidPos(p) && IsMarkOf(script, ByteAt(p))) ++p.i_Col;
    if (!IsValidPos(p) || IsSegHidden(p.u_Seg)) {
      if (!ToNextShownSeg()) return changed;
      changed = 1;
    }
    alternate = ByteAt(p) == kAlt;
    if (alternate && prefix) ++p.i_Col;
    // A parsed row never ends in a 0x1C (its last byte is its marker's or
    // the final LF); the test keeps the walk inside the rows whatever the
    // bytes.
    if (!IsValidPos(p)) {
      if (!ToNextShownSeg()) return changed;
      changed = 1;
    }
  } while (!IsVisibleAttr(AttrAt(p)));
  return changed;
}

int16_t ct_TxtStrm::Advance(int16_t n) {
  ct_TextPos& p = Pos();
  int16_t result = 0;
  const int col = p.i_Col + n;
  // The sum is formed as int and capped before the cast, so a large n cannot wrap the column.
  // Bytes left over at the row's end are not carried into the next segment, which is entered at
  // column 0.
  p.i_Col = static_cast<int16_t>(col > engine::kRowMaxLen ? engine::kRowMaxLen : col);
  if (!IsValidPos(p)) {
    if (!ToNextShownSeg()) return 0;
    result = 1;
  }
  if (!IsVisibleAttr(AttrAt(p))) Normalize(1);
  return result;
}

void ct_TxtStrm::Prev() {
  ct_TextPos& p = Pos();
  do {
    if (p.i_Col > 0) {
      --p.i_Col;
    } else {
      do {
        --p.u_Seg;
      } while (p.u_Seg > 0 && IsSegHidden(p.u_Seg));
      // Nothing shown lies before this point, so the stream settles on the first shown character
      // of the text.
      if (p.u_Seg == 0) {
        p = ct_TextPos{1, 0};
        Normalize(1);
        return;
      }
      p.i_Col = static_cast<int16_t>(o_Rows[p.u_Seg].GetLen() - 1);
    }
  } while (!IsVisibleAttr(AttrAt(p)));
}

void ct_TxtStrm::PrevChar() {
  if (!HasMultiByteChars()) {
    Prev();
  } else {
    // Lead and trail bytes, bases and marks cannot be told apart from
    // behind: the segment is walked from its start.
    const ct_TextPos origin = Pos();
    Prev();
    SetPos(ct_TextPos{Pos().u_Seg, 0}, 1);
    ct_TextPos last = Pos();
    // last trails one character behind the stream. With double-byte characters at columns 0 and 2
    // and origin 4, the walk stops at 4 with last at 2. The flag test ends the loop if the text
    // runs out before origin is reached.
    while (origin > Pos() && !u_EndFlag) {
      last = Pos();
      Next(1);
    }
    SetPos(last, 1);
  }
  // A pair is entered at its character, not its prefix, so landing on the 0x1C means going back
  // once more.
  if (ByteAt(Pos()) == static_cast<uint8_t>(engine::kAltLanguage)) Prev();
}
