// The speller against the installed Hunspell dictionaries: words accepted
// and found in three languages and their code page, the decision dialog
// driven by the scripted user, and the lists that last for one run.
#include <filesystem>

#include "outside_test_support.h"
#include "platform/dusmora/speller.h"

using dusmora::SpellWord;

namespace {

// One missing .dic file is enough for false, because the tests switch between the three languages.
bool HaveDictionaries() {
  for (const char* d : {"en_US", "de_DE", "fr_FR"})
    if (!std::filesystem::exists(std::string("/usr/share/hunspell/") + d + ".dic")) return false;
  return true;
}

// GetSpeller() hands out one speller that keeps its state between calls, so the fixture gives it
// an owner window before each test and closes it afterwards. Without the Close, words ignored in
// one test would be accepted in the next.
class Speller : public outsidetest::OutsideTest {
 protected:
  void SetUp() override {
    OutsideTest::SetUp();
    // GTEST_SKIP returns from SetUp at once, so the speller gets no window and the test body does
    // not run. TearDown still runs and must cope with a speller that was never opened.
    if (!HaveDictionaries()) GTEST_SKIP() << "hunspell dictionaries missing (scripts/setup.sh installs them)";
    owner = MakeOwner();
    GetSpeller().h_Window = owner;
  }
  void TearDown() override {
    GetSpeller().Close();
    GetSpeller().h_Window = 0;
    OutsideTest::TearDown();
  }
  // The language is set first because Open takes just the profile and uses the language already
  // chosen. A failed ASSERT leaves this helper but not the calling test, which goes on with a
  // closed speller.
  void OpenFor(const char* language) {
    GetSpeller().SetLanguage(language);
    ASSERT_NE(GetSpeller().Open("std"), 0) << language;
  }
  // Zero means the word is accepted, anything else is a finding. The repeated-word test passes
  // context 0 to have a word compared with the one before it.
  int16_t Check(const std::string& w, int16_t context = 1) {
    SpellWord word(w.c_str());
    return GetSpeller().CheckWord(&word, context);
  }
  // Checks `w` (expecting a finding), then decides with `script`.
  int16_t Decide(const std::string& w, win::DialogScript script, std::string* corrected = nullptr) {
    SpellWord word(w.c_str());
    EXPECT_NE(GetSpeller().CheckWord(&word, 1), 0) << w;
    // The script has to wait in the queue before Correct is called, since Correct runs the dialog
    // and returns after the decision.
    win::ScriptNextDialog(std::move(script));
    const int16_t d = GetSpeller().Correct(&word);
    // Correct changes the word object in place, so the new text is read from there and not from a
    // return value.
    if (corrected) *corrected = word.GetStr();
    return d;
  }
  HWND owner = 0;
};

TEST_F(Speller, WordsOfEachLanguageInItsCodePage) {
  struct Case {
    const char* language;
    const char* word;
    bool accepted;
  };
  // The literal "Stra\xDF" "e" is split because an e right after \xDF would be read as another hex
  // digit. The cases also cover a language code in small letters and words with a full stop behind
  // them.
  const Case cases[] = {
      {"ENG", "house", true},         {"ENG", "hosue", false},         {"eng", "sentence.", true},
      {"ENU", "etc.", true},          {"DEU", "Haus", true},           {"DEU", "H\xE4user", true},
      {"DEU", "Stra\xDF" "e", true},  {"DEU", "Huas", false},          {"DEU", "H\xE4usxr", false},
      {"FRA", "maison", true},        {"FRA", "\xE9t\xE9", true},      {"FRA", "fen\xEAtre", true},
      {"FRA", "maisonn", false},
  };
  for (const Case& c : cases) {
    // Opens again without a Close in between, so Open must also replace a dictionary that is
    // already loaded.
    OpenFor(c.language);
    EXPECT_EQ(Check(c.word) == 0, c.accepted) << c.language << " " << c.word;
  }
}

TEST_F(Speller, AnUnknownLanguageOrProfileDoesNotOpen) {
  struct Case {
    const char* language;
    const char* profile;
  };
  for (const Case& c : {Case{"JPN", "std"}, Case{"XYZ", "std"}, Case{"", "std"}, Case{"../en_US", "std"},
                        Case{"ENG", "../x"}, Case{"ENG", ""}, Case{"ENG", "waytoolong"}}) {
    GetSpeller().SetLanguage(c.language);
    EXPECT_EQ(GetSpeller().Open(c.profile), 0) << c.language << " / " << c.profile;
    EXPECT_FALSE(GetSpeller().IsOpen());
  }
  dusmora::SetDictionaryDir(dir);  // no dictionaries there
  GetSpeller().SetLanguage("ENG");
  EXPECT_EQ(GetSpeller().Open("std"), 0);
  dusmora::SetDictionaryDir("");
}

TEST_F(Speller, SuggestionsComeBackInTheCodePage) {
  OpenFor("ENG");
  const std::vector<std::string> en = GetSpeller().Suggest("hosue");
  // Looks for one expected word anywhere in the list; its order and the other suggestions depend
  // on the installed dictionary.
  EXPECT_NE(std::find(en.begin(), en.end(), "house"), en.end());
  OpenFor("DEU");
  const std::vector<std::string> de = GetSpeller().Suggest("H\xE4usr");
  EXPECT_NE(std::find(de.begin(), de.end(), "H\xE4user"), de.end()) << "the umlaut went to UTF-8 and back";
}

TEST_F(Speller, TheDialogOffersTheSuggestionsAndChangeTakesTheChosenOne) {
  OpenFor("ENG");
  std::vector<std::string> listed;
  std::string corrected;
  // The steps run in order inside Correct: copy the items of list 103, choose one, press 112. The
  // lambda may fill a local by reference because Decide returns after the dialog has ended.
  const int16_t d = Decide("hosue",
                           win::DialogScript()
                               .Look([&](HWND dlg) {
                                 for (const win::ControlSeen& c : win::ReadDialog(dlg).controls)
                                   if (c.id == 103) listed = c.items;
                               })
                               .Choose(103, "house")
                               .Click(112),
                           &corrected);
  EXPECT_EQ(d, dusmora::kSpellChange);
  EXPECT_EQ(corrected, "house");
  EXPECT_NE(std::find(listed.begin(), listed.end(), "house"), listed.end());
}

TEST_F(Speller, EachButtonGivesItsDecision) {
  OpenFor("ENG");
  struct Case {
    const char* name;
    win::DialogScript script;
    int16_t decision;
    const char* word;
  };
  // The same button 112 that gives kSpellChange for a listed word gives kSpellChangeCheck for
  // typed text, even when the field was emptied. The other rows leave the word as it was.
  const Case cases[] = {
      {"ignore", win::DialogScript().Click(110), dusmora::kSpellLeave, "wrdo"},
      {"typed", win::DialogScript().Fill(102, "wordo").Click(112), dusmora::kSpellChangeCheck, "wordo"},
      {"emptied", win::DialogScript().Fill(102, "").Click(112), dusmora::kSpellChangeCheck, ""},
      {"end", win::DialogScript().Click(IDCANCEL), dusmora::kSpellEnd, "wrdo"},
      {"escape", win::DialogScript().Key(VK_ESCAPE), dusmora::kSpellEnd, "wrdo"},
  };
  for (const Case& c : cases) {
    std::string corrected;
    // "wrdo" can serve each row because none of these decisions remembers it; Decide expects a new
    // finding each time.
    EXPECT_EQ(Decide("wrdo", c.script, &corrected), c.decision) << c.name;
    EXPECT_EQ(corrected, c.word) << c.name;
  }
}

TEST_F(Speller, IgnoreAllAndChangeAllLastUntilClose) {
  OpenFor("ENG");
  EXPECT_EQ(Decide("qwzx", win::DialogScript().Click(111)), dusmora::kSpellIgnoreAll);
  EXPECT_EQ(Check("qwzx"), 0);
  std::string corrected;
  EXPECT_EQ(Decide("hosue", win::DialogScript().Choose(103, "house").Click(113), &corrected),
            dusmora::kSpellChangeAll);
  EXPECT_EQ(corrected, "house");
  // The next occurrence is changed without asking.
  SpellWord again("hosue");
  // A word on the change-all list is still reported by CheckWord. It is Correct that applies the
  // stored replacement, here with no script queued, so an opened dialog would have no answer.
  EXPECT_NE(GetSpeller().CheckWord(&again, 1), 0);
  EXPECT_EQ(GetSpeller().Correct(&again), dusmora::kSpellChangeAll);
  EXPECT_STREQ(again.GetStr(), "house");
  EXPECT_EQ(win::PendingDialogScripts(), 0u);
  GetSpeller().Close();
  OpenFor("ENG");
  // Close drops the ignore list, so the word accepted above is a finding again.
  EXPECT_NE(Check("qwzx"), 0);
}

TEST_F(Speller, AddedWordsGoIntoTheProfilesListAndComeBackAtTheNextOpen) {
  OpenFor("DEU");
  EXPECT_EQ(Decide("Corvanetext", win::DialogScript().Click(114)), dusmora::kSpellIgnoreAll);
  // The word is checked with its full stop but stored without it, as the file contents below show.
  EXPECT_EQ(Decide("Gr\xFC\xDFwort.", win::DialogScript().Click(114)), dusmora::kSpellIgnoreAll);
  EXPECT_EQ(Check("Corvanetext"), 0);
  GetSpeller().Close();
  // The file name carries the profile and the dictionary's name, so "std" with DEU gives
  // userdict.std.de_DE. The words stand in it in the order they were added, in code page bytes.
  EXPECT_EQ(outsidetest::ReadAll(dir + "userdict.std.de_DE"), "Corvanetext\nGr\xFC\xDFwort\n");
  OpenFor("DEU");
  EXPECT_EQ(Check("Corvanetext"), 0);
  EXPECT_EQ(Check("Gr\xFC\xDFwort"), 0) << "the umlaut word went to the dictionary's encoding";
  GetSpeller().Close();
  GetSpeller().SetLanguage("DEU");
  ASSERT_NE(GetSpeller().Open("other"), 0);
  EXPECT_NE(Check("Corvanetext"), 0) << "each profile has its own list";
}

TEST(UserWords, OnlyWholeWordLinesAreRead) {
  // Lines that are empty, hold a blank or a tab, or have 101 characters are dropped. A CR before
  // the line end is removed, and the last word needs no line end.
  EXPECT_EQ(dusmora::ParseUserWords("eins\r\nzwei\n\n two words\ntab\there\n" + std::string(101, 'x') + "\nletzt"),
            (std::vector<std::string>{"eins", "zwei", "letzt"}));
  EXPECT_TRUE(dusmora::ParseUserWords("").empty());
  // The explicit length 5 keeps the NUL inside the string; the line "a\0b" is refused and "c"
  // stays.
  EXPECT_EQ(dusmora::ParseUserWords(std::string("a\0b\nc", 5)), (std::vector<std::string>{"c"}));
}

TEST_F(Speller, ARepeatedWordIsAFindingOverBothWords) {
  OpenFor("ENG");
  EXPECT_EQ(Check("The", 0), 0);
  // The speller remembers the word checked before and compares without regard to case, so "the"
  // after "The" is a finding. The calls in this test therefore depend on their order.
  EXPECT_EQ(Check("the", 0), dusmora::kSpellRepeated);
  SpellWord word("the");
  win::ScriptNextDialog(win::DialogScript().Click(112));
  // This word object was never passed to CheckWord: Correct works on the finding the speller still
  // holds from the last check.
  EXPECT_EQ(GetSpeller().Correct(&word), dusmora::kSpellChange);
  EXPECT_STREQ(word.GetStr(), "The") << "the range of both words becomes the first";
  // Not across a replacement or a sentence end.
  EXPECT_EQ(Check("house", 0), 0);
  EXPECT_EQ(Check("house", 1), 0);
  EXPECT_EQ(Check("end.", 0), 0);
  EXPECT_EQ(Check("End", 0), 0);
}

}  // namespace
