#include "engine/txtstrm.h"

ct_TxtStrm::ct_TxtStrm(const char* name, int16_t segmented) : ct_TxtFile(name, segmented) {
  u_StreamMark = SetTextMark(o_Marks, 0, ct_TextPos{1, 0});
}

ct_TxtStrm::~ct_TxtStrm() = default;

ct_TextPos ct_TxtStrm::SetPos(const ct_TextPos& pos, int16_t prefix) {
  const ct_TextPos target = pos;  // pos may be the stream's own entry
  const ct_TextPos before = Pos();
  Pos() = target;
  Normalize(prefix);
  u_EndFlag = 0;
  return before;
}

int16_t ct_TxtStrm::Normalize(int16_t) { return 1; }
int16_t ct_TxtStrm::AlignToCharStart() { return 0; }
int16_t ct_TxtStrm::Next(int16_t) { return 0; }
int16_t ct_TxtStrm::Advance(int16_t) { return 0; }
void ct_TxtStrm::Prev() {}
void ct_TxtStrm::PrevChar() {}
void ct_TxtStrm::SkipBlanks() {}
int16_t ct_TxtStrm::CharClass() const { return engine::kClassOther; }
void ct_TxtStrm::WordLeft(int16_t) {}
void ct_TxtStrm::WordEndRight(int16_t) {}
int16_t ct_TxtStrm::WordRight(int16_t) { return 0; }
int16_t ct_TxtStrm::IsWordEnd() { return 0; }
int16_t ct_TxtStrm::IsWordStart() { return 0; }
int16_t ct_TxtStrm::FindAttr(uint8_t) { return 0; }
int16_t ct_TxtStrm::SkipTag(uint8_t, int16_t) { return 0; }
int16_t ct_TxtStrm::ToTagStart(uint8_t) { return 0; }
int16_t ct_TxtStrm::GetText(ct_TextPos, Text&, int16_t, int16_t) { return 1; }
int16_t ct_TxtStrm::GetWord(ct_TextPos&, Text&, int16_t& dot) {
  dot = 0;
  return 0;
}
int16_t ct_TxtStrm::Search(const Text&, ct_TextPos&, int16_t, int16_t) { return 0; }
int16_t ct_TxtStrm::TypeChar(char) { return 0; }
int16_t ct_TxtStrm::DeleteChar() { return 0; }
int16_t ct_TxtStrm::UpperChar() { return 0; }
int16_t ct_TxtStrm::LowerChar() { return 0; }
int16_t ct_TxtStrm::ToggleCase() { return 0; }
