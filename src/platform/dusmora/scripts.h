// The two scripts whose characters carry combining marks: the break script
// (language type -1), which also cuts texts without blanks into words, and
// the mark script (language type -10).
#pragma once

#include <cstdint>
#include <vector>

namespace dusmora {
// Decides whether a typed character may follow the byte before it; 0 refuses.
using InputCheck = int (*)(uint8_t before, uint8_t typed);
}

class ct_BreakScript {
 public:
  // Cuts the NUL-terminated text into words and sets the read index to the
  // first length. Every length is between 1 and 127; a 0 ends them. A base
  // character and its marks are never cut apart.
  void BreakWords(const char* text);
  // The next word length, 0 when there are no more.
  int8_t NextLength();
  const int8_t* GetLengths() const { return ai_Lengths.data(); }
  uint16_t GetReadIndex() const { return u_ReadIndex; }

  // Non-zero for a combining mark.
  int IsMark(uint8_t ch) const;
  // 0 refuses the typed character after the byte before it.
  int CheckInput(uint8_t before, uint8_t typed) const;
  // Replaces the input check (null: accept everything); returns the old one.
  dusmora::InputCheck SetInputCheck(dusmora::InputCheck check);

 private:
  std::vector<int8_t> ai_Lengths{0};
  uint16_t u_ReadIndex = 0;
  dusmora::InputCheck pf_Check = nullptr;
};

class ct_MarkScript {
 public:
  int IsMark(uint8_t ch) const;
  int CheckInput(uint8_t before, uint8_t typed) const;
  dusmora::InputCheck SetInputCheck(dusmora::InputCheck check);

 private:
  dusmora::InputCheck pf_Check = nullptr;
};

ct_BreakScript& GetBreakScript();
ct_MarkScript& GetMarkScript();
