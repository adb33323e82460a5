// Signatures of segments and their comparison, and the work segments that
// carry them.
#include "align/segment.h"
#include "align/signature.h"
#include "align_test_support.h"
#include "internal_error.h"

namespace {

const char kHtml[] =
    "[CodeWords - HTML]\nB=80 0 0\nI=80 0 0\np=50 0 0\na=60 1 0\nlo=10 0 0\n"
    "[Markers - HTML]\nTable=70 1 0\nHeading=90 0 0\n";

// The entries as "name[attribute]" joined by blanks.
std::string Show(const ct_Signature& s) {
  std::string out;
  for (int i = 1; i <= s.Count(); ++i) {
    const ct_SigEntry e = s.GetEntry(i);
    if (!out.empty()) out += ' ';
    out += GetAlignTable().GetTag(e.i_Tag).s_Name;
    if (e.i_HasAttr) out += "[" + e.s_Attr + "]";
  }
  return out;
}

class Signatures : public aligntest::AlignTest {};

TEST_F(Signatures, StandardModeFindsCodeWordsAndMarkers) {
  Settings(kHtml);
  struct Case {
    const char* text;
    const char* entries;
  };
  const Case cases[] = {
      {"plain text", ""},
      {"<B>bold</B> and <I>it</I>", "B I"},  // "/B" is no table entry
      {"<B class=x>", "B"},                    // a name ends at a blank too
      {"<B", ""},                              // ends at the end of the text
      {"<B<I>", ""},                           // runs into '<': no entry, and that '<' is passed
      {"<a href=\"x\">", "a[]"},               // '<' tags read their attribute from the terminator
      {"|Table(2) x", "Table[(2]"},
      {"|FMT - Table(2) x", "Table[(2]"},
      {"|Heading<B>", "Heading"},              // the marker's terminator '<' is skipped
      {"|heading |Head", ""},
      {"<p>\n<lo>", "p lo"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(ct_Signature(c.text)), c.entries) << c.text;
  const std::string longName = "<" + std::string(256, 'B') + ">";
  EXPECT_EQ(Show(ct_Signature(longName.c_str())), "");
}

TEST_F(Signatures, FullTagsModeFindsEveryEntryAnywhere) {
  Settings("[CodeWords - X]\nab=40 1 0\n[Symbols - X]\n&nbsp;=2\n[Generals - X]\nFullTags=1\nAttrEnd=;\n", "X");
  struct Case {
    const char* text;
    const char* entries;
  };
  const Case cases[] = {
      {"wo&nbsp;rd", "&nbsp;"},
      {"xabQQ;abz", "ab[QQ] ab[z]"},
      {"&nbsp&nbsp;", "&nbsp;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(ct_Signature(c.text)), c.entries) << c.text;
}

TEST_F(Signatures, AnEmptyKeyInFullTagsModeMatchesNothing) {
  // An empty name would match at every position without moving the scan.
  Settings("[CodeWords - X]\nab=40 0 0\n=50 0 0\n[Generals - X]\nFullTags=1\n", "X");
  EXPECT_EQ(Show(ct_Signature("x ab y")), "ab");
  int16_t length = -1;
  EXPECT_EQ(GetAlignTable().FindTagAt("x", length), 0);
}

TEST_F(Signatures, ComparisonWeighsMatchesAgainstMisses) {
  Settings(kHtml);
  struct Case {
    const char* first;
    const char* second;
    int16_t partial;
    int16_t probability;
  };
  const Case cases[] = {
      {"", "", 0, 50},
      {"<B>", "<B>", 0, 90},
      {"<B><I>", "<B><I>", 0, 98},
      {"<B><I>", "<I><B>", 0, 42},   // the first signature's B is skipped
      {"<B><p>", "<I><p>", 0, 35},   // a substitution
      {"<B>", "<I>", 0, 2},
      {"<B>", "", 0, 10},
      {"<B>", "", 1, 50},            // partial: leftovers do not count
      {"<lo><B>", "<B><lo>", 0, 80},  // the light entry is skipped, not B
      {"<B><lo>", "<lo><B>", 0, 80},
      {"|Table(2)", "|Table(2)", 0, 85},
      {"|Table(2)", "|Table(3)", 0, 4},  // attributes differ
  };
  for (const Case& c : cases)
    EXPECT_EQ(ct_Signature(c.first).CompareSignatures(ct_Signature(c.second), c.partial), c.probability)
        << c.first << " / " << c.second;
}

TEST_F(Signatures, WeightsOutsideTheRangeAreAnInternalError) {
  int16_t p = 101;
  EXPECT_ASSERT_CODE(ct_Signature::OrCombine(p, 10), "SIGNATUR C180");
  p = 50;
  EXPECT_ASSERT_CODE(ct_Signature::OrCombine(p, -1), "SIGNATUR C180");
  EXPECT_ASSERT_CODE(ct_Signature(nullptr), "SIGNATUR C41");
}

TEST_F(Signatures, AWorkSegmentDropsItsMarkerAndTrims) {
  Settings(kHtml);
  struct Case {
    const char* stored;
    const char* kept;
  };
  const Case cases[] = {
      {"Text \xAB" "12\xBB", "Text"},
      {"a \xAB" "b\xBB c \xAB" "12\xBB", "a \xAB" "b\xBB c"},  // only from the last opening one
      {" \tText\x1E" "7\x1F", "Text"},
      {"\r\nText\n", "Text"},
      {"no opening\xBB", "no opening\xBB"},
      {"", ""},
  };
  for (const Case& c : cases) {
    ct_AlignSegment s;
    s.SetText(c.stored, "visible", 1);
    EXPECT_EQ(s.StoredText(), c.kept) << c.stored;
    EXPECT_STREQ(s.PlainText(), "visible");
  }
  ct_AlignSegment empty;
  empty.SetText(nullptr, "ignored", 1);
  EXPECT_EQ(empty.StoredText(), "");
  EXPECT_STREQ(empty.PlainText(), "");
}

TEST_F(Signatures, AppendingJoinsTextsAndSignatures) {
  Settings(kHtml);
  ct_AlignSegment a, b, work;
  a.SetText("<B>Eins \xAB" "1\xBB", "Eins", 1);
  b.SetText("<I>Zwei", "Zwei", 1);
  work.Append(&a);
  EXPECT_EQ(work.StoredText(), "<B>Eins");  // no blank before the first
  work.Append(&b);
  EXPECT_EQ(work.StoredText(), "<B>Eins <I>Zwei");
  EXPECT_STREQ(work.PlainText(), "Eins Zwei");
  EXPECT_EQ(Show(*work.Signature()), "B I");
  EXPECT_EQ(work.Counts(0).bytes, 9);
  EXPECT_EQ(work.Counts(0).words, 2);
  ct_AlignSegment c;
  c.SetText("<B>Eins <I>Zwei\xAB" "9\xBB", "x", 1);
  EXPECT_EQ(work.EqualText(c), 1);
  EXPECT_EQ(work.SignatureProbability(c), 98);
  EXPECT_ASSERT_CODE(work.Append(nullptr), "SEGMENT C88");
}

}  // namespace
