// Tab-separated term lists: the reader's refusals, import and export as a
// round trip, and the sample project's list, which must fill a dictionary
// that marks the sample text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "vandelix/normalise.h"
#include "vandelix/answer.h"
#include "vandelix/termlist.h"
#include "vandelix_fixture.h"

namespace {

using namespace vt;

// Binary mode keeps code page letters and line ends as they are on disk. A file that can't be
// opened gives an empty string and no error, so the tests also check that something was read.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TermList, LinesAreReadOrRefusedWithTheirNumber) {
  // Lines are counted from 1, comments and blank ones included, so the first refusal below is
  // number 6. The NUL line is built with its length, 11, because a plain literal would end at the
  // zero.
  const std::string list =
      "# comment\n"
      "device\tGerät\n"
      "power cable\tNetzkabel\tthe one to the wall\r\n"
      "\n"
      "   \t  \n"
      "nothing\n"
      "\tGerät\n"
      "a\tb\tc\td\n"
      "  display  \t  Anzeige  \n"
      "switch\t\n"
      + std::string("nul\0byte\tx\n", 11) + std::string(5000, 'x') + "\tlong\n" + "last\tline";
  const ct_TermList r = ParseTermList(list);
  std::vector<std::pair<std::size_t, std::string>> errors;
  for (const auto& e : r.errors) errors.emplace_back(e.lineNo, e.reason);
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {6, "no tab between source and target term"},
      {7, "empty source term"},
      {8, "more than three fields"},
      {11, "holds a NUL byte"},
      {12, "field longer than 4091 bytes"},
  };
  EXPECT_EQ(errors, expected);
  ASSERT_EQ(r.lines.size(), 5u);
  EXPECT_EQ(r.lines[0].source, "device");
  EXPECT_EQ(r.lines[1].note, "the one to the wall");
  EXPECT_EQ(r.lines[1].lineNo, 3u);
  EXPECT_EQ(r.lines[2].source, "display");
  EXPECT_EQ(r.lines[2].target, "Anzeige");
  // An empty target is accepted, unlike an empty source: the term just has no translation yet.
  EXPECT_EQ(r.lines[3].target, "");
  EXPECT_EQ(r.lines[4].target, "line");
}

TEST(TermList, ImportThenExportGivesTheListBack) {
  const std::string list =
      "device\tGerät\n"
      "device\tApparat\tselten\n"
      "power cable\tNetzkabel\tzur Steckdose\n"
      "switch\t\tnoch offen\n"
      "display\tAnzeige\n";
  ct_TermBase b;
  ASSERT_TRUE(b.Open(":memory:", true));
  ct_ImportCount count;
  std::string error;
  ASSERT_TRUE(ImportTermList(b, ParseTermList(list).lines, count, error)) << error;
  // Five lines make four entries because both device lines share one, and four targets because
  // switch has none.
  EXPECT_EQ(count.entries, 4u);
  EXPECT_EQ(count.targets, 4u);
  std::string out;
  ASSERT_TRUE(ExportTermList(b, out));
  EXPECT_EQ(out, list);
  // The same list again adds nothing; a differently spelt source joins its entry.
  ASSERT_TRUE(ImportTermList(b, ParseTermList(list + "DEVICE\tGeraet\n").lines, count, error)) << error;
  // The counts cover this import alone. The five old lines are known, switch without a target
  // among them, and Geraet is the one new target.
  EXPECT_EQ(count.entries, 0u);
  EXPECT_EQ(count.targets, 1u);
  EXPECT_EQ(count.known, 5u);
  EXPECT_EQ(b.CountEntries(), 4);
  ASSERT_TRUE(ExportTermList(b, out));
  // The entry keeps its first spelling, so the new target is exported under device, not DEVICE.
  EXPECT_NE(out.find("device\tGeraet\n"), std::string::npos);
}

TEST(TermList, QuotesAndSqlInTermsAreOnlyText) {
  ct_TermBase b;
  ASSERT_TRUE(b.Open(":memory:", true));
  const std::string list = "it's\t'); DROP TABLE term; --\n\"quoted\"\tx\n";
  ct_ImportCount count;
  std::string error;
  ASSERT_TRUE(ImportTermList(b, ParseTermList(list).lines, count, error)) << error;
  std::string out;
  ASSERT_TRUE(ExportTermList(b, out));
  EXPECT_EQ(out, list);
  ASSERT_EQ(b.Translations("it's").size(), 1u);
}

// Gives each test an empty scratch directory, named by process id so that test processes running
// side by side don't clear each other's files. Lists are copied there from setup_ because a
// dictionary is made beside its list.
class SampleList : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vandelix_sample_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  const std::filesystem::path setup_ = std::filesystem::path(CORVANE_SOURCE_DIR) / "sample" / "setup";
};

TEST_F(SampleList, FillsADictionaryThatMarksTheSampleText) {
  const ct_TermList list = ParseTermList(ReadFile(setup_ / "technical.tsv"));
  EXPECT_TRUE(list.errors.empty());
  EXPECT_GE(list.lines.size(), 200u);
  std::filesystem::copy_file(setup_ / "technical.tsv", dir_ / "technical.tsv");
  const std::string path = (dir_ / "technical.vlq").string();
  std::string error;
  ASSERT_TRUE(SeedDictionary(path, error)) << error;
  ct_Dictionaries d;
  ASSERT_TRUE(d.Add(path, false, error)) << error;
  EXPECT_GE(d.First()->CountEntries(), 200);
  // Every sentence of the sample's source text holds a term.
  std::istringstream text(ReadFile(setup_ / "SAMPLE.PRJ" / "MANUAL.ENG"));
  std::string line;
  int sentences = 0;
  // Splitting at the closing marker sign leaves a sentence followed by its marker's opening sign
  // and content; cutting at the last opening sign leaves the sentence. A piece without a marker
  // stays whole, since rfind then gives npos.
  for (std::string segment; std::getline(text, line, '\xBB');) {
    const std::size_t marker = line.rfind('\xAB');
    segment = line.substr(0, marker);
    if (Trim(segment).empty()) continue;
    ++sentences;
    EXPECT_FALSE(d.FindTerms(NormaliseTerm(segment)).empty()) << segment;
  }
  // Without this the loop would also pass on a missing or empty text.
  EXPECT_GE(sentences, 5);
  // The list is in the texts' code page.
  EXPECT_EQ(BuildLookupAnswer(d.Lookup("Flat Surface"), 4092).bytes, std::string("ebene Fl\xE4" "che\0\0", 14));
  // One zero parts the translations, 0x11 sets a note off from its translation, and two zeros end
  // the answer.
  EXPECT_EQ(BuildLookupAnswer(d.Lookup("label"), 4092).bytes,
            std::string("Etikett\0Typenschild\x11" "am Ger\xE4t, mit der Seriennummer\0\0", 52));
}

TEST_F(SampleList, EveryShippedListReadsWithoutARefusal) {
  for (const char* name : {"technical.tsv", "general.tsv"}) {
    SCOPED_TRACE(name);
    const ct_TermList list = ParseTermList(ReadFile(setup_ / name));
    EXPECT_TRUE(list.errors.empty());
    EXPECT_FALSE(list.lines.empty());
    // Every list sits beside the dictionary it fills.
    std::filesystem::copy_file(setup_ / name, dir_ / name);
    std::string error;
    const std::string base = (dir_ / name).replace_extension(".vlq").string();
    EXPECT_TRUE(SeedDictionary(base, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(base));
  }
}

TEST_F(SampleList, ABadListLeavesNoDictionaryBehind) {
  // The temporary stream closes at the end of this statement, so the list is on disk before it is
  // read. Its good first line must not save the dictionary.
  std::ofstream(dir_ / "broken.tsv") << "good\tgut\nbad line\n";
  const std::string path = (dir_ / "broken.vlq").string();
  std::string error;
  EXPECT_FALSE(SeedDictionary(path, error));
  EXPECT_NE(error.find("broken.tsv:2: no tab"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
  // No list beside it: nothing to do, nothing made.
  EXPECT_TRUE(SeedDictionary((dir_ / "other.vlq").string(), error));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "other.vlq"));
}

}  // namespace
