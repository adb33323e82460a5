// Case without case mode in the language types: a one-character element
// compares as the type's candidate search and string compare do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelbrin/regexpr.h"

namespace {

struct Case {
  const char* pattern;
  int type;
  const char* text;
  int from;
  int forward;
  int wantPos;
};

TEST(RegExprLanguageTypes, HighBytesHaveNoCaseOutsideTypeZero) {
  const std::vector<Case> cases = {
      // ÿ and Ÿ are one letter in type 0 only.
      {"\xFF", 0, "\x9F\xFF", 0, 1, 0},
      {"\xFF", 0, "\x9F\xFF", 0, 0, 0},
      {"\xFF", -1, "\x9F\xFF", 0, 1, 1},
      {"\xFF", -1, "\x9F\xFF", 0, 0, -1},
      {"\xE4+", -1, "\xC4\xE4\xE4", 0, 0, -1},
      {"\xE4+", -1, "\xC4\xE4\xE4", 0, 1, 1},
      {"x\xE4", -1, "x\xC4", 0, 1, -1},  // the string element: the same rule
      {"\xDE", 1, "\xFE\xDE", 0, 0, -1},
      // Bytes below 0x80 keep their case forms in every type.
      {"a", -1, "A", 0, 0, 0},
      {"A", 1, "xa", 0, 1, 1},
  };
  for (const Case& c : cases) {
    ct_RegExpr e(c.pattern, 0, c.type);
    ASSERT_EQ(e.i_Valid, 1) << c.pattern;
    int pos = c.from;
    unsigned len = 0;
    e.Search(c.text, pos, len, c.forward);
    EXPECT_EQ(pos, c.wantPos) << "pattern " << c.pattern << " type " << c.type << (c.forward ? " forward" : " anchored");
  }
}

// Forward from every position gives the first position where the
// expression matches anchored.
TEST(RegExprLanguageTypes, ForwardSearchFindsTheFirstAnchoredMatch) {
  const std::string text = "\x9F\xFF\xC4\xE4" "aA\xDE\xFE";
  for (const char* pattern : {"\xFF", "\x9F", "\xE4", "\xC4", "\xDE", "\xFE", "a"}) {
    for (int type : {0, -1, -2}) {
      ct_RegExpr e(pattern, 0, type);
      for (int from = 0; from <= static_cast<int>(text.size()); ++from) {
        int first = -1;
        for (int q = from; q < static_cast<int>(text.size()) && first < 0; ++q) {
          int pos = q;
          unsigned len = 0;
          e.Search(text.c_str(), pos, len, 0);
          if (pos == q) first = q;
        }
        int pos = from;
        unsigned len = 0;
        e.Search(text.c_str(), pos, len, 1);
        EXPECT_EQ(pos, first) << "pattern " << static_cast<unsigned>(static_cast<unsigned char>(*pattern)) << " type "
                              << type << " from " << from;
      }
    }
  }
}

}  // namespace
