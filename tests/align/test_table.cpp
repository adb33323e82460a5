// The settings file of the alignment: options, coefficients and the tag
// table of a file format.
#include <cstring>

#include "align/table.h"
#include "align_test_support.h"
#include "internal_error.h"

namespace {

using aligntest::ReadFile;
using aligntest::WriteFile;

// Inside this class the name Settings means the class and hides the inherited helper of that name.
// The tests therefore write the file with WriteFile and call the loads themselves, LoadOptions
// before LoadTagTables.
class Settings : public aligntest::AlignTest {
 protected:
  std::string ini() const { return dir + "align.ini"; }
};

TEST_F(Settings, AMissingFileGivesEveryDefault) {
  ct_AlignTable t;
  ASSERT_EQ(t.LoadOptions(dir + "none.ini"), 1);
  const ct_AlignOptions& o = t.Options();
  EXPECT_STREQ(o.ac_Probability, "60");
  EXPECT_EQ(t.Probability(), 60);
  EXPECT_EQ(o.AllSteps, 1);
  EXPECT_EQ(o.ConfirmBelow, 0);
  // None of these flags is negative when read as 0 or 1, so a sum of 0 shows that each of them is
  // off.
  EXPECT_EQ(o.Join + o.Move + o.UseVandelixDict + o.EnableMove + o.AccStat, 0);
  EXPECT_EQ(o.EnableDict, 1);
  EXPECT_EQ(o.UseStat, 1);
  EXPECT_EQ(t.Equals(), 50);
  EXPECT_EQ(t.Translations(), 50);
  EXPECT_EQ(t.WordsNum(), 20);
  EXPECT_EQ(t.ByteCount(), 10);
  for (int g = 1; g <= 8; ++g) EXPECT_EQ(t.GroupImportance(g), 100);
  // A format without sections is no error: the load succeeds with an empty table.
  EXPECT_EQ(t.LoadTagTables(dir + "none.ini", "HTML"), 1);
  EXPECT_EQ(t.TagCount(), 0);
  EXPECT_EQ(t.FullTags(), 0);
}

TEST_F(Settings, EveryOptionAndCoefficientRoundTripsThroughTheFile) {
  WriteFile(ini(), "; kept\n[Confirmation]\nProbability=33\nAllSteps=0\nJoin=1\nMove=1\n[Options]\nEnableDict=0\n"
                   "UseVandelixDict=1\nEnableMove=1\nAccStat=1\nUseStat=0\n[LCoeff]\nEquals=11\nTranslations=22\n"
                   "WordsNum=150\nByteCount=200\n[GroupImportance]\nType1=1\nType2=2\nType3=3\nType4=4\nType5=5\n"
                   "Type6=6\nType7=7\nType8=0\n[CodeWords - HTML]\np=80 0 1\n");
  ct_AlignTable a;
  ASSERT_EQ(a.LoadOptions(ini()), 1);
  // Changed through the records, saved, and read by a fresh object.
  ct_AlignOptions o;
  a.GetOptions(o);
  // The file has no such key. The value is derived from AllSteps=0, the two being opposites.
  EXPECT_EQ(o.ConfirmBelow, 1);
  o.Join = 0;
  std::strcpy(o.ac_Probability, "95");
  a.SetOptions(o);
  ct_AlignCoeffs c;
  a.GetCoeffs(c);
  // Bar 10 carries WordsNum, as the 150 from the file shows. It may exceed 100 because the two
  // count coefficients reach up to 200.
  EXPECT_EQ(c.a_Bars[10].pos, 150);
  c.a_Bars[7].pos = 88;
  c.a_Bars[11].pos = 9;
  EXPECT_EQ(a.SetCoeffs(c), 1);
  ASSERT_EQ(a.SaveOptions(), 1);

  ct_AlignTable b;
  ASSERT_EQ(b.LoadOptions(ini()), 1);
  ct_AlignOptions back;
  b.GetOptions(back);
  // The comparison covers the whole record, including the bytes behind the terminator of
  // ac_Probability and any padding. It holds only while GetOptions leaves the same bytes there for
  // both objects, so a new field has to be filled on each path.
  EXPECT_EQ(std::memcmp(&back, &o, sizeof o), 0);
  EXPECT_EQ(b.Probability(), 95);
  ct_AlignCoeffs cb;
  b.GetCoeffs(cb);
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) EXPECT_EQ(cb.a_Bars[i].pos, c.a_Bars[i].pos) << i;
  // The tag sections and comments are never written.
  const std::string text = ReadFile(ini());
  EXPECT_NE(text.find("; kept"), std::string::npos);
  EXPECT_NE(text.find("p=80 0 1"), std::string::npos);
  // Writing the derived flag as well would give the file two statements of one choice that could
  // contradict each other.
  EXPECT_EQ(text.find("ConfirmBelow"), std::string::npos);
}

TEST_F(Settings, TheProbabilityTextIsANumberWithinTheRange) {
  struct Case {
    const char* file;
    int16_t probability;
    const char* text;
  };
  // The number decides about the text. Outside 0 to 100 both fall back to 60, while a value in
  // range keeps its text as typed: "0042" stays beside 42, and "abc" stays because it parses as 0,
  // which is in range.
  const Case cases[] = {
      {"[Confirmation]\n", 60, "60"},
      {"[Confirmation]\nProbability=150\n", 60, "60"},
      {"[Confirmation]\nProbability=-1\n", 60, "60"},
      {"[Confirmation]\nProbability=abc\n", 0, "abc"},
      {"[Confirmation]\nProbability=100\n", 100, "100"},
      {"[Confirmation]\nProbability=0042\n", 42, "0042"},
      {"[Confirmation]\nProbability=1234567\n", 60, "60"},  // five characters read: 12345
  };
  for (const Case& k : cases) {
    WriteFile(ini(), k.file);
    ct_AlignTable t;
    ASSERT_EQ(t.LoadOptions(ini()), 1) << k.file;
    EXPECT_EQ(t.Probability(), k.probability) << k.file;
    EXPECT_STREQ(t.Options().ac_Probability, k.text) << k.file;
  }
  // From the options page: 101 keeps the old value and puts its text back.
  ct_AlignTable t;
  t.LoadOptions(dir + "none.ini");
  ct_AlignOptions o;
  t.GetOptions(o);
  std::strcpy(o.ac_Probability, "101");
  t.SetOptions(o);
  EXPECT_EQ(t.Probability(), 60);
  EXPECT_STREQ(t.Options().ac_Probability, "60");
}

TEST_F(Settings, AllStepsZeroSelectsConfirmBelowAndOtherValuesKeepConfirmAll) {
  // Just the first element names its type; the other braces take pair<const char*, int> from it.
  // "x" parses as 0 and so selects ConfirmBelow, while 2 is stored as 1.
  for (const auto& [value, allSteps] : {std::pair{"0", 0}, {"2", 1}, {"1", 1}, {"x", 0}}) {
    WriteFile(ini(), std::string("[Confirmation]\nAllSteps=") + value + "\n");
    ct_AlignTable t;
    t.LoadOptions(ini());
    EXPECT_EQ(t.Options().AllSteps, allSteps) << value;
    EXPECT_EQ(t.Options().ConfirmBelow, 1 - allSteps) << value;
  }
}

TEST_F(Settings, ACoefficientTheComputationsCannotTakeIsRefusedWithAWarning) {
  // Each value lies just outside its range or is cut short by 16 bits: 65536 would turn into an
  // accepted 0 if it were narrowed before the check.
  const char* bad[] = {
      "[LCoeff]\nEquals=101\n",       "[LCoeff]\nTranslations=-1\n", "[LCoeff]\nWordsNum=201\n",
      "[LCoeff]\nByteCount=65536\n",  "[GroupImportance]\nType3=120\n", "[GroupImportance]\nType8=-5\n",
  };
  for (const char* file : bad) {
    WriteFile(ini(), std::string("[Confirmation]\nProbability=70\n") + file);
    ct_AlignTable t;
    user.ClearRecord();
    // The answer has to be queued before the load, because the warning box opens inside
    // LoadOptions.
    user.AnswerNextBox(IDOK);
    EXPECT_EQ(t.LoadOptions(ini()), 0) << file;
    // One bad coefficient refuses the load as a whole, although Probability=70 in the same file is
    // valid.
    EXPECT_EQ(t.IsLoaded(), 0) << file;
    ASSERT_EQ(user.Boxes().size(), 1u) << file;
    EXPECT_EQ(user.Boxes()[0].text, "Coefficient is out of range");
  }
  // The limits themselves are accepted.
  WriteFile(ini(), "[LCoeff]\nEquals=100\nTranslations=0\nWordsNum=200\nByteCount=200\n[GroupImportance]\nType1=0\n");
  ct_AlignTable t;
  EXPECT_EQ(t.LoadOptions(ini()), 1);
}

TEST_F(Settings, TheTagTableHoldsCodeWordsMarkersAndSymbolsInFileOrder) {
  WriteFile(ini(), "[GroupImportance]\nType2=50\n"
                   "[Symbols - HTML]\n&nbsp;=2\n&amp;=d\n"
                   "[CodeWords - HTML]\np=80 0 1\nB=90 1 2\nimg=40 1\nhr=70\n"
                   "[Markers - HTML]\nTable=60 0 0\n"
                   "[CodeWords - RTF]\npar=10 0 0\n");
  ct_AlignTable& t = GetAlignTable();
  ASSERT_EQ(t.LoadOptions(ini()), 1);
  ASSERT_EQ(t.LoadTagTables(ini(), "HTML"), 1);
  struct Row {
    const char* name;
    int16_t type, coefficient, group, attr, weight;
  };
  // Code words come first, then markers, then symbols, whatever the order of the sections; file
  // order holds within a kind. A symbol's coefficient is the character code of its value: '2' is
  // 50 and 'd' is 100. The weight applies the group's importance, so B has 90 * 50 / 100 = 45,
  // while group 0 leaves the coefficient unchanged.
  const Row rows[] = {
      {"p", 0, 80, 1, 0, 80},     {"B", 0, 90, 2, 1, 45},    {"img", 0, 40, 0, 1, 40},
      {"hr", 0, 70, 0, 0, 70},    {"Table", 1, 60, 0, 0, 60}, {"&nbsp;", 2, 50, 0, 0, 50},
      {"&amp;", 2, 100, 0, 0, 100},
  };
  ASSERT_EQ(t.TagCount(), 7);
  for (int16_t n = 1; n <= 7; ++n) {
    const Row& r = rows[n - 1];
    const ct_Tag& tag = t.GetTag(n);
    EXPECT_EQ(tag.s_Name, r.name);
    EXPECT_EQ(tag.i_Type, r.type) << r.name;
    EXPECT_EQ(tag.i_Coefficient, r.coefficient) << r.name;
    EXPECT_EQ(tag.i_Group, r.group) << r.name;
    EXPECT_EQ(tag.i_AttrRelevant, r.attr) << r.name;
    EXPECT_EQ(t.TagCoefficient(n), r.weight) << r.name;
    EXPECT_EQ(t.FindTag(r.name, r.type), n) << r.name;
  }
  EXPECT_EQ(t.FindTag("b", 0), 0);      // names are case-sensitive
  EXPECT_EQ(t.FindTag("Table", 0), 0);  // and typed
  EXPECT_EQ(t.FindTag("par", 0), 0);    // another format
}

TEST_F(Settings, FullTagsFindsTheFirstEntryInTableOrder) {
  WriteFile(ini(), "[CodeWords - X]\nab=50 0 0\n[Symbols - X]\nabc=(\n[Generals - X]\nFullTags=1\nAttrEnd=;>\n");
  ct_AlignTable& t = GetAlignTable();
  ASSERT_EQ(t.LoadOptions(ini()), 1);
  ASSERT_EQ(t.LoadTagTables(ini(), "X"), 1);
  EXPECT_EQ(t.FullTags(), 1);
  EXPECT_EQ(t.AttrEnd(), ";>");
  EXPECT_EQ(t.IsAttrEnd('>'), 1);
  // The end of a text must not pass for an attribute end. A plain strchr over the set would report
  // it, since it also finds the terminator.
  EXPECT_EQ(t.IsAttrEnd('\0'), 0);
  int16_t length = 0;
  EXPECT_EQ(t.FindTagAt("abcd", length), 1);  // the earlier, shorter entry wins
  EXPECT_EQ(length, 2);
  // The match is tried at the given position alone; moving through the text is left to the caller.
  EXPECT_EQ(t.FindTagAt("xab", length), 0);
}

TEST_F(Settings, AFaultyTagSectionFailsTheLoadAndLeavesNoStaleEntries) {
  struct Case {
    const char* what;
    const char* sections;  // after a code word section with one good entry
    const char* caption;   // null: no box
  };
  // Sections without a header of their own continue [CodeWords - F]. The symbol row fails because
  // 's' has the code 115. An empty value also fails the load, but without a box, hence the null
  // caption.
  const Case cases[] = {
      {"coefficient above 100", "q=101 0 0\n", "Read CW coefficient table"},
      {"negative coefficient", "q=-1 0 0\n", "Read CW coefficient table"},
      {"group above 8", "[Markers - F]\nM=50 0 9\n", "Read marker coefficient table"},
      {"negative group", "[Markers - F]\nM=50 0 -1\n", "Read marker coefficient table"},
      {"symbol above 100", "[Symbols - F]\n&x;=s\n", "Read symbol coefficient table"},
      {"empty code word value", "q=\n", nullptr},
      {"empty symbol value", "[Symbols - F]\n&x;= \n", nullptr},
  };
  const std::string good = "[CodeWords - F]\nold=50 0 0\n";
  for (const Case& k : cases) {
    ct_AlignTable& t = GetAlignTable();
    WriteFile(ini(), good);
    // This complete load puts "old" into the table, so that the failing load below has something
    // it could leave behind.
    ASSERT_EQ(t.LoadOptions(ini()), 1);
    // A load that fails after a complete one...
    ASSERT_EQ(t.LoadTagTables(ini(), "F"), 1);
    WriteFile(ini(), std::string("[CodeWords - F]\nfirst=10 0 0\n") + k.sections);
    user.ClearRecord();
    if (k.caption) user.AnswerNextBox(IDOK);
    EXPECT_EQ(t.LoadTagTables(ini(), "F"), 0) << k.what;
    EXPECT_EQ(t.TablesLoaded(), 0) << k.what;
    EXPECT_EQ(t.TagCount(), 0) << k.what;
    ASSERT_EQ(user.Boxes().size(), k.caption ? 1u : 0u) << k.what;
    if (k.caption) {
      EXPECT_EQ(user.Boxes()[0].caption, k.caption) << k.what;
    }
    // ...and the next good load holds only its own entries.
    WriteFile(ini(), "[CodeWords - F]\nnew=50 0 0\n");
    ASSERT_EQ(t.LoadTagTables(ini(), "F"), 1) << k.what;
    EXPECT_EQ(t.TagCount(), 1) << k.what;
    // Number 1 shows that neither "old" nor "first", read before the faulty line, still stands
    // ahead of the new entry.
    EXPECT_EQ(t.FindTag("new", 0), 1) << k.what;
  }
}

TEST_F(Settings, MissingNumbersOfACodeWordReadAsZero) {
  // Numbers are read in the order coefficient, attribute flag, group. "b=70 1" gives 70, 1 and 0.
  // Missing numbers are accepted, unlike an empty value, which fails the load.
  WriteFile(ini(), "[CodeWords - F]\na=70\nb=70 1\nc=x 5 5\n");
  ct_AlignTable& t = GetAlignTable();
  t.LoadOptions(ini());
  ASSERT_EQ(t.LoadTagTables(ini(), "F"), 1);
  EXPECT_EQ(t.GetTag(1).i_Coefficient, 70);
  EXPECT_EQ(t.GetTag(1).i_AttrRelevant, 0);
  EXPECT_EQ(t.GetTag(2).i_AttrRelevant, 1);
  EXPECT_EQ(t.GetTag(3).i_Coefficient, 0);  // the parse stops at the letter
  EXPECT_EQ(t.GetTag(3).i_Group, 0);
}

TEST_F(Settings, ReadingAnOptionBeforeTheSettingsAreLoadedIsAnInternalError) {
  ct_AlignTable t;
  EXPECT_ASSERT_CODE(t.Probability(), "TABLE C301");
  EXPECT_ASSERT_CODE(t.SaveOptions(), "TABLE C212");
}

}  // namespace

namespace {

TEST_F(Settings, TheShippedSettingsLoadForEveryFormat) {
  // The path starts from this source file, two directories up to the root. If the compiler was
  // given a relative path, the test has to run from the directory of the build call.
  const std::string shipped = std::filesystem::path(__FILE__).parent_path().string() + "/../../sample/setup/align.ini";
  ct_AlignTable& t = GetAlignTable();
  ASSERT_EQ(t.LoadOptions(shipped), 1);
  EXPECT_EQ(t.Probability(), 60);
  for (const char* format : {"HTML", "RTF"}) {
    EXPECT_EQ(t.LoadTagTables(shipped, format), 1) << format;
    EXPECT_GT(t.TagCount(), 0) << format;
    for (int16_t n = 1; n <= t.TagCount(); ++n) {
      // This is the range that ct_Signature::OrCombine insists on; a weight outside it raises an
      // internal error during a comparison.
      EXPECT_GE(t.TagCoefficient(n), 0);
      EXPECT_LE(t.TagCoefficient(n), 100);
    }
  }
  EXPECT_TRUE(user.Boxes().empty());
  // This relies on RTF being last in the loop: each load replaces the table of the format before
  // it.
  EXPECT_EQ(t.FindTag("Table", ct_Tag::kMarker), 0);  // the table of RTF is loaded now
  ASSERT_EQ(t.LoadTagTables(shipped, "HTML"), 1);
  EXPECT_NE(t.FindTag("Table", ct_Tag::kMarker), 0);
  EXPECT_NE(t.FindTag("h1", ct_Tag::kCodeWord), 0);
}

}  // namespace

namespace {

TEST_F(Settings, CoefficientsFromThePageAreTakenOnlyWithinTheirRanges) {
  ct_AlignTable t;
  ASSERT_EQ(t.LoadOptions(dir + "none.ini"), 1);
  ct_AlignCoeffs c;
  t.GetCoeffs(c);
  struct Case {
    int bar;
    int16_t pos;
    int16_t taken;
  };
  // Bars 10 and 11 take up to 200, the others tried here up to 100, and 0 is accepted. The pairs
  // sit at or just past a limit, such as 200 taken and 201 refused.
  const Case cases[] = {{0, 101, 0}, {7, -1, 0}, {8, 101, 0}, {9, 100, 1}, {10, 200, 1}, {11, 201, 0}, {3, 0, 1}};
  for (const Case& k : cases) {
    ct_AlignCoeffs changed = c;
    changed.a_Bars[k.bar].pos = k.pos;
    EXPECT_EQ(t.SetCoeffs(changed), k.taken) << k.bar << "=" << k.pos;
    ct_AlignCoeffs now;
    t.GetCoeffs(now);
    // A refused record must leave the old position in place, not a clipped one.
    EXPECT_EQ(now.a_Bars[k.bar].pos, k.taken ? k.pos : c.a_Bars[k.bar].pos) << k.bar;
    // Restoring the defaults keeps an accepted change from reaching the next case.
    EXPECT_EQ(t.SetCoeffs(c), 1);  // back
  }
}

}  // namespace
