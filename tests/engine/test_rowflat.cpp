#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/row.h"
#include "internal_error.h"

using engine::FlatCheck;
using engine::kFlatHeaderBytes;

namespace {

using Bytes = std::vector<uint8_t>;

struct TestRow {
  ct_Row row{};
  explicit TestRow(const std::string& text) { row.Init(text.c_str(), static_cast<uint16_t>(text.size())); }
  ~TestRow() { row.Free(); }
  TestRow(const TestRow&) = delete;
  TestRow& operator=(const TestRow&) = delete;
};

std::string Text(const ct_Row& r) { return std::string(r.GetText(), r.GetLen()); }
Bytes Attrs(const ct_Row& r) { return Bytes(r.GetAttrs(), r.GetAttrs() + r.GetLen()); }

Bytes Flat(const ct_Row& r) {
  Bytes out(kFlatHeaderBytes + r.GetCapacity(), 0xEE);
  r.WriteFlat(out.data());
  return out;
}

}  // namespace

TEST(FlatRecord, ExactBytesOfASmallRow) {
  TestRow r("ab");
  r.row.u_Flags = 0x4010;
  r.row.FillAttr(0, 1, 0x81);
  r.row.FillAttr(1, 1, 0x02);
  const Bytes expected = {0x10, 0x40, 12, 0, 2, 0,               // flags, capacity, length
                          'a',  'b',  0,  0, 0, 0,               // characters, their NUL, gap
                          0x81, 0x02, 0,  0, 0, 0};              // attributes, their NUL, gap
  EXPECT_EQ(Flat(r.row), expected);
}

TEST(FlatRecord, RoundTripKeepsEverything) {
  for (const std::string& text : {std::string(), std::string("Dr\xFC" "cken Sie \x1CS\xAB" "1+\xBB"),
                                  std::string(engine::kRowMaxLen, '\x9B')}) {
    TestRow r(text);
    r.row.u_Flags = 0xA008;
    for (uint16_t i = 0; i < r.row.GetLen(); ++i) r.row.FillAttr(i, 1, static_cast<uint8_t>(i * 7 + 1));
    const Bytes record = Flat(r.row);
    ASSERT_EQ(engine::CheckFlatRecord(record.data(), record.size()), FlatCheck::kOk);

    ct_Row back;
    back.ReadFlat(record.data());
    EXPECT_EQ(back.GetFlags(), 0xA008);
    EXPECT_EQ(back.GetCapacity(), r.row.GetCapacity());
    EXPECT_EQ(back.GetLen(), r.row.GetLen());
    EXPECT_EQ(Text(back), text);
    EXPECT_EQ(Attrs(back), Attrs(r.row));
    EXPECT_EQ(Flat(back), record);
    back.Free();
  }
}

TEST(FlatRecord, ReadFlatAttrTakesFlagsAndAttributesOnly) {
  TestRow source("Hello");
  source.row.u_Flags = 0x4002;
  source.row.FillAttr(1, 3, 4);
  const Bytes record = Flat(source.row);

  TestRow r("World");
  r.row.ReadFlatAttr(record.data());
  EXPECT_EQ(Text(r.row), "World");
  EXPECT_EQ(Attrs(r.row), (Bytes{0, 4, 4, 4, 0}));
  EXPECT_EQ(r.row.GetFlags(), 0x4002);
}

// A record from outside is checked before anything behind its header is
// read; a bad one is refused and the row stays as it was.
TEST(FlatRecord, BadRecordsFromOutsideAreRefused) {
  TestRow good("abcd");
  good.row.FillAttr(0, 4, 2);
  const Bytes valid = Flat(good.row);  // capacity 12, 18 bytes
  auto with = [&](std::size_t at, uint8_t value) {
    Bytes b = valid;
    b[at] = value;
    return b;
  };
  struct Case {
    const char* what;
    Bytes record;
    std::size_t block;  // the bytes the block holds
    FlatCheck expected;
  };
  const Case cases[] = {
      {"header cut", valid, 5, FlatCheck::kShortBlock},
      {"capacity beyond the block", valid, 17, FlatCheck::kShortBlock},
      {"length above the limit", {0, 0, 0xF0, 0xFF, 0xF8, 0x7F}, 0xFFF6, FlatCheck::kTooLong},
      {"capacity too small", with(2, 4), 18, FlatCheck::kBadCapacity},
      {"capacity not the length's", with(2, 28), 64, FlatCheck::kBadCapacity},
      {"length over the text", with(4, 5), 18, FlatCheck::kTextNul},
      {"NUL inside the text", with(6 + 1, 0), 18, FlatCheck::kTextNul},
      {"text terminator missing", with(6 + 4, 'x'), 18, FlatCheck::kTextNul},
      {"attribute terminator missing", with(6 + 6 + 4, 2), 18, FlatCheck::kAttrNul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes block = c.record;
    block.resize(std::max(block.size(), c.block), 0);
    EXPECT_EQ(engine::CheckFlatRecord(block.data(), c.block), c.expected);

    TestRow r("unchanged");
    r.row.FillAttr(0, 9, 8);
    r.row.u_Flags = 1;
    const char* buffer = r.row.GetText();
    EXPECT_EQ(r.row.ReadFlatChecked(block.data(), c.block), c.expected);
    EXPECT_EQ(r.row.ReadFlatAttrChecked(block.data(), c.block), c.expected);
    EXPECT_EQ(r.row.GetText(), buffer);
    EXPECT_EQ(Text(r.row), "unchanged");
    EXPECT_EQ(Attrs(r.row), Bytes(9, 8));
    EXPECT_EQ(r.row.GetFlags(), 1);
  }
  EXPECT_EQ(engine::CheckFlatRecord(nullptr, 100), FlatCheck::kNull);
}

TEST(FlatRecord, CheckedReadsTakeGoodRecords) {
  TestRow source("abcd");
  source.row.u_Flags = 16;
  source.row.FillAttr(2, 2, 0x84);
  Bytes block = Flat(source.row);
  block.resize(engine::kFlatMaxBytes, 0x55);  // the link's whole block

  TestRow r("xy");
  r.row.Free();  // a read gives the row a new buffer
  EXPECT_EQ(r.row.ReadFlatChecked(block.data(), block.size()), FlatCheck::kOk);
  EXPECT_EQ(Text(r.row), "abcd");
  EXPECT_EQ(Attrs(r.row), (Bytes{0, 0, 0x84, 0x84}));
  EXPECT_EQ(r.row.GetFlags(), 16);

  TestRow same("ABCD");
  EXPECT_EQ(same.row.ReadFlatAttrChecked(block.data(), block.size()), FlatCheck::kOk);
  EXPECT_EQ(Text(same.row), "ABCD");
  EXPECT_EQ(Attrs(same.row), (Bytes{0, 0, 0x84, 0x84}));

  TestRow other("ABC");
  EXPECT_EQ(other.row.ReadFlatAttrChecked(block.data(), block.size()), FlatCheck::kOtherLength);
  EXPECT_EQ(Attrs(other.row), Bytes(3, 0));

  const std::string longest(engine::kRowMaxLen, 'z');
  TestRow big(longest);
  const Bytes full = Flat(big.row);
  ASSERT_EQ(full.size(), engine::kFlatMaxBytes);
  r.row.Free();
  EXPECT_EQ(r.row.ReadFlatChecked(full.data(), full.size()), FlatCheck::kOk);
  EXPECT_EQ(r.row.GetLen(), engine::kRowMaxLen);
}
