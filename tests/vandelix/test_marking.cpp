// Marking the terms of a flat row: longest first, left to right, at word
// boundaries with short endings, case folded, over hidden tags, and never
// touching markers, tags or the row's other flags.
#include <gtest/gtest.h>

#include "vandelix_fixture.h"

namespace {

using namespace vt;

class Marking : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(dicts_, {{"power cable", "Netzkabel"},
                  {"cable", "Kabel"},
                  {"device", "Gerät"},
                  {"on", "Ein"},
                  {"mains cable", "Netzleitung"},
                  {"mains", "Netz"},
                  {"e-mail", "E-Mail"},
                  {"LED", "Leuchtdiode"}});
  }
  ct_Dictionaries dicts_;
};

struct ct_MarkCase {
  const char* text;
  const char* picture;  // '^' gains 4 and 0x80, '=' gains 4, '.' unchanged
};

TEST_F(Marking, TermsAreMarkedAsTheRulesSay) {
  const ct_MarkCase cases[] = {
      // The longest term wins over the shorter one inside it.
      {"Unplug the power cable.", "...........^==========."},
      // Endings of up to three letters; the ending itself is not marked.
      {"Two devices and cables", "....^=====......^====."},
      {"a deviceful day", "..^=====......."},
      {"the devicesxyz", ".............."},
      // A term of two characters only as a whole word.
      {"Press on once", "......^=....."},
      {"ons", "..."},
      // Only at a word start.
      {"subdevice xdevice", "................."},
      // Case folded both ways.
      {"POWER CABLE and Device", "^==========.....^====="},
      {"the led is on", "....^==....^="},
      // Blanks inside the text collapse to the term's one blank.
      {"power \t cable", "^============"},
      // A term with punctuation inside, with an ending.
      {"Send an e-mails.", "........^=====.."},
      // Left to right, no overlap.
      {"mains cable cable", "^==========.^===="},
      // Markers stay as they are; the term between them is found.
      {"\xAB" "1\xBB device \xAB" "2\xBB", "....^=====...."},
      // A hidden tag inside a term is covered, one before it is not.
      {"the <b>power</b> cable", ".......^=============="},
      {"no term here", "............"},
      // The prefix byte before a character is no part of the word.
      {"the \x1C" "device", ".....^====="},
  };
  for (const ct_MarkCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    ASSERT_EQ(text.size(), std::strlen(c.picture));
    std::vector<uint8_t> row = FlatRow(text);
    const ct_MarkResult r = dicts_.MarkFlatRow(row.data(), row.size());
    ASSERT_EQ(r.check, engine::FlatCheck::kOk);
    std::vector<uint8_t> expected = EditorAttrs(text);
    int runs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (c.picture[i] == '^') ++runs, expected[i] |= engine::kAttrHit | engine::kAttrFirst;
      if (c.picture[i] == '=') expected[i] |= engine::kAttrHit;
    }
    EXPECT_EQ(HitPicture(RowAttrs(row)), HitPicture(expected));
    EXPECT_EQ(RowAttrs(row), expected);
    EXPECT_EQ(r.terms, runs);
    // The characters never change.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row.data()) + 6, text.size()), text);
  }
}

TEST_F(Marking, FlagsGainSearchedAndHitsAndKeepTheRest) {
  struct {
    const char* text;
    uint16_t before;
    uint16_t after;
  } cases[] = {
      {"the device", 0x2008, 0xE008},
      {"the device", 0x0010, 0xC010},
      {"nothing", 0x2004, 0xA004},
      // Hits from an earlier search of a text that changed are taken back.
      {"nothing", 0x4001, 0x8001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<uint8_t> row = FlatRow(c.text, EditorAttrs(c.text), c.before);
    dicts_.MarkFlatRow(row.data(), row.size());
    EXPECT_EQ(engine::GetFlatU16(row.data()), c.after);
  }
}

TEST_F(Marking, OldTermRunsGoButOtherRunStartsStay) {
  const std::string text = "old [device]";
  std::vector<uint8_t> attrs(text.size(), 0);
  // An old term run on "old", a delimited run over "[device]".
  attrs[0] = engine::kAttrHit | engine::kAttrFirst;
  attrs[1] = attrs[2] = engine::kAttrHit;
  attrs[4] = engine::kAttrRun | engine::kAttrFirst;
  for (std::size_t i = 5; i < text.size(); ++i) attrs[i] = engine::kAttrRun;
  std::vector<uint8_t> row = FlatRow(text, attrs);
  ASSERT_EQ(dicts_.MarkFlatRow(row.data(), row.size()).terms, 1);
  std::vector<uint8_t> expected = attrs;
  expected[0] = expected[1] = expected[2] = 0;
  expected[5] |= engine::kAttrHit | engine::kAttrFirst;
  for (std::size_t i = 6; i <= 10; ++i) expected[i] |= engine::kAttrHit;
  EXPECT_EQ(RowAttrs(row), expected);
}

TEST_F(Marking, ARowThatDoesNotCheckOutIsLeftAlone) {
  std::vector<uint8_t> good = FlatRow("the device");
  struct {
    const char* what;
    std::vector<uint8_t> row;
    std::size_t blockBytes;
    engine::FlatCheck check;
  } cases[] = {
      {"block shorter than the header", good, 4, engine::FlatCheck::kShortBlock},
      {"block shorter than the capacity", good, good.size() - 1, engine::FlatCheck::kShortBlock},
      {"capacity not the length's", good, good.size(), engine::FlatCheck::kBadCapacity},
      {"length above the limit", good, good.size(), engine::FlatCheck::kTooLong},
      {"NUL among the characters", good, good.size(), engine::FlatCheck::kTextNul},
  };
  engine::PutFlatU16(cases[2].row.data() + 2, 0x40);
  engine::PutFlatU16(cases[3].row.data() + 4, 40000);
  cases[4].row[8] = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> before = c.row;
    EXPECT_EQ(dicts_.MarkFlatRow(c.row.data(), c.blockBytes).check, c.check);
    EXPECT_EQ(c.row, before);
  }
}

TEST_F(Marking, TermsOfEveryDictionaryAreFound) {
  std::string error;
  ASSERT_TRUE(dicts_.Add(":memory:", true, error)) << error;
  ct_TermBase& second = *dicts_.At(1);
  const int64_t id = second.AddEntry("screen", {}, true);
  ASSERT_TRUE(second.AddTarget(id, "Bildschirm"));
  const std::vector<ct_TermMatch> found = dicts_.FindTerms("the device screen");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].norm, "device");
  EXPECT_EQ(found[1].norm, "screen");
  ASSERT_EQ(dicts_.Lookup("Screens").size(), 1u);
  EXPECT_EQ(dicts_.Lookup("Screens")[0].text, "Bildschirm");
}

}  // namespace
