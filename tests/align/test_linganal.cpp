// The linguistic coefficient: equal words, dictionary hits, and word and
// byte counts that fit each other, directly or through the statistics.
#include <string>

#include "align/count.h"
#include "align/linganal.h"
#include "align/segment.h"
#include "align_test_support.h"

namespace {

using aligntest::WriteFile;

class Coefficient : public aligntest::AlignTest {
 protected:
  // Settings with the coefficients given and the statistics off.
  void Coefficients(const std::string& lcoeff, const std::string& options = "UseStat=0\n") {
    // The options text lands directly under [Options] and has to end in a newline. Otherwise the
    // [LCoeff] header would run on in its last line and the coefficients would have no section of
    // their own.
    Settings("[Options]\n" + options + "[LCoeff]\n" + lcoeff);
  }
};

// Words("s", 3) gives "s1 s2 s3", and n below 1 gives an empty string. The prefix and the running
// number keep the words distinct, so Words("s", 10) and Words("t", 20) share none and their
// comparison turns on the counts.
std::string Words(const char* prefix, int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? " " : "") + std::string(prefix) + std::to_string(i);
  return s;
}

TEST_F(Coefficient, WordsAreRunsOfWordCharactersAndDoubleByteCharacters) {
  struct Case {
    const char* text;
    int16_t type;
    int16_t words;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"Ein Haus.", 0, 2},
      {"a-b c", 0, 3},
      {"1999 und 2000", 0, 3},
      {"...", 0, 0},
      {"\x82\xA0\x82\xA2", 1, 2},        // two double-byte characters
      {"ab\x82\xA0" "cd", 1, 3},
      {"ab\x82", 1, 2},                  // a lead byte cut by the end counts
  };
  for (const Case& c : cases) EXPECT_EQ(ct_LingAnal::WordCount(c.text, c.type), c.words) << c.text;
}

TEST_F(Coefficient, EqualWordsCountsEachWordOnceAndSameEndingQuestions) {
  struct Case {
    const char* a;
    const char* b;
    int16_t equal;
  };
  // The first pair shares no word; its 1 comes from both texts ending in a question mark. "a a b"
  // against "a b b" gives 2, one for a and one for b, although each text repeats a word.
  const Case cases[] = {
      {"Wer kommt?", "Who comes?", 1},
      {"Halt!", "Stop?", 0},
      {"Die Firma ACME", "The company ACME", 1},
      {"a a b", "a b b", 2},
      {"ACME", "acme", 0},  // byte-equal only
      {"", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ct_LingAnal::EqualWords(c.a, c.b), c.equal) << c.a << " / " << c.b;
  const std::string many = Words("w", 1100);
  EXPECT_EQ(ct_LingAnal::EqualWords(many.c_str(), "w1024"), 1);
  EXPECT_EQ(ct_LingAnal::EqualWords(many.c_str(), "w1025"), 0);  // beyond the first 1024 words
  ct_LingAnal::SetLanguagePair(ct_LangPair{-1, -1, 1, 1, 0});
  EXPECT_EQ(ct_LingAnal::EqualWords("\x82\xA0" "ab", "ab\x82\xA0"), 1);  // double-byte characters only separate
  EXPECT_EQ(ct_LingAnal::EqualWords("\x82\xA0", "\x82\xA0"), 0);
}

TEST_F(Coefficient, CountsThatDoNotFitLowerTheCoefficient) {
  struct Case {
    const char* what;
    std::string lcoeff;
    std::string a, b;
    int16_t coefficient;
  };
  const std::string noBytes = "Equals=50\nWordsNum=20\nByteCount=0\n";
  // The values fit steps that each lose a whole number, fraction dropped. Tenths run 50, 45, 41,
  // 37, 34, 31, 28, 26, 24, 22, 20, so 37 is three steps and 20 is ten; halves run 50, 25, 13, 7
  // in the bytes row. The shared question adds half of what is missing to 100: 50 becomes 75.
  // Small counts are spared: 3 words or 15 bytes against 1 cost nothing.
  const Case cases[] = {
      {"two questions", "Equals=50\n", "Wer?", "Who?", 75},
      {"words against none", noBytes, "Haus", "...", 0},
      {"no words on either side", noBytes, "...", "!!", 50},
      {"10 against 20 words", noBytes, Words("s", 10), Words("t", 20), 37},
      {"3 against 1 word", noBytes, "x y z", "q", 50},
      {"4 against 1 word", noBytes, "x y z w", "q", 20},  // ten steps of 10 %
      {"bytes", "Equals=50\nWordsNum=0\nByteCount=100\n", std::string(32, 'a'), std::string(16, 'b'), 7},
      {"15 bytes against 1", "Equals=50\nWordsNum=0\nByteCount=100\n", std::string(15, 'a'), "b", 50},
  };
  for (const Case& c : cases) {
    Coefficients(c.lcoeff);
    EXPECT_EQ(ct_LingAnal::LinguisticCoefficient(c.a.c_str(), c.b.c_str(), nullptr, 1, 1), c.coefficient) << c.what;
  }
}

TEST_F(Coefficient, TheStatisticsTurnSourceCountsIntoExpectedOnes) {
  Coefficients("Equals=50\nWordsNum=20\nByteCount=0\n", "UseStat=1\n");
  ct_AlignTable& t = GetAlignTable();
  const std::string stt = dir + "ENGDEU.STT";
  // A pair whose translations run twice as long: 10 words expect 20.
  ct_StatTables doubled = ct_StatTables::Defaults();
  // Slot 9 stands for 10 words, and 2000 for 20 expected words, so the mean is kept in hundredths.
  doubled.ai_WordMeans[9] = 2000;
  doubled.ai_ByteMeans[90] = 1200;
  WriteFile(stt, align_stt::WriteStatistics(doubled));
  ASSERT_EQ(t.LoadStatistics(stt), 1);
  const std::string ten = Words("s", 10), twenty = Words("t", 20);
  // With the statistics off the same pair gives 37. Here 20 expected words meet 20 counted ones,
  // so nothing is taken off the 50.
  EXPECT_EQ(ct_LingAnal::LinguisticCoefficient(ten.c_str(), twenty.c_str(), nullptr, 1, 1), 50);
  // A very long segment: the expected bytes saturate instead of wrapping.
  Coefficients("Equals=50\nWordsNum=0\nByteCount=100\n", "UseStat=1\n");
  // With ByteCount=100 a misfit costs the most, so an expected count that wrapped to a small or
  // negative number would show as a coefficient below 50.
  const std::string longSource(30000, 'x'), longTarget(30000, 'y');
  EXPECT_EQ(ct_LingAnal::LinguisticCoefficient(longSource.c_str(), longTarget.c_str(), nullptr, 1, 1), 50);
}

class Terms : public ct_TermTranslations {
 public:
  std::vector<std::string> GetTermTranslations(uint16_t first, uint16_t last) override {
    ++calls;
    range = {first, last};
    // "Haus" is the one string here that occurs in the target. The empty string has to be passed
    // over, since an empty text can be found anywhere.
    return {"Haus", "", "Dach"};
  }
  int calls = 0;
  std::pair<uint16_t, uint16_t> range{};
};

TEST_F(Coefficient, TheDictionaryCountsForAPairItKnows) {
  WriteFile(dir + "align.dct", "[T]\nENG \"house\"\nDEU \"Haus\"\n\n");
  ASSERT_EQ(GetAlignDicts().LoadDictionary(dir + "align.dct"), 1);
  struct Case {
    const char* options;
    const char* source;
    const char* target;
    int16_t coefficient;
    int calls;
  };
  // Each hit adds half of the distance to 100: the dictionary file lifts 50 to 75, and the term
  // source lifts 75 to 87.5, cut to 87. The last column shows that the term source is asked once,
  // and just when its own option is on.
  const Case cases[] = {
      {"EnableDict=1\n", "eng", "deu", 75, 0},
      {"EnableDict=0\n", "eng", "deu", 50, 0},
      {"EnableDict=1\n", "html", "deu", 50, 0},  // a code longer than three has no id
      {"EnableDict=1\n", "fra", "deu", 50, 0},
      {"EnableDict=1\nUseVandelixDict=1\n", "eng", "deu", 87, 1},
  };
  for (const Case& c : cases) {
    Coefficients("Equals=50\nTranslations=50\n", std::string("UseStat=0\n") + c.options);
    ct_LingAnal::SetLanguagePair(c.source, c.target);
    Terms terms;
    ct_AlignSegment source, target;
    source.SetText("The house", "The house", 0);
    target.SetText("Das Haus", "Das Haus", 0);
    EXPECT_EQ(source.LinguisticCoefficient(target, &terms, 3, 4), c.coefficient) << c.options << c.source;
    EXPECT_EQ(terms.calls, c.calls) << c.options;
    if (c.calls) {
      EXPECT_EQ(terms.range, (std::pair<uint16_t, uint16_t>{3, 4}));
    }
  }
  EXPECT_EQ(ct_LingAnal::LanguagePair().i_DictUsable, 1);
}

}  // namespace
