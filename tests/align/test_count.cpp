// The learnt statistics of a language pair and their file.
#include <sys/stat.h>

#include <vector>

#include "align/count.h"
#include "align_test_support.h"
#include "internal_error.h"

namespace {

using aligntest::ReadFile;
using aligntest::WriteFile;

class Statistics : public aligntest::AlignTest {
 protected:
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& s : errors.shown) codes.push_back(s.code);
    return codes;
  }
  std::string file() const { return dir + "ENGDEU.STT"; }
  // Collects the file errors raised during a test, so that Codes can compare them in order.
  dusmora::RecordingFileErrors errors{};
};

// Every field different from its neighbours and from the defaults.
ct_StatTables Distinct() {
  ct_StatTables t;
  for (int i = 0; i < ct_StatTables::kWordBuckets; ++i) {
    // The means run from -15000 to 16100 here and from 32767 down to -12323 for the bytes, so both
    // signs and both halves of each 16-bit value are exercised.
    t.ai_WordMeans[i] = static_cast<int16_t>(i * 311 - 15000);
    t.ai_WordCounts[i] = static_cast<int16_t>(i * 7 + 1);
  }
  for (int i = 0; i < ct_StatTables::kByteBuckets; ++i) {
    t.ai_ByteMeans[i] = static_cast<int16_t>(32767 - i * 501);
    t.ai_ByteCounts[i] = static_cast<int16_t>(-i - 1);
  }
  return t;
}

uint16_t WordAt(const std::string& b, size_t at) {
  // The low byte comes first. Each char goes through uint8_t because a signed char of 0x80 or more
  // would otherwise spread its sign into the high byte.
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// After 32 header bytes come 101 word means at 32, their counts at 234, 91 byte means at 436 and
// their counts at 618. Each value takes two bytes, which ends the file at 800.
TEST_F(Statistics, ANewFileHasTheHeaderAndTablesAtTheirOffsets) {
  ct_AlignCount c;
  EXPECT_EQ(c.LoadStatistics(file()), 1);  // no file: defaults
  EXPECT_EQ(c.SaveStatistics(), 1);
  // Saving also unloads, so further samples need another load first.
  EXPECT_EQ(c.IsStatLoaded(), 0);
  const std::string b = ReadFile(file());
  ASSERT_EQ(b.size(), 800u);
  // The length is given because the literal contains a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(b.substr(0, 4), std::string("\xAE\x23\x01\x00", 4));
  EXPECT_EQ(b.substr(4, 28), std::string(28, '\0'));
  struct Field {
    size_t at;
    uint16_t value;
  };
  for (const Field f : {Field{32, 100}, Field{32 + 2 * 99, 10000}, Field{32 + 2 * 100, 1000}, Field{234, 2},
                        Field{436, 200}, Field{436 + 2 * 49, 10000}, Field{436 + 2 * 50, 1100},
                        Field{436 + 2 * 89, 5000}, Field{436 + 2 * 90, 1000}, Field{618, 2}, Field{798, 2}})
    EXPECT_EQ(WordAt(b, f.at), f.value) << "offset " << f.at;
}

TEST_F(Statistics, EveryFieldRoundTripsThroughTheFile) {
  // The file is written directly from the tables, so the first half tests reading alone and the
  // second half the save.
  const ct_StatTables t = Distinct();
  WriteFile(file(), align_stt::WriteStatistics(t));
  ct_AlignCount c;
  ASSERT_EQ(c.LoadStatistics(file()), 1);
  EXPECT_TRUE(c.Tables() == t);
  EXPECT_TRUE(errors.shown.empty());
  // And back out unchanged by a save.
  const std::string before = ReadFile(file());
  EXPECT_EQ(c.SaveStatistics(), 1);
  EXPECT_EQ(ReadFile(file()), before);
}

TEST_F(Statistics, AnUpdateKeepsTheReservedBytesAndWhatFollowsTheTables) {
  std::string bytes = align_stt::WriteStatistics(ct_StatTables::Defaults());
  bytes[2] = 7;  // a version of another writer: ignored when read
  for (int i = 4; i < 32; ++i) bytes[i] = static_cast<char>(0xC0 + i);
  bytes += "tail";
  WriteFile(file(), bytes);
  ct_AlignCount c;
  ASSERT_EQ(c.LoadStatistics(file()), 1);
  // Ten words go to bucket 9 with the value 12 x 100 = 1200. The default mean 1000 and two samples
  // become 1000 + 200 / 3 = 1066, which is read back from the file below.
  c.AddStatistics(10, 12, 50, 60);
  ASSERT_EQ(c.SaveStatistics(), 1);
  const std::string after = ReadFile(file());
  ASSERT_EQ(after.size(), bytes.size());
  // The save puts its own version in place of the 7, while the other header bytes stay.
  EXPECT_EQ(WordAt(after, 2), 1);
  EXPECT_EQ(after.substr(4, 28), bytes.substr(4, 28));
  EXPECT_EQ(after.substr(800), "tail");
  EXPECT_EQ(static_cast<int16_t>(WordAt(after, 32 + 2 * 9)), 1066);
}

TEST_F(Statistics, EachLanguagePairLearnsIntoItsOwnFile) {
  ct_AlignCount c;  // one object, reloaded for the pair of each run
  EXPECT_EQ(ct_AlignCount::StatisticsFile(dir, "ENG", "DEU"), dir + "ENGDEU.STT");
  // The codes go into the name as they are given, without a change of case or length.
  EXPECT_EQ(ct_AlignCount::StatisticsFile(dir, "html", "DEU"), dir + "htmlDEU.STT");
  ASSERT_EQ(c.LoadStatistics(dir + "ENGDEU.STT"), 1);
  c.AddStatistics(10, 12, 7, 9);
  ASSERT_EQ(c.SaveStatistics(), 1);
  ASSERT_EQ(c.LoadStatistics(dir + "DEUENG.STT"), 1);
  // A load for a pair without a file must replace the tables in memory. If the 1066 learnt for the
  // first pair survived, it would end up in the second pair's file.
  EXPECT_TRUE(c.Tables() == ct_StatTables::Defaults());
  c.AddStatistics(10, 8, 7, 5);
  ASSERT_EQ(c.SaveStatistics(), 1);
  ASSERT_EQ(c.LoadStatistics(dir + "ENGDEU.STT"), 1);
  EXPECT_EQ(c.Tables().ai_WordMeans[9], 1066);
  ASSERT_EQ(c.LoadStatistics(dir + "DEUENG.STT"), 1);
  // The division cuts towards zero: -200 / 3 is -66, so the mean becomes 934.
  EXPECT_EQ(c.Tables().ai_WordMeans[9], 1000 + (800 - 1000) / 3);
}

// Byte buckets 0 to 49 span two sizes each and buckets 50 to 89 ten each. The top-up is the
// distance from the source size to the upper end of its bucket and is added to the target size
// too. For 101 and 200 bytes it is 9, so the value is 209 x 10 = 2090 and the mean 1100 + 990 / 3
// = 1430. Longer texts share the last bucket, which holds target x 1000 / source.
TEST_F(Statistics, APairGoesToTheBucketOfItsSizes) {
  struct Case {
    int16_t sourceWords, targetWords, sourceBytes, targetBytes;
    int wordBucket, wordMean, byteBucket, byteMean;
  };
  // Defaults: two samples per bucket, so a third moves the mean by a third
  // of the difference.
  const Case cases[] = {
      {10, 12, 7, 9, 9, 1066, 3, 866},        // 7 bytes: top-up 1, value 1000
      {1, 1, 100, 100, 0, 100, 49, 10000},    // 100 bytes: bucket 49
      {1, 1, 110, 110, 0, 100, 50, 1100},     // 110 bytes: bucket 50, top-up 0
      {1, 1, 101, 200, 0, 100, 50, 1430},     // top-up 9: value 2090
      {1, 1, 500, 500, 0, 100, 89, 5000},     // 500 bytes: bucket 89
      {1, 1, 501, 1002, 0, 100, 90, 1333},    // 501 bytes: the ratio 2000
      {200, 100, 1, 1, 100, 834, 0, 200},     // over 100 words: the ratio 500
  };
  for (const Case& k : cases) {
    ct_AlignCount c;
    // Nothing is saved in this loop, so the file stays absent and each case starts from the
    // defaults.
    c.LoadStatistics(file());
    c.AddStatistics(k.sourceWords, k.targetWords, k.sourceBytes, k.targetBytes);
    const ct_StatTables& t = c.Tables();
    const std::string what = std::to_string(k.sourceWords) + "/" + std::to_string(k.sourceBytes);
    EXPECT_EQ(t.ai_WordCounts[k.wordBucket], 3) << what;
    EXPECT_EQ(t.ai_WordMeans[k.wordBucket], k.wordMean) << what;
    EXPECT_EQ(t.ai_ByteCounts[k.byteBucket], 3) << what;
    EXPECT_EQ(t.ai_ByteMeans[k.byteBucket], k.byteMean) << what;
  }
}

TEST_F(Statistics, TheDefaultsExpectWhatTheyAreGiven) {
  ct_AlignCount c;
  c.LoadStatistics(file());
  // The range crosses the limits of both tables, at 100 words and at 100 and 500 bytes, so an
  // expectation that jumps between buckets would show.
  for (int16_t a = 0; a <= 1000; ++a) {
    ASSERT_EQ(c.ExpectedWords(a), a);
    ASSERT_EQ(c.ExpectedBytes(a), a);
  }
  c.AddStatistics(10, 12, 7, 9);
  // The mean is now 1066, and 1066 / 100 gives 10 in whole numbers.
  EXPECT_EQ(c.ExpectedWords(10), 10);
  // 105 bytes: bucket 50 with the top-up 5 taken off again.
  c.AddStatistics(1, 1, 105, 200);  // value 2050: mean 1416
  // The mean 1416 divided by 10 is 141, and without the top-up of 5 that leaves 136.
  EXPECT_EQ(c.ExpectedBytes(105), 136);
}

TEST_F(Statistics, APairWithAnEmptySideOrNoStatisticsChangesNothing) {
  ct_AlignCount c;
  c.LoadStatistics(file());
  // Each of the four counts is zero once. One empty count drops the whole pair, including the side
  // whose counts are both usable.
  for (auto counts : {std::vector<int16_t>{0, 5, 5, 5}, {5, 0, 5, 5}, {5, 5, 0, 5}, {5, 5, 5, 0}}) {
    c.AddStatistics(counts[0], counts[1], counts[2], counts[3]);
    EXPECT_TRUE(c.Tables() == ct_StatTables::Defaults());
  }
  // Without a load the object still answers from the defaults, but it learns nothing.
  ct_AlignCount never;  // not loaded
  never.AddStatistics(5, 5, 5, 5);
  EXPECT_TRUE(never.Tables() == ct_StatTables::Defaults());
  EXPECT_EQ(never.ExpectedWords(40), 40);
  EXPECT_EQ(never.ExpectedBytes(0), 0);
}

TEST_F(Statistics, SamplesOutsideSixteenBitsAreDroppedAndCountsStopAtTheTop) {
  ct_AlignCount c;
  c.LoadStatistics(file());
  c.AddStatistics(100, 400, 50, 400);     // 100 x 400 and 100 x 400 do not fit
  // Word and byte samples are judged separately: the word sample of this call is dropped and its
  // byte sample is kept.
  c.AddStatistics(200, 30000, 2000, 1);   // ratio 150000 does not fit; bytes ratio 0
  const ct_StatTables& t = c.Tables();
  EXPECT_EQ(t.ai_WordCounts[99], 2);
  EXPECT_EQ(t.ai_WordMeans[99], 10000);
  EXPECT_EQ(t.ai_ByteCounts[24], 2);
  EXPECT_EQ(t.ai_WordCounts[100], 2);
  // A source over 1000 times its target keeps a ratio of 1, not 0.
  EXPECT_EQ(t.ai_ByteCounts[90], 3);
  EXPECT_EQ(t.ai_ByteMeans[90], 1000 + (1 - 1000) / 3);

  ct_StatTables full = ct_StatTables::Defaults();
  full.ai_WordCounts[0] = 32767;
  full.ai_ByteMeans[90] = 1200;
  WriteFile(file(), align_stt::WriteStatistics(full));
  ct_AlignCount d;
  ASSERT_EQ(d.LoadStatistics(file()), 1);
  d.AddStatistics(1, 300, 1, 1);
  EXPECT_EQ(d.Tables().ai_WordCounts[0], 32767);
  // The weight of one sample among 32767 is too small here: 29900 / 32767 is 0, so the mean stays
  // 100.
  EXPECT_EQ(d.Tables().ai_WordMeans[0], 100 + (30000 - 100) / 32767);
  // 30000 x 1200 / 1000 saturates instead of wrapping negative.
  EXPECT_EQ(d.ExpectedBytes(30000), 32767);
}

TEST_F(Statistics, ADamagedFileIsReportedAndNeverOverwritten) {
  const std::string good = align_stt::WriteStatistics(Distinct());
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"wrong magic", std::string("\x34\x12", 2) + good.substr(2), {1, 3}},
      {"magic only", good.substr(0, 2), {3}},
      {"cut in the tables", good.substr(0, 799), {3}},
      {"one byte", good.substr(0, 1), {3}},
      {"empty", "", {3}},
  };
  for (const Case& k : cases) {
    // The recorder keeps adding, so it is emptied for the codes of one case only.
    errors.shown.clear();
    WriteFile(file(), k.bytes);
    ct_AlignCount c;
    EXPECT_EQ(c.LoadStatistics(file()), 0) << k.what;
    EXPECT_EQ(Codes(), k.codes) << k.what;
    EXPECT_EQ(c.IsStatLoaded(), 0) << k.what;
    EXPECT_EQ(c.ExpectedWords(40), 40) << k.what;
    // The failed load leaves the object unloaded. This sample and the save must therefore do
    // nothing, or the damaged file would be replaced by defaults.
    c.AddStatistics(10, 12, 7, 9);
    EXPECT_EQ(c.SaveStatistics(), 0) << k.what;
    EXPECT_EQ(ReadFile(file()), k.bytes) << k.what;
    // A later good load of the same object saves again.
    WriteFile(file(), good);
    // A failed load must not block the object for good, since one object serves one pair after
    // another.
    ASSERT_EQ(c.LoadStatistics(file()), 1) << k.what;
    EXPECT_EQ(c.SaveStatistics(), 1) << k.what;
  }
}

TEST_F(Statistics, AFolderInPlaceOfTheFileOrOfItsFolderIsAnError) {
  // A folder exists under the name but cannot be read as statistics, so it counts as a damaged
  // file and not as a missing one.
  std::filesystem::create_directory(file());
  ct_AlignCount c;
  EXPECT_EQ(c.LoadStatistics(file()), 0);
  EXPECT_EQ(Codes(), std::vector<int>{3});
  EXPECT_EQ(c.SaveStatistics(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(file()));

  errors.shown.clear();
  ct_AlignCount d;
  // A missing folder looks like a missing file when loading, so the defaults are used and the
  // error appears only at the save.
  EXPECT_EQ(d.LoadStatistics(dir + "missing/ENGDEU.STT"), 1);
  EXPECT_EQ(d.SaveStatistics(), 0);
  EXPECT_EQ(Codes(), std::vector<int>{1});  // cannot be made
  ct_AlignCount never;
  // Saving without a load fails quietly, while an empty name ends in an assertion.
  EXPECT_EQ(never.SaveStatistics(), 0);
  EXPECT_ASSERT_CODE(never.LoadStatistics(""), "COUNT C61");
}

}  // namespace
