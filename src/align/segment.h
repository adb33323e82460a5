// One look-ahead or work segment of the alignment: one or more segments of
// one side, as stored text (formatting codes, closing marker removed,
// trimmed), visible text, and the signature of the stored text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "align/linganal.h"
#include "align/signature.h"

class ct_AlignSegment {
 public:
  ct_AlignSegment();

  // A null stored text empties both texts. A stored text that ends with a
  // closing marker character (0xBB or 0x1F) is cut at the last opening one
  // (0xAB or 0x1E), then blanks, line ends and tabs are trimmed at both
  // ends. With build, the signature is rebuilt; otherwise there is none.
  void SetText(const char* stored, const char* visible, int16_t build);
  void BuildSignature();
  // This segment followed by the other, with a blank between non-empty
  // texts; the other's signature entries follow this one's.
  void Append(const ct_AlignSegment* other);
  int16_t EqualText(const ct_AlignSegment& other) const;
  // This signature first.
  int16_t SignatureProbability(const ct_AlignSegment& other) const;
  // This is the source side, other the target side.
  int16_t LinguisticCoefficient(const ct_AlignSegment& other, ct_TermTranslations* terms, uint16_t first,
                                uint16_t last) const;
  const char* PlainText() const { return s_Visible.c_str(); }
  const std::string& StoredText() const { return s_Stored; }
  struct Count {
    int16_t bytes = 0, words = 0;
  };
  Count Counts(int16_t type) const;
  const ct_Signature* Signature() const { return p_Signature.get(); }

 private:
  std::string s_Stored{};
  std::unique_ptr<ct_Signature> p_Signature{};
  std::string s_Visible{};
  ct_LingAnal co_Anal{};
};
