// Plain texts into the text file format and back: paragraphs become
// segments, every byte comes back, and what cannot be converted is refused
// with the line it is on.
#include <gtest/gtest.h>

#include "platform/plodrin/plaintext.h"

using plodrin::ConvertProblem;
using plodrin::ExportPlainText;
using plodrin::ImportPlainText;
using plodrin::LineEnds;

namespace {

// Exercises the conversion in memory, without files or windows. Import turns encoded bytes into
// the text format, closing each paragraph with a numbered marker, and export removes the markers
// and encodes again. ParseTextFile and WriteTextFile are the layer below, splitting the format
// into text and marker pairs and joining them again. Failures come back in a ConvertProblem, whose
// textId is compared with these constants and whose line counts from 1.
constexpr UINT kUnrepresentable = 30644;
constexpr UINT kControlChars = 30645;
constexpr UINT kParagraphTooLong = 30659;

struct RoundTrip {
  const char* name;
  int codePage;
  std::string plain;
  // The number of markers the import is expected to set, not the number of lines or of parsed
  // segments.
  size_t paragraphs;
};

// A single line end does not split a paragraph, and several blank lines in a row split it once:
// "One\n\n\nTwo\nthree" has two. Lines of spaces and tabs count as blank. The row with "12" in
// quotes looks just like a marker, and in the 932 row the character 82 AB ends in the byte that
// opens one.
const RoundTrip kRoundTrips[] = {
    {"cp1252 CR LF", 1252, "Erster Absatz mit \xE4\xF6\xFC.\r\nZweite Zeile.\r\n\r\nZweiter Absatz \x80 5.\r\n", 2},
    {"cp1252 LF, no final line end", 1252, "One\n\n\nTwo\nthree", 2},
    {"cp1252 blank lines around", 1252, "\r\n  \r\nMitte\r\n \t\r\n\r\n", 1},
    {"cp1252 quotes and runs", 1252, "\xABZitat\xBB und \x9B" "eins\x8B\r\n\r\n\xAB" "12\xBB", 2},
    {"cp1250", 1250, "Pierwszy akapit: \xB3\xF3" "d\x9F.\n\nDrugi akapit \xA3\xF3" "d\x9F\n", 2},
    {"cp932 trail bytes like delimiters", 932,
     "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD\x81\x42\r\n\r\n\x82\xBB\x82\xEA\x8B\x43\x82\xAB\r\n", 2},
    {"empty", 1252, "", 0},
};

TEST(PlainText, ImportThenExportGivesTheBytesBack) {
  for (const RoundTrip& c : kRoundTrips) {
    const std::string page = "CP" + std::to_string(c.codePage);
    std::string textFile, back;
    ConvertProblem p;
    ASSERT_TRUE(ImportPlainText(c.plain, page, c.codePage, textFile, p)) << c.name << " " << p.textId;
    const plodrin::TextDocument doc = plodrin::ParseTextFile(textFile, c.codePage);
    size_t marked = 0;
    // Text behind the last marker, such as the final line end, forms a segment with an empty
    // marker and must not be counted as a paragraph.
    for (const auto& s : doc.segments) marked += s.marker.empty() ? 0 : 1;
    EXPECT_EQ(marked, c.paragraphs) << c.name;
    ASSERT_TRUE(ExportPlainText(textFile, page, c.codePage, LineEnds::Unchanged, back, p)) << c.name;
    EXPECT_EQ(back, c.plain) << c.name;
  }
}

TEST(PlainText, ParagraphsEndInTheirMarkerAndTheLineEndsLeadIntoTheNext) {
  std::string textFile;
  ConvertProblem p;
  ASSERT_TRUE(ImportPlainText("Eins\r\nzwei\r\n\r\nDrei\r\n", "CP1252", 1252, textFile, p));
  EXPECT_EQ(textFile, "Eins\r\nzwei\xAB" "1\xBB\r\n\r\nDrei\xAB" "2\xBB\r\n");
  // Letters that delimit markers outside control mode put the file into it.
  ASSERT_TRUE(ImportPlainText("\xAB" "1\xBB\n", "CP1252", 1252, textFile, p));
  // The text's own quotes around 1 would read as a marker. The file therefore starts with 1D, and
  // the real marker is written between 1E and 1F.
  EXPECT_EQ(textFile, "\x1D\xAB" "1\xBB\x1E" "1\x1F\n");
}

TEST(PlainText, OtherEncodingsAreConvertedBothWays) {
  const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\n\nZwei\n";
  std::string textFile, back;
  ConvertProblem p;
  ASSERT_TRUE(ImportPlainText(utf8, "UTF-8", 1252, textFile, p));
  // The three bytes E2 82 AC are the euro sign, which code page 1252 holds as the single byte 80.
  EXPECT_EQ(textFile, "Gr\xFC\xDF" "e \x80\xAB" "1\xBB\n\nZwei\xAB" "2\xBB\n");
  ASSERT_TRUE(ExportPlainText(textFile, "UTF-8", 1252, LineEnds::Unchanged, back, p));
  EXPECT_EQ(back, utf8);
  // A byte-order mark is no character of the text.
  ASSERT_TRUE(ImportPlainText("\xEF\xBB\xBF" + utf8, "UTF-8", 1252, textFile, p));
  EXPECT_EQ(textFile.substr(0, 2), "Gr");
}

TEST(PlainText, LineEndsCanBeChosenOnExport) {
  // Mixed on purpose: CR LF inside the first paragraph and at the end, LF between the paragraphs.
  // Unchanged must keep the mixture, and CrLf must not double the CR that is already there.
  const std::string textFile = "a\r\nb\xAB" "1\xBB\n\nc\xAB" "2\xBB\r\n";
  struct Case {
    LineEnds ends;
    std::string plain;
  };
  for (const Case& c : {Case{LineEnds::Unchanged, "a\r\nb\n\nc\r\n"}, Case{LineEnds::CrLf, "a\r\nb\r\n\r\nc\r\n"},
                        Case{LineEnds::Lf, "a\nb\n\nc\n"}}) {
    std::string plain;
    ConvertProblem p;
    ASSERT_TRUE(ExportPlainText(textFile, "CP1252", 1252, c.ends, plain, p));
    EXPECT_EQ(plain, c.plain);
  }
}

TEST(PlainText, WhatCannotBeConvertedIsRefusedWithItsLine) {
  struct Case {
    const char* name;
    std::string plain;
    const char* encoding;
    int codePage;
    UINT textId;
    int line;
  };
  // The NUL row passes its length of 6, since the literal would otherwise stop at the NUL. Byte 81
  // fails twice for different reasons: in CP932 it starts a character that is cut off, in CP1252
  // it stands for no character. A paragraph that is too long is reported at the line where it
  // starts.
  const Case cases[] = {
      {"reserved control byte", "ok\nbad\x1E here\n", "CP1252", 1252, kControlChars, 2},
      {"NUL", std::string("a\n\nb\0c", 6), "CP1252", 1252, kControlChars, 3},
      {"letter the page lacks", "ok\n\nL\xC5\x81" "d\n", "UTF-8", 1252, kUnrepresentable, 3},
      {"not UTF-8", "\xFF\n", "UTF-8", 1252, kUnrepresentable, 1},
      {"cut double-byte character", "ab\n\x81", "CP932", 932, kUnrepresentable, 2},
      {"byte outside the page", "a\x81" "b", "CP1252", 1252, kUnrepresentable, 1},
      {"paragraph too long", "x\n\n" + std::string(40000, 'a') + "\n", "CP1252", 1252, kParagraphTooLong, 3},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that a refused import empties its output and leaves no partial
    // text.
    std::string textFile = "left over";
    ConvertProblem p;
    EXPECT_FALSE(ImportPlainText(c.plain, c.encoding, c.codePage, textFile, p)) << c.name;
    EXPECT_EQ(p.textId, c.textId) << c.name;
    EXPECT_EQ(p.line, c.line) << c.name;
    EXPECT_TRUE(textFile.empty()) << c.name;
  }
  std::string plain;
  ConvertProblem p;
  EXPECT_FALSE(ExportPlainText("ok\xAB" "1\xBB\n\n\x80uro", "ISO-8859-1", 1252, LineEnds::Unchanged, plain, p));
  EXPECT_EQ(p.textId, kUnrepresentable);
  EXPECT_EQ(p.line, 3);
}

TEST(TextFormat, MarkersAreReadAsTheEngineWritesThem) {
  struct Case {
    std::string bytes;
    int codePage;
    std::vector<std::pair<std::string, std::string>> segments;
  };
  // Digits may be followed by signs, as in "22+!". A space, an empty pair or a missing closing
  // quote makes no marker, so the second row stays one piece of text. The last two rows hold the
  // same bytes: in 932 AB completes the character 82 AB, in 1252 it opens a marker.
  const Case cases[] = {
      {"a\xAB" "1\xBB\r\nb\xAB" "22+!\xBB", 1252, {{"a", "\xAB" "1\xBB"}, {"\r\nb", "\xAB" "22+!\xBB"}}},
      {"\xAB no\xBB \xAB" "\xBB x\xAB" "3", 1252, {{"\xAB no\xBB \xAB" "\xBB x\xAB" "3", ""}}},
      {"\x1Dq\xAB" "1\xBB\x1E" "4\x1F", 1252, {{"q\xAB" "1\xBB", "\x1E" "4\x1F"}}},
      {"\x82\xAB" "1\xBB", 932, {{"\x82\xAB" "1\xBB", ""}}},  // a trail byte is no opener
      {"\x82\xAB" "1\xBB", 1252, {{"\x82", "\xAB" "1\xBB"}}},
  };
  for (const Case& c : cases) {
    const plodrin::TextDocument doc = plodrin::ParseTextFile(c.bytes, c.codePage);
    ASSERT_EQ(doc.segments.size(), c.segments.size()) << c.bytes;
    for (size_t i = 0; i < c.segments.size(); ++i) {
      EXPECT_EQ(doc.segments[i].text, c.segments[i].first) << c.bytes;
      EXPECT_EQ(doc.segments[i].marker, c.segments[i].second) << c.bytes;
    }
    // The 1D of the third row is absent from the segment's text, yet it must be written again, so
    // the document has to remember control mode.
    EXPECT_EQ(plodrin::WriteTextFile(doc), c.bytes);
  }
  // The signs behind the digits do not count, and an empty marker gives 0.
  EXPECT_EQ(plodrin::MarkerNumber("\xAB" "305+\xBB"), 305u);
  EXPECT_EQ(plodrin::MarkerNumber(""), 0u);
}

}  // namespace
