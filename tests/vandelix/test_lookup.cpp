// Lookups and the answers built from them: exact or with an ending, in
// rank and entry order, cleaned of what the editor would misread, and cut
// behind a whole string when the block is too small.
#include <gtest/gtest.h>

#include "vandelix/answer.h"
#include "vandelix_fixture.h"

namespace {

using namespace vt;
using namespace std::string_literals;

std::string Answer(ct_Dictionaries& d, const char* word, std::size_t capacity = kTextBlockBytes) {
  return BuildLookupAnswer(d.Lookup(word), capacity).bytes;
}

TEST(Lookup, FindsTheTermExactlyOrWithAnEnding) {
  ct_Dictionaries d;
  Fill(d, {{"device", "Gerät"}, {"power cable", "Netzkabel"}, {"on", "Ein"}, {"devices", "Geräte"}});
  const struct {
    const char* word;
    std::string answer;
  } cases[] = {
      {"device", "Gerät\0\0"s},
      {"  DEVICE \n", "Gerät\0\0"s},
      // An exact entry wins over one reached by taking an ending off.
      {"devices", "Geräte\0\0"s},
      {"\x1C" "dev\x1C" "ice", "Gerät\0\0"s},
      {"deviceful", "Gerät\0\0"s},
      {"devicesxyz", "Geräte\0\0"s},
      {"Power   Cables", "Netzkabel\0\0"s},
      // A term of two characters takes no ending.
      {"ons", "\0"s},
      {"", "\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Answer(d, c.word), c.answer);
  }
}

TEST(Lookup, TranslationsComeByRankThenEntry) {
  ct_Dictionaries d;
  Fill(d, {{"cable", "Kabel"}, {"cable", "Leitung"}});
  ct_TermBase& b = *d.First();
  const int64_t id = b.FindEntry("cable");
  ASSERT_TRUE(b.AddTarget(id, "Strippe", "umgangssprachlich", "Elektrik"));
  EXPECT_EQ(Answer(d, "cable"), "Kabel\0Strippe\x12" "Elektrik\x11umgangssprachlich\0Leitung\0\0"s);
}

TEST(Answer, TextsAreCleanedOfWhatTheEditorWouldMisread) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Netzkabel", "Netzkabel"},
      {"Netz\nkabel\r", "Netz kabel "},
      {"Kabel [A] grau", "Kabel  grau"},
      {"Kabel [a] [AB] [1]", "Kabel [a] [AB] "},
      // Taking out one hit letter must not leave another behind.
      {"[[A]B]", ""},
      {"Kabel\x12info\x11note", "Kabelinfonote"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanForAnswer(c.in), c.out) << c.in;
  // A translation that cleans to nothing still counts as one string.
  EXPECT_EQ(BuildLookupAnswer({{1, "[X]", "", "", 0}, {2, "Kabel", "", "", 0}}, 100).bytes,
            " \0Kabel\0\0"s);
}

TEST(Answer, ALongAnswerIsCutBehindAWholeString) {
  std::vector<ct_Translation> many;
  for (int i = 0; i < 400; ++i) many.push_back({i + 1, "Uebersetzung Nummer " + std::to_string(1000 + i), "", "", 0});
  // Each string is 25 bytes with its NUL.
  for (std::size_t capacity : {4092u, 64u, 51u, 50u, 26u, 25u, 1u}) {
    SCOPED_TRACE(capacity);
    const ct_Answer a = BuildLookupAnswer(many, capacity);
    EXPECT_LE(a.bytes.size(), capacity);
    const std::size_t whole = (capacity - 1) / 25;
    EXPECT_EQ(a.strings, whole);
    EXPECT_EQ(a.left, many.size() - whole);
    EXPECT_TRUE(a.Cut());
    EXPECT_EQ(a.bytes.size(), whole * 25 + 1);
    EXPECT_EQ(a.bytes.back(), '\0');
    if (whole > 0) {
      EXPECT_EQ(a.bytes.substr((whole - 1) * 25, 25), "Uebersetzung Nummer " + std::to_string(999 + whole) + '\0');
    }
  }
  const ct_Answer fits = BuildLookupAnswer({many.begin(), many.begin() + 3}, 4092);
  EXPECT_FALSE(fits.Cut());
  EXPECT_EQ(fits.strings, 3u);
}

TEST(BlockText, ReadsStayInsideTheBlock) {
  const std::string bytes("ab\0cd", 5);
  const std::span<const uint8_t> block(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::size_t next = 0;
  EXPECT_EQ(ReadBlockString(block, 0, next), "ab");
  EXPECT_EQ(next, 3u);
  // No NUL before the block's end: the end ends the string.
  EXPECT_EQ(ReadBlockString(block, 3, next), "cd");
  EXPECT_EQ(next, 6u);
  EXPECT_EQ(ReadBlockString(block, 6, next), "");
}

TEST(BlockText, NewEntriesAreReadByTheirModeByte) {
  const struct {
    std::string bytes;
    int count;
    const char* source;
    const char* target;
    const char* reference;
  } cases[] = {
      {"\x02" "device\0Gerät\0MANUAL.17\0\0"s, 3, "device", "Gerät", "MANUAL.17"},
      // Rapid Entry may leave the target empty: the mode byte still says three.
      {"\x02" "device\0\0MANUAL.3\0\0"s, 3, "device", "", "MANUAL.3"},
      {"\x01" "device\0Gerät\0\0"s, 2, "device", "Gerät", ""},
      {"device\0\0"s, 1, "device", "", ""},
      // Cut off by the block's end.
      {"\x02" "dev"s, 3, "dev", "", ""},
  };
  for (const auto& c : cases) {
    const std::span<const uint8_t> block(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    const ct_NewEntryText e = ParseNewEntry(block);
    EXPECT_EQ(e.count, c.count);
    EXPECT_EQ(e.source, c.source);
    EXPECT_EQ(e.target, c.target);
    EXPECT_EQ(e.reference, c.reference);
  }
}

TEST(BlockText, ImportLinesGiveTheTermBetweenTheSecondSemicolonAndTheTrailingRun) {
  const struct {
    const char* line;
    bool ok;
    long index;
    const char* lang;
    const char* term;
  } cases[] = {
      {"0;[];;;;;;;;", true, 0, "", ""},
      {"12;[DEU];Netzkabel;;;;;;;;;;;;;;;;", true, 12, "DEU", "Netzkabel"},
      {"3;[DEU];Ein;Aus;;;;;;;;", true, 3, "DEU", "Ein;Aus"},
      {"3;[DEU];Netzkabel", true, 3, "DEU", "Netzkabel"},
      {"x;[DEU];Netzkabel;;", false, -1, "", ""},
      {";[DEU];Netzkabel;;", false, -1, "", ""},
      {"3;DEU;Netzkabel;;", false, -1, "", ""},
      {"3;[DEU]", false, -1, "", ""},
      {"", false, -1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ct_ImportLine l = ParseImportLine(c.line);
    EXPECT_EQ(l.ok, c.ok);
    EXPECT_EQ(l.index, c.index);
    EXPECT_EQ(l.lang, c.lang);
    EXPECT_EQ(l.term, c.term);
  }
}

}  // namespace
