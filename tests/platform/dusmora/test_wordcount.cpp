// Word count: the sixteen counters by state class, with and without tags,
// the scripts that count otherwise, the totals and the log.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <filesystem>
#include <string>
#include <vector>

#include "dusmora_test_support.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/wordcount.h"

using namespace dusmora;

namespace {

// A segment as the rows give it: characters and their attributes, written
// with 'm' for a marker character, 't' for a tag character, '.' for text.
struct Segment {
  std::string chars;
  std::string attrs;
  // Passed to AddSegment as it stands. The last row shows that bits above 0x1FFF do not affect the
  // class: 0x2000 | 8 counts just as 8 does.
  uint16_t state;
};

// One attribute byte per pattern character, in the same order: "mt." gives 1, 2, 0. Any letter
// other than 'm' and 't' is plain text.
std::vector<uint8_t> Attributes(const std::string& pattern) {
  std::vector<uint8_t> out;
  for (char c : pattern) out.push_back(c == 'm' ? 1 : c == 't' ? 2 : 0);
  return out;
}

// AddSegment gets no length, only the NUL-terminated characters, so the attribute bytes must match
// them one for one. A mismatch ends this helper alone: the segment is not added and the calling
// test goes on.
void Add(ct_WordCount& count, const Segment& s) {
  ASSERT_EQ(s.chars.size(), s.attrs.size()) << s.chars;
  const std::vector<uint8_t> attrs = Attributes(s.attrs);
  count.AddSegment(attrs.data(), s.chars.c_str(), s.state);
}

}  // namespace

TEST(WordCount, OneSegmentPerStateClass) {
  struct Case {
    const char* what;
    Segment segment;
    // The words with tags stand one counter further on, the same pair without tags six further on.
    int firstCounter;  // where its class counts with tags
    uint32_t charsTags, wordsTags, chars, words;
  };
  // Blanks and marker characters count nowhere: the first row has 13 characters, of which one
  // blank and four markers drop out, leaving 8. In the third row the tags give 3 + 13 + 4 = 20,
  // and without them 3 + 6 + 4 = 13. Some literals are split because a \x escape would take a
  // following hex digit such as 'b' or '1' into itself.
  const Case cases[] = {
      {"translated, plain", {"Two words\xAB" "1+\xBB", "........." "mmmm", 8}, kCharsCompleteTags, 8, 2, 8, 2},
      {"checked counts as complete", {"one", "...", 16}, kCharsCompleteTags, 3, 1, 3, 1},
      {"a tag inside a word splits it without tags",
       {"Ein <b>fettes</b> Wort", "....ttt......tttt.....", 8}, kCharsCompleteTags, 20, 3, 13, 3},
      {"to be checked is partial", {"a b  c", "......", 2}, kCharsPartialTags, 3, 3, 3, 3},
      {"partly is partial", {"ab\tcd\nef", "........", 4}, kCharsPartialTags, 6, 3, 6, 3},
      {"untranslated", {"x", ".", 1}, kCharsNotTags, 1, 1, 1, 1},
      {"no marker is not translated", {"x y", "...", 31}, kCharsNotTags, 2, 2, 2, 2},
      {"only a tag", {"<br>", "tttt", 1}, kCharsNotTags, 4, 1, 0, 0},
      {"control bytes and the alternate-font prefix are not counted", {"a\x1C" "b\x01", "....", 1}, kCharsNotTags, 2, 1, 2, 1},
      {"state bits above 0x1FFF do not count", {"x", ".", 0x2000 | 8}, kCharsCompleteTags, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // A fresh object for each row, so that no count carries over from the row before.
    ct_WordCount count;
    Add(count, c.segment);
    count.Finish();
    // Checks all twelve class counters, not just the four expected ones, so a segment that also
    // counted in a second class would fail here.
    for (int i = 0; i < 12; ++i) {
      uint32_t expected = 0;
      if (i == c.firstCounter) expected = c.charsTags;
      if (i == c.firstCounter + 1) expected = c.wordsTags;
      if (i == c.firstCounter + 6) expected = c.chars;
      if (i == c.firstCounter + 7) expected = c.words;
      EXPECT_EQ(count.au_Counts[i], expected) << c.what << ", counter " << i;
    }
    // With a single segment the totals must equal its class.
    EXPECT_EQ(count.au_Counts[kCharsTotalTags], c.charsTags) << c.what;
    EXPECT_EQ(count.au_Counts[kWordsTotalTags], c.wordsTags) << c.what;
    EXPECT_EQ(count.au_Counts[kCharsTotal], c.chars) << c.what;
    EXPECT_EQ(count.au_Counts[kWordsTotal], c.words) << c.what;
  }
}

TEST(WordCount, TotalsSumTheClassesAndTheLayoutIsAsRead) {
  ct_WordCount count;
  Add(count, {"Das ist gut.", "............", 8});
  Add(count, {"Halb fertig", "...........", 2});
  Add(count, {"Noch <i>offen</i>", ".....ttt.....tttt", 1});
  count.Finish();
  EXPECT_EQ(count.GetSegments(), 3u);
  // "Das ist gut." gives 3 + 3 + 4, "Halb fertig" 4 + 6 and "Noch offen" 4 + 5. The two tags add 3
  // + 4 in the sum with tags, hence 16 for the last segment.
  EXPECT_EQ(count.au_Counts[kCharsTotal], 10u + 10u + 9u);
  EXPECT_EQ(count.au_Counts[kWordsTotal], 3u + 2u + 2u);
  EXPECT_EQ(count.au_Counts[kCharsTotalTags], 10u + 10u + 16u);
  // Sixteen 32-bit counters, then the three words, as the dialog reads them.
  static_assert(std::is_standard_layout_v<ct_WordCount>);
  // Sixteen times four bytes is 64, so a counter added or padding put in before the control
  // markers shows up here. The standard layout asserted above is what makes offsetof dependable.
  EXPECT_EQ(offsetof(ct_WordCount, u_ControlMarkers) - offsetof(ct_WordCount, au_Counts), 64u);
}

TEST(WordCount, ScriptsWithoutBlanksAndDoubleByteScripts) {
  ct_WordCount count;
  // Set before the segment is added, since the script decides how its bytes are split.
  count.i_MainScript = 1;  // a double-byte script: every character a word
  Add(count, {"\x93\xfa\x96\x7b abc", "........", 8});
  count.Finish();
  // Two characters of two bytes each and the letters a, b, c make 5. Each double-byte character is
  // a word of its own, while "abc" stays one word, which makes 3.
  EXPECT_EQ(count.au_Counts[kCharsComplete], 5u);
  EXPECT_EQ(count.au_Counts[kWordsComplete], 3u);
  ct_WordCount broken;
  broken.i_MainScript = -1;  // the break script: its word breaking counts
  Add(broken, {"\xA1\xD1\xA2 ab", "......", 8});
  broken.Finish();
  // Here each byte is a character, 3 + 2 without the blank, although the first three bytes form
  // only two words.
  EXPECT_EQ(broken.au_Counts[kCharsComplete], 5u);
  EXPECT_EQ(broken.au_Counts[kWordsComplete], 3u);  // two clusters and a word
}

TEST(WordCount, TheLogNamesEveryCounterInTheInterfaceLanguage) {
  const std::string dir = dusmoratest::MakeTempDir("wordcount");
  ct_WordCount count;
  Add(count, {"Ein Satz.", ".........", 8});
  Add(count, {"<b>Noch</b> nicht", "ttt....tttt......", 1});
  count.Finish();
  // The settings are shared by the whole program, so the language is put back for the tests that
  // follow.
  const int16_t base = GetSettings().i_UiBase;
  GetSettings().i_UiBase = kUiGerman;
  ASSERT_EQ(count.WriteLog((dir + "count.log").c_str(), 0), 1);
  GetSettings().i_UiBase = base;
  const std::string log = dusmoratest::ReadFile(dir + "count.log");
  EXPECT_NE(log.find("Wortz\xE4hlung\r\nSegmente\t2\r\n"), std::string::npos) << log;
  // The columns are characters and words without tags, then the same with tags: 4 + 5 = 9, and 3 +
  // 4 + 4 + 5 = 16. The total line below adds the other segment's 8 to each.
  EXPECT_NE(log.find("Nicht \xFC" "bersetzt\t9\t2\t16\t2\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Vollst\xE4ndig \xFC" "bersetzt\t8\t2\t8\t2\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Gesamt\t17\t4\t24\t4\r\n"), std::string::npos) << log;
  // Catches the error box of the failing write, so the test can check that exactly one was shown.
  dusmora::RecordingFileErrors boxes;
  EXPECT_EQ(count.WriteLog((dir + "no/such/dir/count.log").c_str(), 0), 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].code, 4);
  std::filesystem::remove_all(dir);
}
