/*
 * Runs ct_VeskNet against real files in a scratch directory: German sources in .DEU files and
 * their translations in .ENU files of the same base name. Load brings the pairs into the network,
 * BeginSearch returns the number of hits for a query, NextHit hands them out best first, and
 * GetTarget fetches the translation by the key and segment of a hit. The fixture writes a manual
 * pair of five segments and sets the pair directory, but leaves Load to the tests, so that they
 * can add files or tag patterns first. NextHit still depends on the target file, so files deleted
 * after BeginSearch affect the results.
 */
#include "platform/vesk/vesknet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vesk_helpers.h"

#include <unistd.h>

namespace {

using vesktest::ScratchDir;
using vesktest::Seg;
using vesktest::TextFile;
using vesktest::WriteFile;

// One answer of NextHit. key and seg together identify the hit for GetTarget, so a test can fetch
// the translation after the hits are drained.
struct Found {
  int16_t status = 0;
  std::string source;
  std::string file;
  int16_t key = 0;
  int16_t seg = 0;
  int16_t match = 0;
};

// The closing kNoMoreHits record is kept as the last element, so the result is one longer than the
// number of hits and is never empty with the default limit. That makes back() and [0] usable even
// when nothing was found. The limit ends the loop should the closing status fail to come.
std::vector<Found> Drain(ct_VeskNet& net, std::size_t most = 100) {
  std::vector<Found> out;
  for (std::size_t i = 0; i < most; ++i) {
    Found f;
    ct_VeskNet::Text source;
    ct_FileName file;
    f.status = net.NextHit(&source, &file, &f.key, &f.seg, &f.match);
    f.source = source.GetStr();
    f.file = file.GetStr();
    out.push_back(f);
    if (f.status == ct_VeskNet::kNoMoreHits) break;
  }
  return out;
}

class VeskNet : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "manual.DEU", TextFile({{"Die Pumpe ist aus."},
                                            {"Seite 12 von 40"},
                                            {"Dr\xFC" "cken Sie \x9B<b>\x8BStart\x9B</b>\x8B."},
                                            {"Der Filter muss jede Woche gereinigt werden."},
                                            {"Die Pumpe ist aus."}}));
    // Targets belong to the sources by position. Segments 1 and 5 have the same source but
    // different targets and marks: '*' gives the checked state, 16, and '+' the translated one,
    // which ranks below it. Segment 4 has no mark and can still be found.
    WriteFile(dir / "manual.ENU", TextFile({{"The pump is off.", '*'},
                                            {"Page 12 of 40", '+'},
                                            {"Press \x10<b>\x11Start\x10</b>\x11.", '+'},
                                            {"The filter must be cleaned every week."},
                                            {"The pump is switched off.", '+'}}));
    net.SetPairDirectory(dir.Path());
  }
  // Each call uses the same network file in the scratch directory, so a second Load in a test
  // meets what the first one left there.
  void Load() { net.Load((dir / "net.db").c_str(), "DEU", "ENU"); }

  ScratchDir dir;
  ct_VeskNet net;
};

TEST_F(VeskNet, NotLoadedFindsNothing) {
  EXPECT_EQ(net.BeginSearch("Die Pumpe ist aus.", nullptr), 0);
  EXPECT_EQ(Drain(net).back().status, ct_VeskNet::kNoMoreHits);
  // An empty path and a path in a missing directory both end in state 1, in which searches find
  // nothing.
  net.Load("", "DEU", "ENU");
  EXPECT_EQ(net.i_State, 1);
  EXPECT_EQ(net.BeginSearch("Die Pumpe ist aus.", nullptr), 0);
  net.Load((dir / "missing/net.db").c_str(), "DEU", "ENU");
  EXPECT_EQ(net.i_State, 1);
  // A file that is no network is refused and left as it was.
  WriteFile(dir / "notes.db", "These are notes, not a network.");
  net.Load((dir / "notes.db").c_str(), "DEU", "ENU");
  EXPECT_EQ(net.i_State, 1);
  EXPECT_EQ(net.BeginSearch("Die Pumpe ist aus.", nullptr), 0);
  std::ifstream in(dir / "notes.db");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "These are notes, not a network.");
}

TEST_F(VeskNet, LoadsThePairsOfTheDirectory) {
  Load();
  EXPECT_EQ(net.i_State, ct_VeskNet::kLoaded);
  // Load raises this flag and Attach clears it, even when given a null pointer.
  EXPECT_EQ(net.i_Reattach, 1);
  net.Attach(nullptr);
  EXPECT_EQ(net.i_Reattach, 0);
  ASSERT_EQ(net.BeginSearch("Die Pumpe ist aus.", nullptr), 2);
  const std::vector<Found> hits = Drain(net);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].status, ct_VeskNet::kFileHit);
  EXPECT_EQ(hits[0].source, "Die Pumpe ist aus.");
  // A hit names the target file of the pair, although the query was matched against the source
  // file.
  EXPECT_EQ(hits[0].file, dir / "manual.ENU");
  EXPECT_EQ(hits[0].seg, 1);
  EXPECT_EQ(hits[0].match, 100);
  EXPECT_EQ(hits[1].seg, 5);  // checked before translated
  EXPECT_EQ(hits[2].status, ct_VeskNet::kNoMoreHits);
  EXPECT_EQ(Drain(net).back().status, ct_VeskNet::kNoMoreHits);  // and stays so

  ct_VeskNet::Text target;
  // GetTarget takes the key and segment through non-const pointers, so copies are needed. Its
  // result is the state of the unit, here 16 for checked.
  int16_t key = hits[0].key, seg = hits[0].seg;
  EXPECT_EQ(net.GetTarget(&target, &key, &seg), 16);
  EXPECT_STREQ(target.GetStr(), "The pump is off.");
}

TEST_F(VeskNet, RanksByMatchValue) {
  Load();
  // The base name decides what counts as the same document: manual.VSK goes with the manual pair,
  // other.VSK doesn't. Identical bytes in the same document score 101 instead of 100; a text that
  // is equal only after folding case and blanks stays at 100.
  const ct_FileName sameDoc((dir / "manual.VSK").c_str(), kFnOptional, kFnOptional, kFnOptional, kFnOptional);
  const ct_FileName otherDoc((dir / "other.VSK").c_str(), kFnOptional, kFnOptional, kFnOptional, kFnOptional);
  struct Case {
    const char* name;
    const char* query;
    const ct_FileName* doc;
    int16_t seg;    // of the best hit, 0 when nothing is found
    int16_t match;
  } cases[] = {
      {"same bytes, same document", "Die Pumpe ist aus.", &sameDoc, 1, 101},
      {"same bytes, other document", "Die Pumpe ist aus.", &otherDoc, 1, 100},
      {"case and blanks folded", "  die Pumpe  IST aus. ", &sameDoc, 1, 100},
      {"a number differs", "Seite 13 von 40", &sameDoc, 2, 91},  // a quarter of 12
      {"a tag pair differs", "Dr\xFC" "cken Sie \x10<i>\x11Start\x10</i>\x11.", &sameDoc, 3, 90},
      {"a word differs", "Der Filter muss jeden Monat gereinigt werden.", &sameDoc, 4, 75},  // two of eight words
      {"unrelated", "Das Wetter ist heute sch\xF6n.", &sameDoc, 0, 0},
  };
  for (const Case& c : cases) {
    const int16_t count = net.BeginSearch(c.query, c.doc);
    const std::vector<Found> hits = Drain(net);
    // Without a hit, hits[0] would be the closing record, so the checks on the best hit don't
    // apply.
    if (c.seg == 0) {
      EXPECT_EQ(count, 0) << c.name;
      continue;
    }
    ASSERT_GE(count, 1) << c.name;
    EXPECT_EQ(hits[0].seg, c.seg) << c.name;
    EXPECT_EQ(hits[0].match, c.match) << c.name;
    // Stops before the closing record, which is not a hit. Equal matches may follow each other,
    // but a better one must not come later.
    for (std::size_t i = 1; i + 1 < hits.size(); ++i) EXPECT_LE(hits[i].match, hits[i - 1].match) << c.name;
  }
}

TEST_F(VeskNet, TheQuerysOwnSegmentIsNeverAHit) {
  Load();
  const ct_FileName doc((dir / "manual.VSK").c_str(), kFnOptional, kFnOptional, kFnOptional, kFnOptional);
  // The third argument is the query's own segment number in the document. Segments 1 and 5 both
  // hold this text, so leaving out 5 leaves one hit; the search below leaves out 1 and gets 5.
  ASSERT_EQ(net.BeginSearch("Die Pumpe ist aus.", &doc, 5), 1);
  std::vector<Found> hits = Drain(net);
  EXPECT_EQ(hits[0].seg, 1);
  EXPECT_EQ(hits[0].match, 101);  // the repetition in the same document
  ASSERT_EQ(net.BeginSearch("Die Pumpe ist aus.", &doc, 1), 1);
  hits = Drain(net);
  EXPECT_EQ(hits[0].seg, 5);
}

TEST_F(VeskNet, SameNeighboursInAnotherDocumentAreTheSameContext) {
  // Segment 2 here has the same text before and after it as segment 2 of the manual, which raises
  // its match to 101. The lone pair has the same sentence without neighbours and gets 100. It
  // ranks second although its target is checked, because the match counts before the state.
  WriteFile(dir / "copy.DEU", TextFile({{"Die Pumpe ist aus."}, {"Seite 12 von 40"},
                                        {"Dr\xFC" "cken Sie \x9B<b>\x8BStart\x9B</b>\x8B."}}));
  WriteFile(dir / "copy.ENU", TextFile({{"Pump off.", '+'}, {"Page 12 of 40", '+'}, {"Press Start.", '+'}}));
  WriteFile(dir / "lone.DEU", TextFile({{"Seite 12 von 40"}}));
  WriteFile(dir / "lone.ENU", TextFile({{"Page 12 of 40", '*'}}));
  Load();
  const ct_FileName doc((dir / "manual.VSK").c_str(), kFnOptional, kFnOptional, kFnOptional, kFnOptional);
  ASSERT_EQ(net.BeginSearch("Seite 12 von 40", &doc, 2), 2);
  const std::vector<Found> hits = Drain(net);
  EXPECT_EQ(hits[0].file, dir / "copy.ENU");
  EXPECT_EQ(hits[0].match, 101);
  EXPECT_EQ(hits[1].file, dir / "lone.ENU");
  EXPECT_EQ(hits[1].match, 100);
}

TEST_F(VeskNet, ReadsPairsInControlModeAndStoresUnits) {
  // The same kind of pair in raw control characters: \x1D opens a segment, \x1E ends its text and
  // \x1F closes the entry. The '*' between the last two in the target gives state 16. Literals are
  // split where the next letter, such as the c of "closes", would be read as part of the hex
  // escape.
  WriteFile(dir / "ctrl.DEU", "\x1D" "Das Ventil \x10<b>\x11schliesst\x1E" "1\x1F");
  WriteFile(dir / "ctrl.ENU", "\x1D" "The valve \x10<b>\x11" "closes\x1E" "1*\x1F");
  Load();
  ASSERT_EQ(net.BeginSearch("Das Ventil \x10<b>\x11schliesst", nullptr), 1);
  Found hit = Drain(net)[0];
  EXPECT_EQ(hit.match, 100);
  ct_VeskNet::Text target;
  EXPECT_EQ(net.GetTarget(&target, &hit.key, &hit.seg), 16);
  EXPECT_STREQ(target.GetStr(), "The valve \x10<b>\x11" "closes");

  // A stored unit belongs to no pair of files, so its hit has an empty file name, and GetTarget
  // returns kStoredUnit instead of the state 8 given here. The blanks around the text don't keep
  // the trimmed query from finding it after another Load.
  ASSERT_TRUE(net.StoreUnit(" Ein neuer Satz. ", "A new sentence.", 8));
  Load();
  ASSERT_EQ(net.BeginSearch("Ein neuer Satz.", nullptr), 1);
  hit = Drain(net)[0];
  EXPECT_EQ(hit.status, ct_VeskNet::kStoredUnit);
  EXPECT_EQ(hit.file, "");
  EXPECT_EQ(net.GetTarget(&target, &hit.key, &hit.seg), ct_VeskNet::kStoredUnit);
  EXPECT_STREQ(target.GetStr(), "A new sentence.");
}

TEST_F(VeskNet, TagPatternsMakeTagsOfPlainText) {
  WriteFile(dir / "html.DEU", TextFile({{"Klicken Sie <a href=x>hier</a> und warten Sie."}}));
  WriteFile(dir / "html.ENU", TextFile({{"Click <a href=x>here</a> and wait.", '+'}}));
  const char* query = "Klicken Sie <a href=y>hier</a> und warten Sie.";
  Load();
  ASSERT_EQ(net.BeginSearch(query, nullptr), 1);
  // 16 of 17 parts unchanged are 94.1 percent, and the fraction is dropped.
  EXPECT_EQ(Drain(net)[0].match, 94);  // a word of 17 replaced
  // With the pattern set, the changed link counts as a tag, which weighs less than a word: 31 of
  // 32 quarters are 96.9 percent, cut to 96. Load runs again before the search so that the new
  // pattern is in force.
  net.SetTagPatterns({"<[!>]*>"}, 1);
  Load();
  ASSERT_EQ(net.BeginSearch(query, nullptr), 1);
  EXPECT_EQ(Drain(net)[0].match, 96);  // a tag replaced: 1 of 32 quarters
}

TEST_F(VeskNet, ChangedPairsAreIndexedAgainAndVanishedOnesKeepTheirUnits) {
  Load();
  EXPECT_EQ(net.LastPairsRead(), 1u);
  Load();
  EXPECT_EQ(net.LastPairsRead(), 0u);  // nothing changed: nothing read
  // The sentence is not in any pair yet, which shows that the hit further down comes from the
  // files written next.
  EXPECT_EQ(net.BeginSearch("Das Ventil schliesst langsam.", nullptr), 0);
  vesktest::Age(dir / "manual.DEU", 100);
  vesktest::Age(dir / "manual.ENU", 100);
  WriteFile(dir / "valves.DEU", TextFile({{"Das Ventil schliesst langsam."}, {"Ein Satz mit \"Anf\xFChrungen\"; DROP TABLE unit; --"}}));
  WriteFile(dir / "valves.ENU", TextFile({{"The valve closes slowly.", '+'}, {"A sentence with 'quotes'.", '+'}}));
  WriteFile(dir / "manual.DEU", TextFile({{"Die Pumpe ist an."}}));
  Load();
  // The new valves pair and the manual pair, whose source file was rewritten, are both read.
  EXPECT_EQ(net.LastPairsRead(), 2u);
  ASSERT_EQ(net.BeginSearch("Das Ventil schliesst langsam.", nullptr), 1);
  EXPECT_EQ(Drain(net)[0].file, dir / "valves.ENU");
  ASSERT_EQ(net.BeginSearch("Die Pumpe ist an.", nullptr), 1);
  EXPECT_EQ(Drain(net)[0].match, 100);
  // Quotes and SQL text in a segment are plain data: they must be found and come back byte for
  // byte, and the searches after this one still need the stored units.
  ASSERT_EQ(net.BeginSearch("Ein Satz mit \"Anf\xFChrungen\"; DROP TABLE unit; --", nullptr), 1);
  Found quoted = Drain(net)[0];
  EXPECT_EQ(quoted.source, "Ein Satz mit \"Anf\xFChrungen\"; DROP TABLE unit; --");

  // A changed translation replaces the old units in memory.
  vesktest::Age(dir / "valves.ENU", 100);
  WriteFile(dir / "valves.ENU", TextFile({{"The valve shuts slowly.", '*'}, {"A sentence with 'quotes'.", '+'}}));
  Load();
  // Rewriting just the target file is enough to have the pair read again, while the unchanged
  // manual pair is left alone.
  EXPECT_EQ(net.LastPairsRead(), 1u);
  ASSERT_EQ(net.BeginSearch("Das Ventil schliesst langsam.", nullptr), 1);
  Found changed = Drain(net)[0];
  ct_VeskNet::Text shut;
  EXPECT_EQ(net.GetTarget(&shut, &changed.key, &changed.seg), 16);
  EXPECT_STREQ(shut.GetStr(), "The valve shuts slowly.");

  // The pair is gone: its units stay, now only in the network.
  ASSERT_EQ(::unlink((dir / "valves.DEU").c_str()), 0);
  Load();
  ASSERT_EQ(net.BeginSearch("Das Ventil schliesst langsam.", nullptr), 1);
  const Found stored = Drain(net)[0];
  EXPECT_EQ(stored.status, ct_VeskNet::kStoredUnit);
  ct_VeskNet::Text target;
  int16_t key = stored.key, seg = stored.seg;
  EXPECT_EQ(net.GetTarget(&target, &key, &seg), ct_VeskNet::kStoredUnit);
  EXPECT_STREQ(target.GetStr(), "The valve shuts slowly.");
  // With a key that belongs to no hit, GetTarget returns 0 and also empties the text left from the
  // call before.
  key = 7;
  EXPECT_EQ(net.GetTarget(&target, &key, &seg), 0);
  EXPECT_STREQ(target.GetStr(), "");
}

TEST_F(VeskNet, AHitWhoseFileBecameUnreadableIsPassedOver) {
  Load();
  ASSERT_EQ(net.BeginSearch("Seite 12 von 40", nullptr), 1);
  // The target file goes after the hit was counted but before it is fetched. NextHit then reports
  // kPassOver for that hit instead of ending the list, so a caller has to skip it and go on until
  // kNoMoreHits.
  ASSERT_EQ(::unlink((dir / "manual.ENU").c_str()), 0);
  const std::vector<Found> hits = Drain(net);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].status, ct_VeskNet::kPassOver);
  EXPECT_EQ(hits[1].status, ct_VeskNet::kNoMoreHits);
}

TEST_F(VeskNet, ResetDropsTheNetwork) {
  Load();
  // Puts a loaded network back to state 0, not to the state 1 of a failed Load; searches find
  // nothing until it is loaded again.
  net.Reset();
  EXPECT_EQ(net.i_State, 0);
  EXPECT_EQ(net.BeginSearch("Die Pumpe ist aus.", nullptr), 0);
}

}  // namespace
