/*
 * Turns segment text into tokens and measures how far two token lists lie apart. KeysOf makes one
 * string key per word, number or tag, a Vocabulary maps keys to ids, and Distance compares the ids
 * under the class costs. MatchOf sets that distance against the larger WeightOf of the two sides
 * to get a percentage.
 */
#include "platform/vesk/tokens.h"

#include <algorithm>

#include "engine/row.h"
#include "kelbrin/charstr.h"
#include "veskcmp/rowitems.h"

namespace vesk {

namespace {

// The delimited runs 0x10 ... 0x11 (nested ones included) are tags.
void MarkRunsAsTags(ct_Row& row) {
  const char* text = row.GetText();
  int depth = 0;
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    if (text[i] == '\x10') {
      if (depth == 0) row.GetAttrs()[i] = engine::kAttrTag | engine::kAttrFirst;
      ++depth;
    }
    if (depth > 0 && text[i] != '\x10') row.GetAttrs()[i] |= engine::kAttrTag;
    // The depth falls only after the byte is marked, so the closing 0x11 still belongs to the tag.
    // A 0x11 outside a run changes nothing, and a run never closed reaches to the end of the row.
    if (text[i] == '\x11' && depth > 0) --depth;
  }
}

std::string Folded(const char* p, uint16_t n, int16_t langType) {
  std::string out(p, n);
  if (langType > 0) {
    ToDBCSUpper(out.data(), langType);
  } else {
    for (char& c : out) c = static_cast<char>(kb::kBaseUpper[static_cast<unsigned char>(c)]);
  }
  return out;
}

}  // namespace

TokenKeys KeysOf(std::string_view text, int16_t langType, TagPatterns* tags) {
  TokenKeys out;
  const std::size_t n = std::min<std::size_t>(text.size(), engine::kRowMaxLen);
  // A NUL would end the row's text early for the number pattern.
  std::string bytes(text.substr(0, n));
  std::replace(bytes.begin(), bytes.end(), '\0', ' ');
  ct_Row row{};
  row.Init(bytes.data(), static_cast<uint16_t>(bytes.size()));
  MarkRunsAsTags(row);
  if (tags)
    for (ct_RegExpr& expr : *tags)
      if (expr.i_Valid) row.MarkRegExpr(expr);
  {
    // The items point to the row, so this block ends their life before row.Free. They are counted
    // from 1.
    ct_RowItems items(&row, langType, 1);
    for (uint16_t i = 1; i <= items.GetLen(); ++i) {
      const ct_CmpItem& item = items[i];
      const char* at = row.GetText() + item.u_Start;
      switch (item.i_Type) {
        case veskcmp::kWord:
          // The leading letter keeps the classes apart: a word and a number with the same
          // characters get different keys, so equal ids always mean equal classes.
          out.keys.push_back('W' + Folded(at, item.u_Length, langType));
          out.classes.push_back(TokenClass::kWord);
          break;
        case veskcmp::kNum:
          out.keys.push_back('N' + std::string(at, item.u_Length));
          out.classes.push_back(TokenClass::kNum);
          break;
        case veskcmp::kTag:
          out.keys.push_back('T' + std::to_string(item.i_TagKind) + item.co_NormTag.GetStr());
          out.classes.push_back(TokenClass::kTag);
          break;
        default:
          break;
      }
    }
  }
  row.Free();
  return out;
}

uint32_t Vocabulary::Intern(const std::string& key) {
  // The size is taken before the insertion, so a new key gets the next free id; a known key keeps
  // its own.
  return o_Ids.try_emplace(key, static_cast<uint32_t>(o_Ids.size())).first->second;
}

std::vector<Token> Vocabulary::Intern(const TokenKeys& keys) {
  std::vector<Token> out(keys.keys.size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = {Intern(keys.keys[i]), keys.classes[i]};
  return out;
}

std::vector<Token> Vocabulary::Find(const TokenKeys& keys) const {
  std::vector<Token> out(keys.keys.size());
  std::unordered_map<std::string, uint32_t> unknown;
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto it = o_Ids.find(keys.keys[i]);
    uint32_t id = 0;
    if (it != o_Ids.end()) {
      id = it->second;
    } else {
      // With 10 stored keys, a known key of id 3 and unknown x, y, x give 3, 10, 11, 10. The
      // vocabulary stays as it is, so a later Intern can hand out 10 and 11 to other keys: use the
      // result before that.
      id = unknown.try_emplace(keys.keys[i], Size() + static_cast<uint32_t>(unknown.size())).first->second;
    }
    out[i] = {id, keys.classes[i]};
  }
  return out;
}

uint32_t WeightOf(const std::vector<Token>& tokens) {
  uint32_t w = 0;
  for (const Token& t : tokens) w += IndelCost(t.e_Class);
  return w;
}

uint32_t Distance(const std::vector<Token>& a, const Token* b, std::size_t bn) {
  // Two rows of the edit table suffice: prev[j] is the cost of turning the tokens of a read so far
  // into the first j of b. If either side is empty, the result is the weight of the other.
  std::vector<uint32_t> prev(bn + 1), cur(bn + 1);
  prev[0] = 0;
  for (std::size_t j = 0; j < bn; ++j) prev[j + 1] = prev[j] + IndelCost(b[j].e_Class);
  for (const Token& x : a) {
    const uint32_t del = IndelCost(x.e_Class);
    cur[0] = prev[0] + del;
    for (std::size_t j = 0; j < bn; ++j) {
      const Token& y = b[j];
      uint32_t sub = 0;
      if (x.u_Id != y.u_Id) {
        if (x.e_Class != y.e_Class)
          sub = del + IndelCost(y.e_Class);
        else
          sub = x.e_Class == TokenClass::kWord ? 4 : 1;
      }
      cur[j + 1] = std::min({prev[j] + sub, prev[j + 1] + del, cur[j] + IndelCost(y.e_Class)});
    }
    std::swap(prev, cur);
  }
  return prev[bn];
}

int16_t MatchOf(uint32_t distance, uint32_t weightA, uint32_t weightB) {
  // This also covers two empty sides, where the division below would be by zero.
  if (distance == 0) return 100;
  const uint32_t m = std::max(weightA, weightB);
  // Keeps the unsigned subtraction from wrapping: one word against one number has distance 6 but a
  // larger weight of 4. Nine of ten words equal and one missing give 100 * (40 - 4) / 40 = 90.
  if (distance >= m) return 0;
  const uint32_t value = 100u * (m - distance) / m;
  return static_cast<int16_t>(std::min<uint32_t>(value, 99));
}

void TrimBlanks(std::string& text) {
  auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  text = text.substr(b, e - b);
}

}  // namespace vesk
