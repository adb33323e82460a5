/*
 * Turns the formatting codes of a text into a list of entries and compares two such lists. The
 * constructor picks one of two scanners by the table's tag mode; both look codes up in the table
 * and hand hits to AppendTag, which may read an attribute and so move the scan position on.
 * CompareSignatures walks both lists side by side, gathers evidence for and against a match in two
 * separate values, and finds its way back after differences.
 */
#include "align/signature.h"

#include <algorithm>
#include <cstring>

#include "align/table.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

constexpr char kFmtPrefix[] = "|FMT - ";
constexpr int kMaxName = 255;

}  // namespace

ct_Signature::ct_Signature(const char* text) : ct_Signature(text, GetAlignTable()) {}

ct_Signature::ct_Signature(const char* text, const ct_AlignTable& table) : p_Table(&table) {
  KB_REQUIRE(text != nullptr, kb::mod::AlignSignatur, 41);
  // An empty text has no codes in any mode, so it needs no settings.
  if (text[0] == '\0') return;
  if (table.FullTags() != 0)
    BuildFullTags(text);
  else
    BuildStandard(text);
}

void ct_Signature::AppendTag(int16_t tag, const char* text, int& position) {
  ct_SigEntry e;
  e.i_Tag = tag;
  if (p_Table->GetTag(tag).i_AttrRelevant) {
    e.i_HasAttr = 1;
    e.s_Attr = ReadAttribute(text, position);
  }
  co_Entrys.push_back(std::move(e));
}

void ct_Signature::BuildStandard(const char* text) {
  int p = 0;
  while (text[p] != '\0') {
    if (text[p] == '<') {
      int q = p + 1;
      // The loop admits one character beyond kMaxName, so a name that is too long shows up as
      // length 256 and is refused below.
      while (q - (p + 1) <= kMaxName && text[q] != '\0' && text[q] != '>' && text[q] != '<' && text[q] != ' ' &&
             text[q] != '\n')
        ++q;
      const int length = q - (p + 1);
      const std::string name(text + p + 1, static_cast<size_t>(length));
      p = q;
      // Only a closing bracket or a blank completes the name, and a 0 from FindTag adds no entry.
      if (length <= kMaxName && (text[q] == '>' || text[q] == ' '))
        if (const int16_t tag = p_Table->FindTag(name, ct_Tag::kCodeWord)) AppendTag(tag, text, p);
    } else if (text[p] == '|') {
      p += std::strncmp(text + p, kFmtPrefix, sizeof kFmtPrefix - 1) == 0 ? int{sizeof kFmtPrefix - 1} : 1;
      int q = p;
      // Digits lie below 'A' and end a marker name: in "|Font12:" the name is "Font", and "12" is
      // read as its attribute if the table wants one.
      while (q - p <= kMaxName && static_cast<unsigned char>(text[q]) >= 'A' &&
             static_cast<unsigned char>(text[q]) < 0x80)
        ++q;
      const int length = q - p;
      const std::string name(text + p, static_cast<size_t>(length));
      p = q;
      if (length <= kMaxName)
        if (const int16_t tag = p_Table->FindTag(name, ct_Tag::kMarker)) AppendTag(tag, text, p);
    }
    // At the terminator p must stay put, or the loop would read past the text.
    if (text[p] != '\0') ++p;
  }
}

void ct_Signature::BuildFullTags(const char* text) {
  int p = 0;
  while (text[p] != '\0') {
    int16_t length = 0;
    const int16_t tag = p_Table->FindTagAt(text + p, length);
    if (tag == 0) {
      ++p;
      continue;
    }
    p += length;
    AppendTag(tag, text, p);
  }
}

std::string ct_Signature::ReadAttribute(const char* text, int& position) const {
  const bool full = p_Table->FullTags() != 0;
  std::string attr;
  // At most 255 characters are taken; the rest of a longer attribute stays in the text for the
  // scan.
  while (static_cast<int>(attr.size()) < kBufSize - 1) {
    const char c = text[position];
    if (c == '\0') break;
    if (full ? p_Table->IsAttrEnd(c) != 0
             : (c == ')' || c == ':' || c == ' ' || c == '#' || c == '>'))
      break;
    attr.push_back(c);
    ++position;
  }
  return attr;
}

ct_SigEntry ct_Signature::GetEntry(int i) const {
  KB_REQUIRE(i >= 1 && i <= Count() && co_Entrys[static_cast<size_t>(i - 1)].i_Tag >= 0, kb::mod::AlignSignatur,
             97);
  return co_Entrys[static_cast<size_t>(i - 1)];
}

void ct_Signature::Append(const ct_Signature& other) {
  // A vector must not insert its own range into itself, as growth could invalidate the iterators,
  // hence the copy.
  if (&other == this) {
    const std::vector<ct_SigEntry> copy = co_Entrys;
    co_Entrys.insert(co_Entrys.end(), copy.begin(), copy.end());
    return;
  }
  co_Entrys.insert(co_Entrys.end(), other.co_Entrys.begin(), other.co_Entrys.end());
}

void ct_Signature::OrCombine(int16_t& p, int16_t cf) {
  KB_REQUIRE(p >= 0 && p <= 100 && cf >= 0 && cf <= 100, kb::mod::AlignSignatur, 180);
  p = static_cast<int16_t>(p + cf * (100 - p) / 100);
  KB_REQUIRE(p >= 0 && p <= 100, kb::mod::AlignSignatur, 182);
}

// Counts from 0, unlike GetEntry.
int16_t ct_Signature::Weight(int i) const { return p_Table->TagCoefficient(co_Entrys[static_cast<size_t>(i)].i_Tag); }

int16_t ct_Signature::CompareSignatures(const ct_Signature& other, int16_t partial) const {
  const std::vector<ct_SigEntry>& S = co_Entrys;
  const std::vector<ct_SigEntry>& T = other.co_Entrys;
  const int ns = static_cast<int>(S.size()), nt = static_cast<int>(T.size());
  int16_t pos = 0, neg = 0;
  int i = 0, j = 0;  // 0-based here
  while (i < ns && j < nt) {
    const int16_t cf1 = Weight(i), cf2 = other.Weight(j);
    if (S[i] == T[j]) {
      OrCombine(pos, cf1);
      ++i, ++j;
      continue;
    }
    // A single differing entry followed by a match is taken as an exchange and charged once, with
    // the heavier weight.
    if (i + 1 < ns && j + 1 < nt && S[i + 1] == T[j + 1]) {
      OrCombine(neg, std::max(cf1, cf2));
      ++i, ++j;
      continue;
    }
    int ii = i;
    while (ii < ns && !(S[ii] == T[j])) ++ii;
    int jj = j;
    while (jj < nt && !(T[jj] == S[i])) ++jj;
    // 0 can mean not found, because the current entries differ and a hit is at least 1 away.
    int l = ii < ns ? ii - i : 0;
    int m = jj < nt ? jj - j : 0;
    if (l == 0 && m == 0) {
      OrCombine(neg, cf1);
      OrCombine(neg, cf2);
      ++i, ++j;
      continue;
    }
    if (l != 0 && m != 0) {
      // Both entries recur later, so one list has to skip ahead. An entry heavier by more than 30
      // is kept and the other list skips to its match; otherwise the shorter skip wins, and on a
      // tie this signature skips.
      if (cf2 + 30 < cf1)
        l = 0;
      else if (cf1 + 30 < cf2)
        m = 0;
      else if (l > m)
        l = 0;
      else
        m = 0;
    }
    if (l != 0) {
      for (; i < ii; ++i) OrCombine(neg, Weight(i));
    } else {
      for (; j < jj; ++j) OrCombine(neg, other.Weight(j));
    }
  }
  if (!partial) {
    for (; i < ns; ++i) OrCombine(neg, Weight(i));
    for (; j < nt; ++j) OrCombine(neg, other.Weight(j));
  }
  KB_REQUIRE(pos >= 0 && pos <= 100 && neg >= 0 && neg <= 100, kb::mod::AlignSignatur, 160);
  // Two equal entries of weight 50 give pos = 75 and neg = 0, so 175 / 2 = 87; two signatures
  // without entries give 50.
  return static_cast<int16_t>((pos + 100 - neg) / 2);
}
