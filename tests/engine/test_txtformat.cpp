// The layout of a text in its file: what a file reads as, what a text
// writes back, and where the limits stop the reading.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/txtformat.h"
#include "kelbrin/except.h"
#include "kelbrin/strstream.h"
#include "platform/dusmora/errorbox.h"
#include "txtfile_helpers.h"

namespace {

using engine::MarkerKind;
using txttest::ReadBytes;
using txttest::ScratchDir;
using txttest::SegTexts;
using txttest::States;
using txttest::WriteBytes;
using Segs = std::vector<std::string>;
using StateList = std::vector<uint16_t>;

// One fixture and what it must load into. segs and states run in parallel, one entry per segment
// in file order, and hasRun says whether segment 4 holds a delimited run whose attributes are
// checked too.
struct Golden {
  const char* fixture;
  uint16_t ctrlMode;
  bool hasRun;
  Segs segs;
  StateList states;
};

// A round trip: the fixture is loaded, its segments, states and flags are compared, then the text
// is written out and compared with the fixture's own bytes. A loss in either direction shows, even
// one that reading and writing would share.
TEST(TxtFormat, GoldenTextsReadIntoTheirSegmentsAndWriteBackByteForByte) {
  // Literals are split behind a hex escape when a hex digit follows: "\xAB1" would be read as one
  // escape too large for a char. The state follows the sign behind the marker number: in GUIDE.DEU
  // 1+ gives 8, 2* gives 16, 3~ gives 4, 4! gives 2 and a bare 5 gives 1. The final segment has no
  // marker and gets 31. It reads "\n\n": one line end from the file and one that closes the text.
  const Golden cases[] = {
      {"pair/GUIDE.ENU",
       0,
       false,
       {"Press the <b>Start</b> button.\xAB" "1\xBB", " The device restarts within 30 seconds.\xAB" "2\xBB",
        "\nDo not switch it off.\xAB" "3\xBB", "\nWarning: hot surface!\xAB" "4\xBB", "\nSee chapter 7.\xAB" "5\xBB",
        "\n\n"},
       {1, 1, 1, 1, 1, 31}},
      {"pair/GUIDE.DEU",
       0,
       true,
       {"Dr\xFC" "cken Sie die Taste <b>\x1CS\x1Ct\x1C" "a\x1Cr\x1Ct</b>.\xAB" "1+\xBB",
        " Das Ger\xE4t startet innerhalb von 30 Sekunden neu.\xAB" "2*\xBB",
        "\nSchalten Sie es nicht aus.\xAB" "3~\xBB", "\nWarnung: \x9Bhei\xDF" "e\x8B Oberfl\xE4" "che!\xAB" "4!\xBB",
        "\nSee chapter 7.\xAB" "5\xBB", "\n\n"},
       {8, 16, 4, 2, 1, 31}},
      {"ctrl/GUIDE.DEU",
       1,
       true,
       {"Dr\xFC" "cken Sie die Taste <b>\x1CS\x1Ct\x1C" "a\x1Cr\x1Ct</b>.\x1E" "1+\x1F",
        " Das Ger\xE4t startet innerhalb von 30 Sekunden neu.\x1E" "2*\x1F",
        "\nSchalten Sie es nicht aus, w\xE4hlen Sie \xABNeustart\xBB.\x1E" "3~\x1F",
        "\nWarnung: \x10hei\xDF" "e\x11 Oberfl\xE4" "che!\x1E" "4!\x1F", "\nSee chapter 7.\x1E" "5\x1F", "\n\n"},
       {8, 16, 4, 2, 1, 31}},
  };
  ScratchDir dir;
  for (const Golden& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string path = txttest::FixturePath(c.fixture);
    auto text = txttest::LoadText(path, 1);
    EXPECT_EQ(text->u_CtrlMode, c.ctrlMode);
    EXPECT_EQ(SegTexts(*text), c.segs);
    EXPECT_EQ(States(*text), c.states);
    // Loading is no edit: the text starts unmodified, writable and with no pending update entries.
    EXPECT_EQ(text->u_Modified, 0);
    EXPECT_EQ(text->u_ReadOnly, 0);
    EXPECT_EQ(text->o_UpdList.GetLen(), 0);
    // The run of segment 4 carries its attribute, delimiters included.
    if (c.hasRun) {
      // Rows count from 1, characters from 0. In "\nWarnung: " the blank is character 9, so the
      // run's opener is 10, its five letters are 11 to 15 and its closer is 16. The nine
      // characters from 9 on therefore show seven r between two dots.
      EXPECT_EQ(txttest::AttrMap(text->o_Rows[4]).substr(9, 9), ".rrrrrrr.");
    }
    EXPECT_EQ(txttest::Written(*text, dir), ReadBytes(path));
  }
}

// One small file given as bytes. An empty segs list means the segments are too many to spell out;
// segCount is then compared if it isn't 0.
struct EdgeFile {
  const char* name;
  std::string bytes;
  int16_t segmented;
  MarkerKind kind;
  Segs segs;
  std::string written;  // what the text writes back
  uint32_t segCount = 0;  // checked when segs are not listed
};

// withCtrlMark counts lines from 1, so a value outside 1 to count puts the 0x1E nowhere.
std::string Lines(int count, int withCtrlMark) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += (i == withCtrlMark ? "line \x1E\r\n" : "line\r\n");
  return out;
}

TEST(TxtFormat, EdgeFilesReadAndWriteBackAsTheFileLayoutSays) {
  // Stands in the written column for "the same bytes as read", so a case spells out its output
  // just where reading changes something, as with a lone LF that comes back as CR LF.
  const std::string same = "=";
  // 30 lines and the final segment: 0x1E in the 30th segment from the end,
  // or only in the 31st.
  const std::string thirtyLines = Lines(30, 2);
  const std::string thirtyOneLines = Lines(30, 1);
  // Read in pieces of 32758 bytes, which cut markers apart.
  std::string notebookLines;
  // The 9000 lines come to 124893 bytes, so they need four pieces. A marker lost or doubled at a
  // cut would move the count away from 9001, which is 9000 markers plus the final segment.
  for (int i = 1; i <= 9000; ++i) notebookLines += "Zeile [" + std::to_string(i) + "]\r\n";
  // Here too the closing "\n" of the last segment belongs to the text and not to the file: an
  // empty file reads as "\n" and is written back empty. In the control mode case the leading 0x1D
  // is taken off the text and put back on writing, and the pair \xAB 1 \xBB is then ordinary text
  // inside the segment.
  const EdgeFile cases[] = {
      {"empty file", "", 1, MarkerKind::kPair, {"\n"}, same},
      {"empty line text", "", 0, MarkerKind::kLine, {"\n"}, same},
      {"no final line end", "a\r\nb", 0, MarkerKind::kLine, {"a\n", "b\n"}, same},
      {"final line end", "a\r\nb\r\n", 0, MarkerKind::kLine, {"a\n", "b\n", "\n"}, same},
      {"lone LF", "a\nb", 0, MarkerKind::kLine, {"a\n", "b\n"}, "a\r\nb"},
      {"CR inside a line", "a\rb\r\n", 0, MarkerKind::kLine, {"ab\n", "\n"}, "ab\r\n"},
      {"lone opener", "x\xABy\xAB" "1\xBB", 1, MarkerKind::kPair, {"x\xABy\xAB" "1\xBB", "\n"}, same},
      {"opener at the end", "x\xAB" "1\xBBy\xAB", 1, MarkerKind::kPair, {"x\xAB" "1\xBB", "y\xAB\n"}, same},
      {"text behind the last marker", "A.\xAB" "1\xBB\r\n  ", 1, MarkerKind::kPair, {"A.\xAB" "1\xBB", "\n  \n"}, same},
      {"control mode", "\x1D" "a\xAB" "1\xBB\x1E" "1\x1F c", 1, MarkerKind::kPair,
       {"a\xAB" "1\xBB\x1E" "1\x1F", " c\n"}, same},
      {"long marker number", "a\xAB" "12345678901234567890123\xBB" "b\xAB" "65536\xBB", 1, MarkerKind::kPair,
       {"a\xAB" "12345678901234567890123\xBB", "b\xAB" "65536\xBB", "\n"}, same},
      {"notebook markers", "Kunde bevorzugt \"Ger\xE4t\".[1]\r\nTerminologie pr\xFC" "fen.[2]\r\n", 1,
       MarkerKind::kNotebook, {"Kunde bevorzugt \"Ger\xE4t\".[1]", "\nTerminologie pr\xFC" "fen.[2]", "\n\n"}, same},
      {"notebook markers across pieces", notebookLines, 1, MarkerKind::kNotebook, {}, same, 9001},
      {"ctrl mark in the last 30 lines", thirtyLines, 0, MarkerKind::kLine, {}, "\x1D" + thirtyLines},
      {"ctrl mark only in the 31st line from the end", thirtyOneLines, 0, MarkerKind::kLine, {}, same},
  };
  ScratchDir dir;
  for (const EdgeFile& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "EDGE.TXT";
    WriteBytes(path, c.bytes);
    // Has to exist before the load, since it collects the errors the load reports.
    dusmora::RecordingFileErrors errors;
    auto text = txttest::LoadText(path, c.segmented, c.kind);
    EXPECT_TRUE(errors.shown.empty());
    if (!c.segs.empty()) {
      EXPECT_EQ(SegTexts(*text), c.segs);
    } else if (c.segCount != 0) {
      EXPECT_EQ(text->GetSegCount(), c.segCount);
      // Notebook markers here carry no state sign, so the segments that end in one are
      // untranslated, and the final one, which has no marker, has no state.
      StateList states(c.segCount - 1, engine::kStateNotTranslated);
      states.push_back(engine::kStateNone);
      EXPECT_EQ(States(*text), states);
    }
    EXPECT_EQ(txttest::Written(*text, dir), c.written == same ? c.bytes : c.written);
  }
}

// The end position is exclusive and both count characters from 0 in a segment counted from 1. In
// segment 3, "\nDo not", characters 2 to 4 are "o n". In segment 4 character 21 is the exclamation
// mark in front of the marker, so that range crosses the marker and the segment boundary up to
// "\nSee".
TEST(TxtFormat, WriteRangeWritesTheColumnsAskedForAndOnlyWhatTheFiltersShow) {
  ScratchDir dir;
  auto text = txttest::LoadText(txttest::FixturePath("pair/GUIDE.ENU"), 1);
  struct Range {
    ct_TextPos from, to;
    uint8_t markerFilter;
    const char* expected;
  };
  const Range cases[] = {
      {{3, 2}, {3, 2}, engine::kAttrMarker, ""},
      {{3, 2}, {3, 5}, engine::kAttrMarker, "o n"},
      {{4, 21}, {5, 4}, engine::kAttrMarker, "!\xAB" "4\xBB\nSee"},
      {{4, 21}, {5, 4}, 129, "!\xAB" "4\xBB\nSee"},  // folded markers are written whole
      {{4, 21}, {5, 4}, 0xFE, "!\nSee"},              // hidden ones stay out
  };
  for (const Range& c : cases) {
    SCOPED_TRACE(c.expected);
    text->u_MarkerFilter = c.markerFilter;
    ct_StrStream out;
    ct_TextPos from = c.from, to = c.to;
    EXPECT_EQ(text->WriteRange(from, to, out), 1);
    EXPECT_EQ(std::string(out.GetText().GetStr()), c.expected);
    // Writing must leave the filter as the caller set it and its nesting back at zero, or later
    // calls on the same text would work with another filter.
    EXPECT_EQ(text->u_MarkerFilter, c.markerFilter);
    EXPECT_EQ(text->i_FilterNesting, 0);
  }
}

// What a file at or just past a limit must leave behind. lastSegLen is compared only when there is
// a segment in front of the final one, so it stays 0 in the cases with one segment.
struct Limit {
  const char* name;
  std::string bytes;
  int16_t segmented;
  int code;             // 0: reads without error
  uint32_t segCount;    // the text afterwards
  uint32_t lastSegLen;  // length of the segment in front of the final one
  MarkerKind kind = MarkerKind::kPair;
};

TEST(TxtFormat, LimitsOfSegmentsAndTextsRaiseTheirCodesAndKeepWhatWasRead) {
  // With a three-character marker behind it this makes 32759 characters, the longest segment that
  // still reads. One more letter in front of the marker gives 32760 and code 5.
  const std::string a32756(32756, 'a');
  const std::string markers65524 = [] {
    std::string s;
    // Each marker closes a segment of its own, and the final segment adds one: 65524 markers give
    // 65525 segments, which still load without error.
    for (int i = 0; i < 65524; ++i) s += "\xAB" "1\xBB";
    return s;
  }();
  // Line limits count the closing "\n" and leave out carriage returns: 32758 letters load as 32759
  // characters, with or without CRs among them. Strings holding a NUL are built with an explicit
  // length, as a plain literal would end there. In the last two cases the opener and the CR are
  // bytes 4094 and 4095, so the NUL is byte 4096, the first of the next window.
  const Limit cases[] = {
      {"line of 32758 characters", std::string(32758, 'a') + "\r\nb", 0, 0, 2, 32759},
      {"line of 32758 characters, CRs inside", std::string(32757, 'a') + "\r\r\ra\r\n", 0, 0, 2, 32759},
      {"line of 32759 characters", std::string(32759, 'a') + "\r\nb", 0, 5, 1, 0},
      {"segment of 32759 characters", a32756 + "\xAB" "1\xBB" "b", 1, 0, 2, 32759},
      {"segment of 32760 characters", a32756 + "a\xAB" "1\xBB", 1, 5, 1, 0},
      {"no marker in 40000 bytes", std::string(40000, 'a'), 1, 5, 1, 0},
      {"65525 segments", markers65524, 1, 0, 65525, 3},
      {"65526 segments", markers65524 + "\xAB" "1\xBB", 1, 5, 65526, 3},
      {"notebook piece too long behind its last marker", "x[1]" + std::string(40000, 'a'), 1, 5, 2, 4,
       MarkerKind::kNotebook},
      {"NUL in the first window", std::string("abc\0\xAB" "1\xBB", 7), 1, 1, 1, 0},
      {"NUL in a later window", std::string(100, 'a') + "\xAB" "1\xBB" + std::string(9000, 'b') + std::string("\0x", 2), 1, 3,
       2, 103},
      // The stream fails while the reader looks behind an opener: the read
      // stops there with the read error.
      {"opener and CR before a window with NUL", std::string(4094, 'x') + std::string("\xAB\r\0", 3), 1, 3, 1, 0},
      {"lone opener, then opener and CR before a window with NUL",
       "a\xAB" "b" + std::string(4091, 'x') + std::string("\xAB\r\0", 3), 1, 3, 1, 0},
  };
  ScratchDir dir;
  for (const Limit& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "LIMIT.TXT";
    WriteBytes(path, c.bytes);
    dusmora::RecordingFileErrors errors;
    auto text = txttest::LoadText(path, c.segmented, c.kind);
    if (c.code == 0) {
      EXPECT_TRUE(errors.shown.empty());
      EXPECT_EQ(text->u_ReadOnly, 0);
    } else {
      // Fatal, because the next lines index the first entry.
      ASSERT_EQ(errors.shown.size(), 1u);
      EXPECT_EQ(errors.shown[0].code, c.code);
      EXPECT_EQ(errors.shown[0].name, path);
      // The partial text can never be saved over its file.
      EXPECT_EQ(text->u_ReadOnly, 1);
      EXPECT_EQ(text->u_OpenedReadOnly, 1);
    }
    // These hold for sound and damaged files alike: a load that stops early still leaves no edit,
    // no pending update and no held marks.
    EXPECT_EQ(text->u_Modified, 0);
    EXPECT_EQ(text->o_UpdList.GetLen(), 0);
    EXPECT_EQ(text->o_Marks.GetLen(), 0);
    EXPECT_EQ(text->GetSegCount(), c.segCount);
    if (c.segCount > 1) {
      EXPECT_EQ(text->o_Rows[static_cast<uint16_t>(c.segCount - 1)].GetLen(), c.lastSegLen);
    }
    // Even a text cut short by an error ends in "\n", so code that relies on the last character of
    // the last row stays valid.
    EXPECT_EQ(text->o_Rows[text->GetSegCount()].GetText()[text->o_Rows[text->GetSegCount()].GetLen() - 1], '\n');
  }
}

// ReadFrom is called directly on an opened but unread text. Unlike a load, it counts as a change
// of the text, though not one that can be undone.
TEST(TxtFormat, ReadFromReportsWhatItReadAndLeavesTheTextModified) {
  ScratchDir dir;
  const std::string path = dir / "PART.TXT";
  WriteBytes(path, "one\xAB" "1\xBB two\xAB" "2\xBB");
  auto text = txttest::OpenText(path, 1);
  ct_FileStream stream;
  stream.co_File.Assign(path.c_str());
  stream.co_File.Open(1);
  ct_TextPos at{1, 0};
  EXPECT_EQ(text->ReadFrom(at, stream), 1);
  EXPECT_EQ(SegTexts(*text), (Segs{"one\xAB" "1\xBB", " two\xAB" "2\xBB", "\n"}));
  EXPECT_EQ(text->u_Modified, 1);
  EXPECT_EQ(text->u_ModifiedSinceAutosave, 1);
  EXPECT_EQ(text->o_Undo.CanUndo(), 0);
  // One layout entry over everything read; only its two marks are held.
  ASSERT_EQ(text->o_UpdList.GetLen(), 1);
  // The getters below describe the list's current entry, so the list is set to its first one
  // beforehand.
  text->o_UpdList.First();
  EXPECT_EQ(text->o_UpdList.GetKind(), engine::kUpdLayout);
  EXPECT_EQ(text->o_UpdList.GetFrom(), (ct_TextPos{1, 0}));
  // Segment 3 is the final "\n", and its character 0 is where the text read from the file ends.
  EXPECT_EQ(text->o_UpdList.GetTo(), (ct_TextPos{3, 0}));
  EXPECT_EQ(text->o_Marks.GetLen(), 2);
}

// Called directly, ReadFrom lets its error out as a thrown int instead of having it recorded as a
// load does. The text must still be complete and consistent when the exception has passed.
TEST(TxtFormat, ReadFromFinishesItsClosingStepsWhenAnErrorLeavesIt) {
  ScratchDir dir;
  const std::string path = dir / "LONG.TXT";
  WriteBytes(path, "a\xAB" "1\xBB" + std::string(40000, 'b'));
  auto text = txttest::OpenText(path, 1);
  ct_FileStream stream;
  stream.co_File.Assign(path.c_str());
  stream.co_File.Open(1);
  ct_TextPos at{1, 0};
  const std::optional<int> code = kb::CatchInt([&] { text->ReadFrom(at, stream); });
  EXPECT_EQ(code, std::optional<int>(engine::kFileTooLarge));
  // What was read stays, the layout hears of it, and only the update
  // entry's marks are held.
  EXPECT_EQ(text->GetSegCount(), 2);
  EXPECT_EQ(text->o_Rows[2].GetLen(), engine::kMaxSegChars);
  EXPECT_EQ(text->u_Modified, 1);
  EXPECT_EQ(text->u_ModifiedSinceAutosave, 1);
  ASSERT_EQ(text->o_UpdList.GetLen(), 1);
  text->o_UpdList.First();
  EXPECT_EQ(text->o_UpdList.GetFrom(), (ct_TextPos{1, 0}));
  // Both ends are inclusive of what was kept: the entry runs up to the last character of the cut
  // segment, at its length minus one.
  EXPECT_EQ(text->o_UpdList.GetTo(), (ct_TextPos{2, engine::kMaxSegChars - 1}));
  EXPECT_EQ(text->o_Marks.GetLen(), 2);
}

}  // namespace

namespace {

// Carriage returns behind a file's last terminator are no part of the text:
// the text they load into, attributes included, is the one without them.
TEST(TxtFormat, CarriageReturnsBehindTheLastTerminatorChangeNothingInTheText) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t segmented;
  };
  const Case cases[] = {
      {"line text of one line", " \n", 0},
      {"line text with CR LF", "one\r\ntwo\r\n", 0},
      {"empty line text", "", 0},
      {"segmented, marker last", "x<b>y\xAB" "1\xBB", 1},
      {"segmented, line end behind the marker", "x\xAB" "1\xBB\r\n", 1},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plain = dir / "PLAIN.TXT";
    const std::string trailed = dir / "TRAILED.TXT";
    WriteBytes(plain, c.bytes);
    // For the empty text this makes a file of two carriage returns and nothing else, which must
    // load like a file of no bytes.
    WriteBytes(trailed, c.bytes + "\r\r");
    auto load = [&](const std::string& path) {
      auto text = txttest::OpenText(path, c.segmented);
      // The expression is added between opening and loading, so the load itself sets the tag
      // attributes that the last comparison looks at.
      text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
      text->Load();
      return text;
    };
    auto a = load(plain);
    auto b = load(trailed);
    EXPECT_EQ(SegTexts(*b), SegTexts(*a));
    EXPECT_EQ(States(*b), States(*a));
    EXPECT_EQ(txttest::AttrMaps(*b), txttest::AttrMaps(*a));
  }
}

}  // namespace
