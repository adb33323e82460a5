#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/row.h"
#include "internal_error.h"

using engine::FlatCheck;
using engine::RowCapacityFor;

namespace {

using Bytes = std::vector<uint8_t>;

// A row that frees itself, for tests only.
struct TestRow {
  ct_Row row{};
  explicit TestRow(const std::string& text) { row.Init(text.c_str(), static_cast<uint16_t>(text.size())); }
  TestRow() { row.InitEmpty(); }
  ~TestRow() { row.Free(); }
  TestRow(const TestRow&) = delete;
  TestRow& operator=(const TestRow&) = delete;
};

std::string Text(const ct_Row& r) { return std::string(r.GetText(), r.GetLen()); }
Bytes Attrs(const ct_Row& r) { return Bytes(r.GetAttrs(), r.GetAttrs() + r.GetLen()); }

void SetAttrs(ct_Row& r, const Bytes& attrs) {
  ASSERT_EQ(attrs.size(), r.GetLen());
  std::memcpy(r.GetAttrs(), attrs.data(), attrs.size());
}

// The invariants every operation keeps: both halves NUL-terminated and the
// capacity the length gives.
void ExpectWellFormed(const ct_Row& r) {
  EXPECT_EQ(r.GetCapacity(), RowCapacityFor(r.GetLen()));
  EXPECT_EQ(r.GetText()[r.GetLen()], '\0');
  EXPECT_EQ(r.GetAttrs()[r.GetLen()], 0);
  EXPECT_EQ(std::strlen(r.GetText()), r.GetLen());
}

}  // namespace

TEST(RowCapacity, PowerOfTwoStepsUpToTheLinkBlock) {
  struct Case {
    uint32_t length;
    uint16_t capacity;
  };
  const Case cases[] = {{0, 4},         {1, 4},         {2, 12},        {5, 12},     {6, 28},
                        {13, 28},       {14, 60},       {16379, 32764}, {16380, 32764},
                        {16381, 32764}, {16382, 65520}, {32758, 65520}, {32759, 65520}};
  for (const Case& c : cases) EXPECT_EQ(RowCapacityFor(c.length), c.capacity) << "length " << c.length;
  static_assert(engine::kFlatMaxBytes == 0xFFF6);
}

TEST(Row, EmptyAndInitialisedRows) {
  TestRow empty;
  EXPECT_EQ(empty.row.GetCapacity(), 4);
  EXPECT_EQ(empty.row.GetLen(), 0);
  EXPECT_EQ(empty.row.GetFlags(), 0);
  EXPECT_EQ(empty.row.GetText()[0], '\0');
  EXPECT_EQ(empty.row.GetAttrs()[0], 0);

  TestRow r("Guten Tag.\xAB" "1\xBB");
  EXPECT_EQ(Text(r.row), "Guten Tag.\xAB" "1\xBB");
  EXPECT_EQ(Attrs(r.row), Bytes(13, 0));
  ExpectWellFormed(r.row);

  r.row.Assign("kurz", 4);
  EXPECT_EQ(Text(r.row), "kurz");
  EXPECT_EQ(Attrs(r.row), Bytes(4, 0));
  ExpectWellFormed(r.row);
  r.row.Free();
  EXPECT_EQ(r.row.GetText(), nullptr);
  r.row.Free();  // a second Free does nothing
  r.row.InitEmpty();
}

TEST(Row, InsertKeepsAttributesWithTheirCharacters) {
  TestRow r("abcde");  // capacity 12
  SetAttrs(r.row, {1, 2, 3, 4, 5});
  r.row.Insert(2, "XY", 2);  // capacity 28: the attribute half moves
  EXPECT_EQ(Text(r.row), "abXYcde");
  EXPECT_EQ(Attrs(r.row), (Bytes{1, 2, 0, 0, 3, 4, 5}));
  ExpectWellFormed(r.row);

  r.row.Insert(7, "!", 1);  // at the end: appends
  EXPECT_EQ(Text(r.row), "abXYcde!");
  EXPECT_EQ(Attrs(r.row), (Bytes{1, 2, 0, 0, 3, 4, 5, 0}));
  r.row.Insert(0, "", 0);
  EXPECT_EQ(Text(r.row), "abXYcde!");
  ExpectWellFormed(r.row);
}

TEST(Row, InsertFromItsOwnText) {
  TestRow r("abc");
  r.row.Insert(3, r.row.GetText(), 3);
  r.row.Insert(0, r.row.GetText() + 1, 5);  // grows past 12: the source moves
  EXPECT_EQ(Text(r.row), "bcabcabcabc");
  ExpectWellFormed(r.row);
}

TEST(Row, DeleteAndTruncate) {
  TestRow r("0123456789abcdefg");  // 17 characters, capacity 60
  Bytes attrs(17);
  for (int i = 0; i < 17; ++i) attrs[i] = static_cast<uint8_t>(i + 1);
  SetAttrs(r.row, attrs);

  r.row.Delete(3, 0);
  EXPECT_EQ(Attrs(r.row), attrs);
  r.row.Delete(1, 12);  // shrinks to capacity 12: moves before reallocating
  EXPECT_EQ(Text(r.row), "0defg");
  EXPECT_EQ(Attrs(r.row), (Bytes{1, 14, 15, 16, 17}));
  ExpectWellFormed(r.row);

  r.row.Delete(3, 2);  // the tail: a truncation
  EXPECT_EQ(Text(r.row), "0de");
  EXPECT_EQ(Attrs(r.row), (Bytes{1, 14, 15}));
  ExpectWellFormed(r.row);

  r.row.Truncate(0);
  EXPECT_EQ(r.row.GetLen(), 0);
  EXPECT_EQ(r.row.GetCapacity(), 4);
  ExpectWellFormed(r.row);
}

// Random edits against a shadow string and attribute vector, across many
// capacity changes in both directions.
TEST(Row, RandomEditsMatchAShadowModel) {
  std::mt19937 rng(4711);
  TestRow r;
  std::string text;
  Bytes attrs;
  for (int step = 0; step < 3000; ++step) {
    const auto len = static_cast<uint16_t>(text.size());
    const int op = static_cast<int>(rng() % 4);
    const auto col = static_cast<uint16_t>(rng() % (len + 1u));
    if (op <= 1 || len == 0) {
      const auto n = static_cast<uint16_t>(rng() % (step % 7 == 0 ? 300 : 6));
      std::string chars(n, '\0');
      for (char& ch : chars) ch = static_cast<char>('a' + rng() % 26);
      r.row.Insert(col, chars.c_str(), n);
      text.insert(col, chars);
      attrs.insert(attrs.begin() + col, n, 0);
    } else if (op == 2) {
      const auto n = static_cast<uint16_t>(rng() % (len - col + 1u));
      r.row.Delete(col, n);
      text.erase(col, n);
      attrs.erase(attrs.begin() + col, attrs.begin() + col + n);
    } else {
      const auto n = static_cast<uint16_t>(rng() % (len - col + 1u));
      const auto value = static_cast<uint8_t>(1 + rng() % 255);
      r.row.FillAttr(col, n, value);
      std::fill(attrs.begin() + col, attrs.begin() + col + n, value);
    }
    ASSERT_EQ(Text(r.row), text) << "step " << step;
    ASSERT_EQ(Attrs(r.row), attrs) << "step " << step;
    ExpectWellFormed(r.row);
  }
}

TEST(Row, Overwrite) {
  TestRow r("abcdef");
  SetAttrs(r.row, {1, 1, 1, 1, 1, 1});
  r.row.Overwrite(4, "XY");
  EXPECT_EQ(Text(r.row), "abcdXY");
  EXPECT_EQ(Attrs(r.row), Bytes(6, 1));
}

TEST(RowAttributes, SetAttrStopsAtTheSkipMask) {
  struct Case {
    const char* what;
    Bytes before;
    Bytes after;
  };
  const Case cases[] = {
      {"marker at 6..9", {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 1, 1, 1, 1}},
      {"marker at 3 alone", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, {2, 2, 2, 1, 0, 0, 0, 0, 0, 0}},
      {"no marker", {0, 128, 4, 0, 0, 0, 0, 0, 0, 0}, {2, 130, 6, 2, 2, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    TestRow r("0123456789");
    SetAttrs(r.row, c.before);
    r.row.SetAttr(0, 10, 2, 1);
    EXPECT_EQ(Attrs(r.row), c.after) << c.what;
  }
}

TEST(RowAttributes, ClearFillCopyAndZero) {
  TestRow r("abcdef");
  SetAttrs(r.row, {0x84, 0x86, 0x04, 0x80, 0x06, 0x01});
  r.row.ClearAttrBits(4);  // an attribute left at 128 becomes 0
  EXPECT_EQ(Attrs(r.row), (Bytes{0, 0x82, 0, 0, 0x02, 0x01}));

  SetAttrs(r.row, {3, 3, 7, 3, 1, 3});
  r.row.ClearAttr(1, 4, 2);
  EXPECT_EQ(Attrs(r.row), (Bytes{3, 1, 5, 1, 1, 3}));
  r.row.ClearAttrValue(0, 5, 1);
  EXPECT_EQ(Attrs(r.row), (Bytes{3, 0, 5, 0, 0, 3}));
  r.row.FillAttr(2, 3, 9);
  EXPECT_EQ(Attrs(r.row), (Bytes{3, 0, 9, 9, 9, 3}));
  r.row.SetAttrBytes(4, "\x81\x82\x83");  // cut at the row's end
  EXPECT_EQ(Attrs(r.row), (Bytes{3, 0, 9, 9, 0x81, 0x82}));
  EXPECT_EQ(r.row.GetAttrs()[6], 0);
  r.row.ZeroAttrs();
  EXPECT_EQ(Attrs(r.row), Bytes(6, 0));
}

TEST(RowAttributes, TagPatternsMarkMatchesBeforeTheMarker) {
  const std::string text = "Die <b>Taste</b> dr\xFC" "cken <x\xAB" "12\xBB";
  TestRow r(text);
  const auto marker = static_cast<uint16_t>(text.find('\xAB'));
  const auto len = static_cast<uint16_t>(text.size());
  r.row.SetAttr(marker, len - marker, 1, 0);
  r.row.SetAttr(marker, 1, 128, 0);
  Bytes expected(len, 0);
  for (std::size_t i = marker; i < len; ++i) expected[i] = 1;
  expected[marker] = 129;

  ct_RegExpr tags("<[!>]*>", 1, 0);  // "<x" has no closing '>': no match there
  r.row.MarkRegExpr(tags);
  for (std::size_t i : {text.find("<b>"), text.find("</b>")}) {
    ASSERT_LT(i, text.size());
    expected[i] = 130;
    for (std::size_t j = i + 1; text[j - 1] != '>'; ++j) expected[j] = 2;
  }
  EXPECT_EQ(Attrs(r.row), expected);

  ct_RegExpr toEnd("<x[!>]*", 1, 0);  // runs on into the marker
  r.row.MarkRegExpr(toEnd);
  const std::size_t open = text.find("<x");
  ASSERT_LT(open, text.size());
  expected[open] = 130;
  expected[open + 1] = 2;
  EXPECT_EQ(Attrs(r.row), expected);

  ct_RegExpr empty("q*", 1, 0);  // an empty match ends the expression
  r.row.MarkRegExpr(empty);
  EXPECT_EQ(Attrs(r.row), expected);
}

// The marking scans each row with old positions on; a negated term's
// candidates must not come from an earlier search's cache.
TEST(RowAttributes, NegatedTagPatternsMarkWhatFreshSearchesFind) {
  TestRow r("ab");
  ct_RegExpr tags("a|(!ab)b", 1, 0);  // a at 0, then b at 1: not where "ab" begins
  r.row.MarkRegExpr(tags);
  EXPECT_EQ(Attrs(r.row), (Bytes{130, 130}));
}

TEST(RowLimits, TheLongestRow) {
  const std::string longest(engine::kRowMaxLen, 'x');
  TestRow r(longest);
  EXPECT_EQ(r.row.GetCapacity(), 65520);
  ExpectWellFormed(r.row);
  EXPECT_ASSERT_CODE(r.row.Insert(0, "y", 1), "ROW C64");
  EXPECT_ASSERT_CODE(r.row.SetLen(engine::kRowMaxLen + 1), "ROW C64");
  EXPECT_EQ(Text(r.row), longest);
  ct_Row tooLong;
  const std::string over(engine::kRowMaxLen + 1u, 'x');
  EXPECT_ASSERT_CODE(tooLong.Init(over.c_str(), static_cast<uint16_t>(over.size())), "ROW C49");
}

TEST(RowLimitsDeathTest, GrowingTheLongestRowEndsTheProgram) {
  EXPECT_INTERNAL_ERROR(
      {
        const std::string longest(engine::kRowMaxLen, 'x');
        TestRow r(longest);
        r.row.Insert(5, "y", 1);
      },
      "ROW C64");
}

TEST(RowChecks, PreconditionCodes) {
  TestRow r("abcd");
  ct_Row noBuffer;
  unsigned char record[64] = {};
  r.row.WriteFlat(record);
  unsigned char otherLength[64] = {};
  TestRow five("abcde");
  five.row.WriteFlat(otherLength);
  unsigned char zeroCapacity[8] = {0, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* code;
  };
  const Case cases[] = {
      {"Init null", [&] { ct_Row x; x.Init(nullptr, 0); }, "ROW C101"},
      {"Assign null", [&] { r.row.Assign(nullptr, 0); }, "ROW C119"},
      {"Overwrite past the end", [&] { r.row.Overwrite(3, "xy"); }, "ROW C150"},
      {"Overwrite null", [&] { r.row.Overwrite(0, nullptr); }, "ROW C150"},
      {"Insert past the end", [&] { r.row.Insert(5, "x", 1); }, "ROW C164"},
      {"Insert null", [&] { r.row.Insert(0, nullptr, 1); }, "ROW C164"},
      {"Truncate", [&] { r.row.Truncate(5); }, "ROW C186"},
      {"Delete column", [&] { r.row.Delete(5, 0); }, "ROW C203"},
      {"Delete count", [&] { r.row.Delete(2, 3); }, "ROW C203"},
      {"SetAttr", [&] { r.row.SetAttr(1, 4, 2, 0); }, "ROW C231"},
      {"ClearAttr", [&] { r.row.ClearAttr(5, 0, 2); }, "ROW C249"},
      {"ClearAttrValue", [&] { r.row.ClearAttrValue(0, 5, 2); }, "ROW C264"},
      {"FillAttr", [&] { r.row.FillAttr(4, 1, 2); }, "ROW C284"},
      {"SetAttrBytes", [&] { r.row.SetAttrBytes(5, "x"); }, "ROW C298"},
      {"ReadFlat null", [&] { noBuffer.ReadFlat(nullptr); }, "ROW C335"},
      {"ReadFlat no capacity", [&] { noBuffer.ReadFlat(zeroCapacity); }, "ROW C340"},
      {"WriteFlat null", [&] { r.row.WriteFlat(nullptr); }, "ROW C349"},
      {"WriteFlat no buffer", [&] { noBuffer.WriteFlat(record); }, "ROW C350"},
      {"ReadFlatAttr null", [&] { r.row.ReadFlatAttr(nullptr); }, "ROW C363"},
      {"ReadFlatAttr no buffer", [&] { noBuffer.ReadFlatAttr(record); }, "ROW C364"},
      {"ReadFlatAttr other length", [&] { r.row.ReadFlatAttr(otherLength); }, "ROW C368"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_ASSERT_CODE(c.call(), c.code);
  }
  EXPECT_EQ(Text(r.row), "abcd");
}

TEST(RowChecksDeathTest, OtherLengthOfAttributeRecord) {
  EXPECT_INTERNAL_ERROR(
      {
        TestRow r("abcd");
        TestRow five("abcde");
        unsigned char record[64] = {};
        five.row.WriteFlat(record);
        r.row.ReadFlatAttr(record);
      },
      "ROW C368");
}
