// The signature of a segment: the formatting codes of its stored text in
// text order, as entries of the tag table of the settings, each with its
// attribute text where the table says the attribute matters. Comparing two
// signatures gives the probability (0..100, 50 neutral) that the segments
// carry the same codes.
//
// A signature keeps a pointer to the table it was built with, which must
// outlive it; the table must stay unchanged while signatures built from it
// live (entries are table numbers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ct_AlignTable;

struct ct_SigEntry {
  int16_t i_Tag = 0;      // 1-based number in the tag table
  int16_t i_HasAttr = 0;  // 1 when the table entry is attribute-relevant
  std::string s_Attr{};   // shorter than kBufSize

  bool operator==(const ct_SigEntry& o) const {
    return i_Tag == o.i_Tag && i_HasAttr == o.i_HasAttr && (i_HasAttr == 0 || s_Attr == o.s_Attr);
  }
};

class ct_Signature {
 public:
  static constexpr int kBufSize = 256;

  // Builds the signature of a stored text (segment marker removed) with the
  // settings' tag table; the text must not be null.
  explicit ct_Signature(const char* text);
  ct_Signature(const char* text, const ct_AlignTable& table);

  // Entry i, 1 <= i <= Count().
  ct_SigEntry GetEntry(int i) const;
  int Count() const { return static_cast<int>(co_Entrys.size()); }
  void Append(const ct_Signature& other);
  // This signature first. With partial set, entries left over at the end
  // of either signature do not count against the pair.
  int16_t CompareSignatures(const ct_Signature& other, int16_t partial) const;

  // Reads an attribute from text[position] on, advancing position to the
  // character that stopped it.
  std::string ReadAttribute(const char* text, int& position) const;
  // p = p + cf * (100 - p) / 100; p and cf within 0..100.
  static void OrCombine(int16_t& p, int16_t cf);

 private:
  void BuildStandard(const char* text);
  void BuildFullTags(const char* text);
  void AppendTag(int16_t tag, const char* text, int& position);
  int16_t Weight(int i) const;

  const ct_AlignTable* p_Table = nullptr;
  std::vector<ct_SigEntry> co_Entrys{};
};
