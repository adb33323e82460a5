// A segment as the memory compares it: the compare items of its source row
// (the compare's own tokenizer), blanks dropped, words folded to upper case,
// numbers as written and tags by their normalised text, each interned as a
// token id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kelbrin/regexpr.h"

namespace vesk {

// The project's tag patterns: their matches are tags, as in the texts.
using TagPatterns = std::vector<ct_RegExpr>;

enum class TokenClass : uint8_t { kWord = 0, kNum = 1, kTag = 2 };

struct Token {
  uint32_t u_Id = 0;
  TokenClass e_Class = TokenClass::kWord;
  bool operator==(const Token&) const = default;
};

// One key per token: its class, then its folded text.
struct TokenKeys {
  std::vector<std::string> keys{};
  std::vector<TokenClass> classes{};
};

// The compare items of a segment text: delimited runs 0x10 ... 0x11 and the
// matches of the tag patterns are tags.
TokenKeys KeysOf(std::string_view text, int16_t langType, TagPatterns* tags = nullptr);

// Interns keys. Ids are dense from 0; Find gives a fresh id past every
// stored one for a key it does not know, so unknown query tokens match
// nothing yet still count.
class Vocabulary {
 public:
  uint32_t Intern(const std::string& key);
  std::vector<Token> Intern(const TokenKeys& keys);
  std::vector<Token> Find(const TokenKeys& keys) const;
  uint32_t Size() const { return static_cast<uint32_t>(o_Ids.size()); }

 private:
  std::unordered_map<std::string, uint32_t> o_Ids{};
};

// Edit costs in quarters: a word is inserted, deleted or replaced by
// another word for 4; a number or tag is inserted or deleted for 2 and
// replaced by another of its class for 1; a replacement across classes is
// a deletion and an insertion.
inline constexpr uint32_t IndelCost(TokenClass c) { return c == TokenClass::kWord ? 4 : 2; }
uint32_t WeightOf(const std::vector<Token>& tokens);
uint32_t Distance(const std::vector<Token>& a, const Token* b, std::size_t bn);

// 0..100 from the distance and the weights; 100 only for distance 0.
int16_t MatchOf(uint32_t distance, uint32_t weightA, uint32_t weightB);

// Without blanks, line feeds, returns and tabs at either end.
void TrimBlanks(std::string& text);

}  // namespace vesk
