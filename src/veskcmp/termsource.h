// What the compare needs of the terminology program: the known terms of a
// row marked in its attributes, and the translations of one term. The
// compare's own conversation implements it; without a terminology program
// ct_NoTermSource answers nothing.
#pragma once

#include <cstdint>

struct ct_Row;

class ct_CmpTermSource {
 public:
  virtual ~ct_CmpTermSource() = default;
  // Leaves attribute 4 on every character of a known term and 0x80 on each
  // term's first character; the characters themselves stay as they are.
  // flag != 0 also sets row flag 0x4000.
  virtual void MarkTerms(ct_Row* row, int16_t flag) = 0;
  // The translations of term, separated by 0x1C, and how many there are.
  // The text stays valid until the next lookup; never null.
  virtual const char* LookupTranslations(const char* term, int16_t& count) = 0;
  // Ends the conversation; later calls answer nothing.
  virtual void Close() {}
};

class ct_NoTermSource final : public ct_CmpTermSource {
 public:
  void MarkTerms(ct_Row*, int16_t) override {}
  const char* LookupTranslations(const char*, int16_t& count) override {
    count = 0;
    return "";
  }
};
