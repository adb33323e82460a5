// Files: imports the text engine reads, exports that give the plain text
// back, target files made from their source, batch runs and extracts.
#include <filesystem>

#include "engine/segmarker.h"
#include "engine/txtfile.h"
#include "platform/dusmora/errorbox.h"
#include "platform/plodrin/convert.h"
#include "platform/plodrin/plodrin.h"
#include "plodrin_test_support.h"

using plodrintest::ReadAll;
using plodrintest::WriteAll;

namespace {

// Works on real files in the test's own directory and compares them byte for byte. Imports put
// numbered markers behind paragraphs, and exports take them out again, so the two together must
// give back the input. Targets keep the markers of their source without its text, and extracts
// later fill such empty segments by looking up the source text. The direct calls report failure
// through an error string, while the batch, target and extract commands show a message box that
// needs a queued answer.
class Files : public plodrintest::PlodrinTest {};

struct Sample {
  const char* language;
  int codePage;
  std::string plain;
};

// The texts are bytes of the named code page, not UTF-8. In the 932 sample the character 82 BB
// ends in the byte that closes a marker elsewhere, so a conversion that ignores double-byte
// characters would go wrong here.
const Sample kSamples[] = {
    {"DEU", 1252, "Der erste Absatz \xFC" "ber zwei\r\nZeilen.\r\n\r\nDer zweite: Stra\xDF" "e, \x80 3.\r\n"},
    {"PLK", 1250, "Pierwszy akapit \xB3\xF3" "d\x9F.\r\n\r\nDrugi akapit \xA3\xF3" "d\x9F.\r\n"},
    {"JPN", 932, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD\x81\x42\r\n\r\n\x82\xBB\x82\xEA\x8B\x43\r\n"},
};

TEST_F(Files, AnImportExportedAgainIsTheSameFile) {
  for (const Sample& s : kSamples) {
    const std::string plain = At(std::string("in.") + s.language), text = At(std::string("TEXT.") + s.language),
                      out = At(std::string("out.") + s.language);
    WriteAll(plain, s.plain);
    const std::string page = "CP" + std::to_string(s.codePage);
    std::string error;
    ASSERT_TRUE(plodrin::ImportFile(plain, text, page, s.language, error)) << error;
    ASSERT_TRUE(plodrin::ExportFile(text, out, page, s.language, plodrin::LineEnds::Unchanged, error)) << error;
    EXPECT_EQ(ReadAll(out), s.plain) << s.language;
  }
}

TEST_F(Files, TheTextEngineReadsTheImportAsOneSegmentPerParagraph) {
  WriteAll(At("in.txt"), kSamples[0].plain);
  std::string error;
  ASSERT_TRUE(plodrin::ImportFile(At("in.txt"), At("TEXT.DEU"), "CP1252", "DEU", error)) << error;
  dusmora::RecordingFileErrors errors;
  ct_TxtFile text(At("TEXT.DEU").c_str(), 1);
  // The program gives every text the marker expression of its kind.
  text.po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
  // Loading splits the text at its markers, so the marker expression has to be in place first.
  text.Load();
  EXPECT_TRUE(errors.shown.empty());
  ASSERT_GE(text.GetSegCount(), 2);
  // Row 1 holds the first segment. The engine turns CR LF into a single LF and keeps the marker as
  // part of the row.
  const std::string first(text.o_Rows[1].GetText(), text.o_Rows[1].GetLen());
  EXPECT_EQ(first, "Der erste Absatz \xFC" "ber zwei\nZeilen.\xAB" "1\xBB");
  // The blank line between the paragraphs belongs to the segment that follows it, so row 2 starts
  // with two line ends.
  const std::string second(text.o_Rows[2].GetText(), text.o_Rows[2].GetLen());
  EXPECT_EQ(second, "\n\nDer zweite: Stra\xDF" "e, \x80 3.\xAB" "2\xBB");
}

TEST_F(Files, ConversionErrorsNameTheFileAndLeaveTheDestinationAlone) {
  // The control byte stands on the third line, which the first expected message names.
  WriteAll(At("in.deu"), "ok\r\n\r\nbad \x1F\r\n");
  WriteAll(At("TEXT.DEU"), "earlier");
  struct Case {
    std::string src, dst, encoding, language, error;
  };
  const Case cases[] = {
      {At("in.deu"), At("TEXT.DEU"), "CP1252", "DEU",
       "\"" + At("in.deu") + "\", line 3: the text holds control characters that a text file cannot take."},
      {At("in.deu"), At("TEXT.DEU"), "CP1252", "XYZ", "The language code \"XYZ\" is unknown."},
      {At("in.deu"), At("TEXT.DEU"), "NO-PAGE", "DEU", "The code page \"NO-PAGE\" is unknown."},
      {At("none"), At("TEXT.DEU"), "CP1252", "DEU", "The file \"" + At("none") + "\" cannot be read."},
      {At("in.deu"), At("in.deu"), "CP1252", "DEU", "Source and destination are the same file."},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(plodrin::ImportFile(c.src, c.dst, c.encoding, c.language, error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(ReadAll(At("TEXT.DEU")), "earlier");
  EXPECT_EQ(ReadAll(At("in.deu")), "ok\r\n\r\nbad \x1F\r\n");
  // Only in.deu and TEXT.DEU may remain after the five failures. The file named "none" must not
  // have been created either.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2u) << "no temporary left behind";
}

TEST_F(Files, ATargetHoldsTheSourcesMarkersAndLineEnds) {
  WriteAll(At("GUIDE.ENG"), "First.\xAB" "1\xBB\r\n\r\nSecond\r\nline.\xAB" "2\xBB\r\n");
  uint16_t second = 0;
  // The return value is the code for the source side and second receives the one for the target.
  // Letter case does not matter: "deu" and "DEU" give the same pair.
  const uint16_t first = GetPairFileCodes("ENG", "deu", &second);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(GetPairFileCodes("ENG", "DEU", &second), first) << "the same code each time";
  EXPECT_EQ(CreateTarget(At("GUIDE.ENG").c_str(), first, second, 0), 1);
  // The line break inside "Second\r\nline." goes with the text, while the blank line in front of
  // that segment stays.
  EXPECT_EQ(ReadAll(At("GUIDE.DEU")), "\xAB" "1\xBB\r\n\r\n\xAB" "2\xBB\r\n");
  // The extension takes the source's letter case; an existing target stays.
  WriteAll(At("notes.eng"), "\x1Dx\x1E" "1\x1F");
  EXPECT_EQ(CreateTarget(At("notes.eng").c_str(), first, second, 0), 1);
  EXPECT_EQ(ReadAll(At("notes.deu")), "\x1D\x1E" "1\x1F");
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  // The second call finds notes.deu in place, returns 0 after the box and leaves the file as it
  // was.
  EXPECT_EQ(CreateTarget(At("notes.eng").c_str(), first, second, 0), 0);
  EXPECT_EQ(ReadAll(At("notes.deu")), "\x1D\x1E" "1\x1F");
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "The target file \"" + At("notes.deu") + "\" already exists.");
  EXPECT_EQ(GetPairFileCodes("ENG", "NOPE", &second), 0);
  EXPECT_EQ(second, 0);
}

TEST_F(Files, TheFormatsOfferPlainTextBothWays) {
  for (int16_t direction : {kPlodrinImport, kPlodrinExport}) {
    std::string filters;
    EXPECT_EQ(AppendFormatFilters(GetFormatList(), filters, direction), 1);
    // The length is given because the text holds NULs and would end at the first one: 18
    // characters and a NUL, then 5 and a NUL, make 25.
    EXPECT_EQ(filters, std::string("Plain text (*.txt)\0*.txt\0", 25));
  }
  win::SetLanguageBase(0);
  std::string filters;
  AppendFormatFilters(GetFormatList(), filters, kPlodrinImport);
  EXPECT_EQ(filters.substr(0, filters.find('\0')), "Nur-Text (*.txt)");
  ASSERT_NE(GetFormatList()->Find(1), nullptr);
  EXPECT_EQ(GetFormatList()->Find(2), nullptr);
}

TEST_F(Files, ABatchRunConvertsEveryFileAndSaysHowItWent) {
  std::filesystem::create_directory(At("import"));
  WriteAll(At("import/A.DEU"), kSamples[0].plain);
  WriteAll(At("import/B.PLK"), kSamples[1].plain);
  // The byte 1C is refused as a control character. The run carries on with the other files, which
  // gives 2 converted and 1 failed.
  WriteAll(At("import/C.DEU"), "bad\x1C\r\n");
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  RunBatch(0, kPlodrinImport, nullptr);
  ASSERT_EQ(user.Boxes().size(), 1u);
  // Only the text up to the first line break is compared.
  EXPECT_EQ(user.Boxes()[0].text.substr(0, user.Boxes()[0].text.find('\n')), "Batch run: 2 files converted, 1 failed.");
  EXPECT_TRUE(std::filesystem::exists(At("A.DEU")));
  EXPECT_FALSE(std::filesystem::exists(At("C.DEU")));
  user.AnswerNextBox(IDOK);
  // Exports what the import left in the current directory. C.DEU never got there, so this run
  // counts two files and no failure.
  RunBatch(0, kPlodrinExport, nullptr);
  EXPECT_EQ(ReadAll(At("export/A.DEU")), kSamples[0].plain);
  EXPECT_EQ(ReadAll(At("export/B.PLK")), kSamples[1].plain);
  EXPECT_EQ(user.Boxes().back().text, "Batch run: 2 files converted, 0 failed.");
}

TEST_F(Files, ExtractsFillOnlyTheEmptyTargetSegments) {
  WriteAll(At("extract.ENG"), "Save the file.\xAB" "1\xBB\r\nClose it.\xAB" "2\xBB\r\n");
  WriteAll(At("extract.DEU"), "Speichern Sie die Datei.\xAB" "1\xBB\r\nSchlie\xDF" "en Sie sie.\xAB" "2\xBB\r\n");
  // Three cases in one file: "Open it." is not in the extract, "Save the file." is and has an
  // empty target, and "Close it." is known but already translated.
  WriteAll(At("A.ENG"), "Open it.\xAB" "1\xBB\r\nSave the file.\xAB" "2\xBB\r\n Close it. \xAB" "3\xBB\r\n");
  WriteAll(At("A.DEU"), "\xAB" "1\xBB\r\n\xAB" "2\xBB\r\nSchon da.\xAB" "3\xBB\r\n");
  WriteAll(At("B.ENG"), "Nothing known.\xAB" "1\xBB");
  WriteAll(At("B.DEU"), "\xAB" "1\xBB");
  plodrin::MergeCount count;
  std::string error;
  ASSERT_TRUE(plodrin::MergeExtractsIn(dir, "ENG", "DEU", count, error)) << error;
  // Only segment 2 of A is filled. Its source starts with a line end that the extract's segment
  // lacks, so the comparison ignores it, and the target keeps its own line end in front of the new
  // text.
  EXPECT_EQ(count.segments, 1);
  EXPECT_EQ(count.files, 1);
  EXPECT_EQ(ReadAll(At("A.DEU")), "\xAB" "1\xBB\r\nSpeichern Sie die Datei.\xAB" "2\xBB\r\nSchon da.\xAB" "3\xBB\r\n");
  EXPECT_EQ(ReadAll(At("B.DEU")), "\xAB" "1\xBB");

  // Selects a pair for which no extract.FRA exists, so the command has to stop with a message. The
  // source is set back afterwards because it is global.
  plodrin::SetPairCodeSource([] { return std::pair<std::string, std::string>{"ENG", "FRA"}; });
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  MergeExtracts(0);
  plodrin::SetPairCodeSource(nullptr);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "The file \"./extract.FRA\" cannot be read.");
}

}  // namespace
