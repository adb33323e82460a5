/*
 * Checks the searchable store of translation units: the order of equal matches, removing and
 * adding files again, empty input, and whether the index finds what a full scan finds. AddUnit
 * registers a file and adds one unit with keys computed from its source text; the tests then query
 * by text and compare unit numbers. Corpus makes random but repeatable segments and edited copies
 * of them, which the last test sends through both Search and BruteForce. Its draws come from one
 * generator, so adding or moving a call changes the data that follows.
 */
#include "platform/vesk/memory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using vesk::Hit;
using vesk::Memory;
using vesk::SearchOptions;

uint32_t AddUnit(Memory& m, const std::string& file, uint16_t seg, const std::string& source, uint16_t state,
                 int64_t mtime) {
  // A name that is already known keeps its index, so several units can be added to one file by
  // calling this again.
  const uint32_t f = m.AddFile({file, file});
  vesk::Unit unit;
  unit.s_Source = source;
  unit.s_Target = "t:" + source;
  unit.u_File = f;
  unit.u_Seg = seg;
  unit.u_State = state;
  unit.i_Mtime = mtime;
  return m.Add(unit, vesk::KeysOf(source, 0));
}

TEST(Memory, EqualMatchesRankByStateThenAgeThenLength) {
  Memory m;
  const uint32_t plain = AddUnit(m, "/p/a.ENU", 1, "Open the valve.", 1, 500);
  const uint32_t translated = AddUnit(m, "/p/b.ENU", 1, "Open the valve.", 8, 100);
  const uint32_t checkedOld = AddUnit(m, "/p/c.ENU", 1, "Open the valve.", 16, 100);
  const uint32_t checkedNew = AddUnit(m, "/p/d.ENU", 1, "Open the valve.", 16, 200);
  // The extra blanks don't lower the match of 100, but they make the text longer. It therefore
  // ranks behind laterSeg, which has the same state and time and was added after it.
  const uint32_t longer = AddUnit(m, "/p/e.ENU", 1, "Open  the  valve.", 16, 200);
  const uint32_t laterSeg = AddUnit(m, "/p/d.ENU", 2, "Open the valve.", 16, 200);
  // Checked and newest of all, yet absent from the expected order: state and age rank matches but
  // don't turn an unrelated text into one.
  AddUnit(m, "/p/f.ENU", 1, "Check the oil level weekly.", 16, 900);
  const std::vector<Hit> hits = m.Search("Open the valve.", 0, SearchOptions{});
  std::vector<uint32_t> order;
  for (const Hit& h : hits) order.push_back(h.u_Unit);
  EXPECT_EQ(order, (std::vector<uint32_t>{checkedNew, laterSeg, longer, checkedOld, translated, plain}));
  for (const Hit& h : hits) EXPECT_EQ(h.i_Match, 100);
}

TEST(Memory, RemovedAndStoredFiles) {
  Memory m;
  AddUnit(m, "/p/a.ENU", 1, "Open the valve.", 8, 0);
  const uint32_t kept = AddUnit(m, "/p/b.ENU", 1, "Open the valve.", 8, 0);
  m.RemoveFile("/p/a.ENU");
  EXPECT_EQ(m.DeadCount(), 1u);
  // File index 0 is a.ENU, the first file added. Its removed unit still counts as dead but can't
  // be looked up any more.
  EXPECT_EQ(m.Find(0, 1), -1);
  // Both ways of searching have to leave out dead units, or the comparison in the last test would
  // lose its meaning.
  for (const auto& hits : {m.Search("Open the valve.", 0, SearchOptions{}), m.BruteForce("Open the valve.", 0, SearchOptions{})}) {
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].u_Unit, kept);
  }
  m.MarkStored("/p/b.ENU");
  EXPECT_TRUE(m.GetUnit(kept).b_Stored);
  const uint32_t again = AddUnit(m, "/p/a.ENU", 1, "Open the valve!", 8, 0);
  EXPECT_EQ(m.GetUnit(again).u_File, 0u);  // the file keeps its index
  // The lookup by file and segment must now lead to the new unit, not to the dead one that had the
  // same place.
  EXPECT_EQ(m.Find(0, 1), static_cast<int64_t>(again));
}

TEST(Memory, EmptyQueryAndEmptyMemory) {
  Memory m;
  EXPECT_TRUE(m.Search("anything", 0, SearchOptions{}).empty());
  AddUnit(m, "/p/a.ENU", 1, "Text", 8, 0);
  EXPECT_TRUE(m.Search("", 0, SearchOptions{}).empty());
}

// Segments of a small vocabulary, so that many share words, with numbers,
// tags and punctuation among them.
class Corpus {
 public:
  explicit Corpus(uint32_t seed) : o_Rng(seed) {}
  std::string Token() {
    // One token in twenty each is a number, a tag or a punctuation mark; the other seventeen are
    // words.
    const int kind = Pick(20);
    if (kind == 0) return std::to_string(Pick(30));
    if (kind == 1) return Pick(2) ? "\x10<b>\x11" : "\x10</b>\x11";
    if (kind == 2) return Pick(2) ? "," : ".";
    static const char* words[] = {"pump", "valve", "filter", "open", "close", "the", "a", "of", "to", "check",
                                  "water", "oil", "level", "press", "button", "start", "stop", "weekly", "daily",
                                  "clean", "replace", "seal", "motor", "cover", "screw", "tighten", "loosen",
                                  "Pump", "Valve", "THE"};
    // Skewed: the first words come up far more often.
    const std::size_t n = sizeof words / sizeof *words;
    // The product of two draws leans towards low indexes. With 30 words, draws of 10 and 12 give
    // 120 / 30 = 4, which is "close".
    const std::size_t i = std::min<std::size_t>(n - 1, static_cast<std::size_t>(Pick(n) * Pick(n) / n));
    return words[i];
  }
  std::string Segment() {
    std::string s;
    const int n = 2 + Pick(12);
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + Token();
    return s;
  }
  // A stored segment with a few tokens changed, dropped or added.
  std::string Variant(const std::string& base) {
    std::vector<std::string> words;
    std::size_t from = 0;
    // The last word ends at base.size(), which moves from one past it and ends the loop. An empty
    // base gives one empty word.
    while (from <= base.size()) {
      std::size_t to = base.find(' ', from);
      if (to == std::string::npos) to = base.size();
      words.push_back(base.substr(from, to - from));
      from = to + 1;
    }
    // Zero edits are possible, so some variants equal a stored segment. The loop stops once all
    // words are erased, because Pick needs at least one choice.
    const int edits = Pick(4);
    for (int e = 0; e < edits && !words.empty(); ++e) {
      const std::size_t at = static_cast<std::size_t>(Pick(static_cast<int>(words.size())));
      const int op = Pick(3);
      if (op == 0) words[at] = Token();
      if (op == 1) words.erase(words.begin() + static_cast<std::ptrdiff_t>(at));
      if (op == 2) words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), Token());
    }
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
  }
  // Returns 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest value.
  int Pick(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(o_Rng)); }

 private:
  std::mt19937 o_Rng;
};

TEST(Memory, IndexRanksAsScoringEverySegment) {
  Corpus corpus(17);
  Memory m;
  std::vector<std::string> stored;
  for (int i = 0; i < 1000; ++i) {
    stored.push_back(corpus.Segment());
    // Segment numbers don't repeat, while the two states and five possible times produce many ties
    // for the ranking to settle.
    AddUnit(m, "/p/doc" + std::to_string(i % 37) + ".ENU", static_cast<uint16_t>(i + 1), stored.back(),
            static_cast<uint16_t>(corpus.Pick(3) == 0 ? 16 : 8), corpus.Pick(5));
  }
  struct Setting {
    std::size_t limit;
    int16_t threshold;
  } settings[] = {{5, 50}, {5, 0}, {50, 30}};
  for (const Setting& s : settings) {
    SearchOptions options;
    options.u_Limit = s.limit;
    options.i_Threshold = s.threshold;
    uint64_t scored = 0;
    for (int q = 0; q < 200; ++q) {
      // Even queries are edited copies of stored segments and so have close matches; odd ones are
      // fresh random text.
      const std::string query = q % 2 ? corpus.Segment() : corpus.Variant(stored[corpus.Pick(stored.size())]);
      const std::vector<Hit> fast = m.Search(query, 0, options);
      scored += m.LastScored();
      const std::vector<Hit> slow = m.BruteForce(query, 0, options);
      // Must stop the test on a difference, because the loop below indexes both lists by the size
      // of the first.
      ASSERT_EQ(fast.size(), slow.size()) << query;
      for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].u_Unit, slow[i].u_Unit) << query << " #" << i;
        EXPECT_EQ(fast[i].i_Match, slow[i].i_Match) << query << " #" << i;
      }
    }
    // The point of the index: most segments are never scored.
    if (s.threshold > 0) {
      // 200 queries over 1000 segments make 200000 possible scorings; fewer than 100000 may take
      // place. A threshold of 0 is left out, as it rules out no segment by its match.
      EXPECT_LT(scored, 200u * 1000u / 2) << s.limit;
    }
  }
}

}  // namespace
