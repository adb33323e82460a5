// The alignment dictionary: its file, and how its terms find translations.
#include <string>
#include <vector>

#include "align/dicts.h"
#include "align_test_support.h"
#include "internal_error.h"

namespace {

using aligntest::WriteFile;

// The terms of entry k of a language as "a|b".
std::string TermsOf(const ct_AlignDicts::Entries& entries, unsigned k) {
  // Entries count from 1, so the first section of a kind is entry 1 and k must not exceed the
  // length of the array.
  std::string out;
  for (int i = 0; i < entries[k].i_Count; ++i) out += (i ? "|" : "") + std::string(entries[k].co_Terms[i].GetStr());
  return out;
}

class Dictionary : public aligntest::AlignTest {
 protected:
  // Parsing replaces what d held, so a test may call this repeatedly. A fault in the text fails
  // the test but does not stop it.
  ct_AlignDicts& Parse(const std::string& text) {
    EXPECT_EQ(align_dct::ParseDictionary(text, d), "") << text;
    return d;
  }
  ct_AlignDicts d{};
};

TEST_F(Dictionary, SectionsGiveOneEntryPerLanguage) {
  // The bracket in the comment line opens nothing because it is not the first character of its
  // line. The later "eng" line adds a third term to ENG instead of starting a new language.
  Parse("; comment [T] that opens nothing\n"
        "[T] house\nENG \"house\" \"home\"\nDEU \"Haus\"\neng \"dwelling\"\n\n"
        "[S]\nENG \"s\"\nDEU \"en\"\n"
        " afterwards outside\n"
        "[T]\nFRA \"maison\"\n");
  ASSERT_EQ(d.NumLangs(), 3);
  EXPECT_STREQ(d.Code(0), "ENG");
  EXPECT_STREQ(d.Code(2), "FRA");
  // The loop covers unused language numbers as well. One index therefore addresses the same
  // section in every language, and a language missing from a section has an entry without terms
  // there.
  for (int lang = 0; lang < ct_AlignDicts::MAXLANG; ++lang) {
    EXPECT_EQ(d.Translations(lang).GetLen(), 2u) << lang;  // every array as long as the others
    EXPECT_EQ(d.Suffixes(lang).GetLen(), 1u) << lang;
  }
  EXPECT_EQ(TermsOf(d.Translations(0), 1), "house|home|dwelling");
  EXPECT_EQ(TermsOf(d.Translations(1), 1), "Haus");
  EXPECT_EQ(TermsOf(d.Translations(2), 1), "");
  EXPECT_EQ(TermsOf(d.Translations(2), 2), "maison");
  EXPECT_EQ(TermsOf(d.Suffixes(1), 1), "EN");  // suffixes are kept folded
  EXPECT_EQ(d.LanguageId("deu"), 1);
  EXPECT_EQ(d.LanguageId("ITA"), -1);
  // The whole code has to agree, not just its first three letters.
  EXPECT_EQ(d.LanguageId("ENGL"), -1);
}

TEST_F(Dictionary, TheFileFormatsEdgeCases) {
  struct Case {
    const char* what;
    std::string text;
    int langs;
    std::string firstTerms;  // entry 1 of the first language
  };
  const std::string term62(62, 'x');
  const Case cases[] = {
      {"no section", "just words\n", 0, ""},
      {"a line cut inside its code at the end", "[T]\nENG \"a\"\nDE", 1, "a"},
      {"a last line without its line feed", "[T]\nENG \"a\"", 1, "a"},
      {"a term cut by the end is dropped", "[T]\nENG \"a\" \"b", 1, "a"},
      {"a semicolon line is a language line", "[T]\n;xx \"a\"\n", 1, "a"},
      {"a term spans a line feed", "[T]\nENG \"a\nb\"\n", 1, "a\nb"},
      {"line ends with carriage returns", "[T]\r\nENG \"a\"\r\nDEU \"b\"\r\n\r\n", 2, "a"},
      {"a term of 62 characters", "[T]\nENG \"" + term62 + "\"\n", 1, term62},
      {"terms beyond the third are left out", "[T]\nENG \"a\" \"b\" \"c\" \"d\"\nENG \"e\"\n", 1, "a|b|c"},
      {"empty terms are left out", "[T]\nENG \"\" \"a\"\n", 1, "a"},
      {"a blank-started line ends the section", "[T]\nENG \"a\"\n DEU \"b\"\n", 1, "a"},
  };
  for (const Case& c : cases) {
    Parse(c.text);
    EXPECT_EQ(d.NumLangs(), c.langs) << c.what;
    // Without a language there is no entry 1 to look at.
    if (c.langs) {
      EXPECT_EQ(TermsOf(d.Translations(0), 1), c.firstTerms) << c.what;
    }
    // A text without any section is an empty dictionary and not a fault.
    EXPECT_EQ(d.IsLoaded(), 1) << c.what;
  }
}

TEST_F(Dictionary, FaultsStopTheLoadWithTheirText) {
  std::string sixteen = "[T]\n";
  // The codes run from LAX to LPX, one more language than is accepted.
  for (int i = 0; i < 16; ++i) sixteen += std::string("L") + char('A' + i) + "X \"t\"\n";
  struct Case {
    std::string text;
    const char* fault;
  };
  const Case cases[] = {
      {"[X]\n", "Invalid section"},
      {"[t]\n", "Invalid section"},
      {"ok\n[", "Invalid section"},
      {sixteen, "Too many languages"},
      {"[T]\nENG \"" + std::string(63, 'x') + "\"\n", "Term too long"},
      {"[T]\nENG \"" + std::string(63, 'x'), "Term too long"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(align_dct::ParseDictionary(c.text, d), c.fault) << c.text;
    // A fault leaves nothing behind, not even the languages read before it.
    EXPECT_EQ(d.IsLoaded(), 0);
    EXPECT_EQ(d.NumLangs(), 0);
  }
  // Fifteen languages are as good as fewer.
  Parse(sixteen.substr(0, sixteen.rfind("LPX")));
  EXPECT_EQ(d.NumLangs(), 15);
}

TEST_F(Dictionary, LoadingReportsAMissingFileAndAFaultyOne) {
  dusmora::RecordingFileErrors errors;
  EXPECT_EQ(d.LoadDictionary(dir + "none.dct"), 0);
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0].code, 1);
  // The first section is correct, so the count of 0 below shows that it is discarded along with
  // the faulty one.
  WriteFile(dir + "bad.dct", "[T]\nENG \"a\"\n\n[Q]\n");
  // The answer has to be waiting before the load, which shows the box itself. A missing file goes
  // to the file errors instead.
  user.AnswerNextBox(IDOK);
  EXPECT_EQ(d.LoadDictionary(dir + "bad.dct"), 0);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Invalid section");
  EXPECT_EQ(user.Boxes()[0].caption, "Alignment tool dictionary");
  EXPECT_EQ(d.NumLangs(), 0);
  WriteFile(dir + "good.dct", "[T]\nENG \"a\"\n");
  EXPECT_EQ(d.LoadDictionary(dir + "good.dct"), 1);
  EXPECT_EQ(d.NumLangs(), 1);
}

TEST_F(Dictionary, TermsMatchWholeWordsOrPrefixesWithoutRegardToCase) {
  struct Case {
    const char* term;
    const char* text;
    int16_t match;
  };
  // A term without a star must end where the word ends. A star accepts any continuation, and what
  // follows it in the term is ignored. Bytes above 0x7F are told apart as well: 0xE9 continues a
  // word as a letter, 0xAB ends it.
  const Case cases[] = {
      {"CAT", "cat.", 1},      {"CAT", "cat1", 1},  // digits are no letters
      {"CAT", "cats", 0},      {"CAT*", "cats", 1}, {"CAT*x", "cat", 1},
      {"CAT", "ca", 0},        {"cat", "CAT", 1},   {"\xE4rger", "\xC4RGER", 1},
      {"a", "a\xAB", 1},       {"a", "a\xE9", 0},   {"switch off", "Switch off now", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ct_AlignDicts::MatchTerm(c.term, c.text), c.match) << c.term << " / " << c.text;
  EXPECT_ASSERT_CODE(ct_AlignDicts::MatchTerm("", "x"), "DICTS C131");
}

TEST_F(Dictionary, TranslationsAndStemsWithSuffixesAreCounted) {
  // Translation sections pair whole terms, suffix sections pair word endings. In "music" and
  // "Musik" the stem MUS is left when IC and IK are taken off, which makes one hit.
  Parse("[T]\nENG \"house\" \"home*\"\nDEU \"Haus\"\n\n"
        "[T]\nENG \"red\"\nDEU \"rot\"\n\n"
        "[S]\nENG \"ic\"\nDEU \"ik\"\n\n"
        "[S]\nENG \"s\"\nDEU \"s\"\n\n");
  struct Case {
    const char* source;
    const char* target;
    int16_t hits;
  };
  const Case cases[] = {
      {"The house is red", "Das Haus ist rot", 2},
      {"homes", "Haus", 1},
      {"The house", "Das Hausdach", 0},
      {"(House) first", "Haus", 1},        // the first word after a bracket is looked up
      {"music", "Musik", 1},               // stem MUS with the suffix of the other side
      {"hotels", "Hotels", 0},             // the same single suffix on both sides is not used
      {"", "Haus", 0},
      {"house", "", 0},
      {"house", "1. Haus", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(d.CountTranslations(c.source, c.target, 0, 1, nullptr, 1, 1), c.hits)
      << c.source << " / " << c.target;
  // Off, the walk starts at the first byte whatever it is.
  d.b_SkipLeadingNonLetters = false;
  // The word behind the bracket is no longer looked up, and "first" has no entry. In "1. Haus" the
  // blank still leads on to the next word, while "(Haus" offers no later start.
  EXPECT_EQ(d.CountTranslations("(House) first", "Haus", 0, 1, nullptr, 1, 1), 0);
  EXPECT_EQ(d.CountTranslations("house", "1. Haus", 0, 1, nullptr, 1, 1), 1);
  EXPECT_EQ(d.CountTranslations("house", "(Haus", 0, 1, nullptr, 1, 1), 0);
}

TEST_F(Dictionary, ASuffixEntryWithTwoSuffixesOnOneSideIsUsed) {
  // Both sides share "s", but the second German suffix makes the entry more than the same ending
  // twice, so "hotels" and "Hotels" count.
  Parse("[S]\nENG \"s\"\nDEU \"s\" \"e\"\n\n");
  EXPECT_EQ(d.CountTranslations("hotels", "Hotels", 0, 1, nullptr, 1, 1), 1);
  // Switched on again after each count.
  EXPECT_EQ(d.Suffixes(0)[1].i_Active, 1);
}

TEST_F(Dictionary, LongStemsWithLongSuffixesStayWhole) {
  // Each suffix fits the limit of 62 characters for a term, but stem and suffix together do not. A
  // hit needs all 73 letters of the target word, so cutting the joined word to the length of a
  // term would lose it.
  const std::string suffix(30, 'q'), other(40, 'z');
  Parse("[S]\nENG \"" + suffix + "\"\nDEU \"" + other + "\"\n\n");
  const std::string word = std::string(33, 'a') + suffix;  // 63 letters
  const std::string target = std::string(33, 'a') + other;  // 73 letters
  EXPECT_EQ(d.CountTranslations(word.c_str(), target.c_str(), 0, 1, nullptr, 1, 1), 1);
}

class FixedTerms : public ct_TermTranslations {
 public:
  // Both arguments are ignored. The empty text in the middle must be passed over without adding a
  // hit or ending the list.
  std::vector<std::string> GetTermTranslations(uint16_t, uint16_t) override { return {"Dach", "", "rot"}; }
};

TEST_F(Dictionary, TheTerminologyProgramsTranslationsAreCountedInTheTarget) {
  Parse("[T]\nENG \"x\"\nDEU \"y\"\n\n");
  FixedTerms terms;
  // "roof" is not in the dictionary, so both hits come from Dach and rot, the first found behind
  // the bracket.
  EXPECT_EQ(d.CountTranslations("roof", "(Dach ist rot)", 0, 1, &terms, 1, 2), 2);
  EXPECT_EQ(d.CountTranslations("roof", "123", 0, 1, &terms, 1, 2), 0);
}

}  // namespace

namespace {

TEST_F(Dictionary, TheShippedDictionaryLoadsAndFindsTranslations) {
  // The path starts from this source file, so the test does not depend on the working directory
  // but needs the source tree in place.
  const std::string shipped = std::filesystem::path(__FILE__).parent_path().string() + "/../../sample/setup/align.dct";
  ASSERT_EQ(d.LoadDictionary(shipped), 1);
  const int16_t deu = d.LanguageId("DEU"), eng = d.LanguageId("ENG");
  // An unknown language gives -1, which must not reach the count as an index.
  ASSERT_GE(deu, 0);
  ASSERT_GE(eng, 0);
  // The literal is split after \xFC because the following c is a hexadecimal digit and would be
  // read as part of the escape.
  EXPECT_EQ(d.CountTranslations("Dr\xFC" "cken Sie die Taste, um das Ger\xE4t einzuschalten.",
                                "Press the button to switch the device on.", deu, eng, nullptr, 1, 1),
            2);
}

}  // namespace
