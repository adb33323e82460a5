// What the compare's link takes from the terminology program's answers:
// lookup answers read within their block, returned rows taken only when
// sound and only for their term marks, and acknowledgements counted only
// from the other program during an initiate.
#include "veskcmp/veskdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/row.h"
#include "platform/carriage/carriage.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/script.h"
#include "veskcmp/compare.h"
#include "row_helpers.h"

namespace {

using cmptest::TestRow;

// Adds a NUL behind each string, so an empty last string gives the second NUL in a row that ends
// the block.
std::string Bytes(std::initializer_list<const char*> strings) {
  std::string out;
  for (const char* s : strings) {
    out += s;
    out += '\0';
  }
  return out;
}

TEST(VeskDictAnswer, Table) {
  struct Case {
    const char* name;
    std::string block;
    std::string result;
    // Counts only strings that still have text after cutting and trimming, so it can be lower than
    // the separators suggest: "A" followed by an emptied string gives one separator and a count of
    // 1.
    int16_t count;
  };
  // In the second case "A" is taken, a separator is added, 0x12 empties "note", and "C" follows
  // the separator already there, so only one stands between them. In the case of 9 bytes the size
  // leaves out the literal's own NUL: "sock" has no end inside the block and is dropped, but its
  // separator remains.
  const Case cases[] = {
      {"one string, then the end", Bytes({"plug", ""}), "plug", 1},
      {"a string emptied by the cut keeps the separator before the third", Bytes({"A", "\x12note", "C", ""}),
       "A\x1C" "C", 2},
      {"only emptied strings follow: the separator stays", Bytes({"A", " \x11x", ""}), "A\x1C", 1},
      {"a string that starts with 0x12 counts nothing", Bytes({"\x12info", ""}), "", 0},
      {"cut at 0x12, then at 0x11, then trimmed", Bytes({" \tmains cable\x11usage\x12" "domain\r\n", ""}),
       "mains cable", 1},
      {"an empty first string is an empty answer", Bytes({"", "late"}), "", 0},
      {"a string cut by the block's end is not read", std::string("plug\0sock", 9), "plug\x1C", 1},
      {"no terminating string: what fits counts", std::string("plug\0", 5), "plug", 1},
      {"an empty block", std::string(), "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ct_VeskDict::Text result;
    // Old content that must be gone afterwards, also when the answer is empty.
    result.Assign("stale");
    EXPECT_EQ(ct_VeskDict::ReadAnswer(c.block.data(), c.block.size(), result), c.count);
    EXPECT_EQ(std::string(result.GetStr(), result.GetLen()), c.result);
  }
}

// A flat record of a row's text with the given attribute letters.
std::vector<uint8_t> Record(const std::string& text, const std::string& attrs, uint16_t flags = 0) {
  const uint16_t capacity = engine::RowCapacityFor(static_cast<uint32_t>(text.size()));
  // The zero fill supplies the NUL behind the text and plain attributes wherever no letter is
  // given.
  std::vector<uint8_t> r(engine::kFlatHeaderBytes + capacity, 0);
  engine::PutFlatU16(r.data(), flags);
  // The capacity spans both halves, text first and attributes from capacity / 2 on, so a wrong
  // capacity also moves the place where attributes are read.
  engine::PutFlatU16(r.data() + 2, capacity);
  engine::PutFlatU16(r.data() + 4, static_cast<uint16_t>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i) {
    r[engine::kFlatHeaderBytes + i] = static_cast<uint8_t>(text[i]);
    r[engine::kFlatHeaderBytes + capacity / 2 + i] = i < attrs.size() ? cmptest::AttrOf(attrs[i]) : 0;
  }
  return r;
}

// Shows one letter per character, and the first matching kind wins: a hit under a marker reads as
// 'm'. A start bit turns the letter into a capital, or gives '^' when it stands alone.
std::string Letters(const ct_Row& row) {
  std::string out;
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    const uint8_t a = row.GetAttr(i);
    char c = '.';
    if (a & engine::kAttrMarker) c = 'm';
    else if (a & engine::kAttrTag) c = 't';
    else if (a & engine::kAttrHit) c = 'h';
    else if (a & 0x70) c = 'c';
    if ((a & engine::kAttrFirst) && c != '.') c = static_cast<char>(c - 'a' + 'A');
    else if (a & engine::kAttrFirst) c = '^';
    out += c;
  }
  return out;
}

// The record answers for the same 23 characters but changes more than hits. Only the hits on
// "Stecker" may come across; the row's own compare mark and marker have to stay.
TEST(VeskDictRow, TakesOnlyTheTermMarksOfASoundRecordOfTheSameText) {
  TestRow row("den Stecker ziehen{80 }", "..................Mmmmm");
  row.row.GetAttrs()[0] = 0x40 | engine::kAttrFirst;  // a compare mark of our own
  row.row.u_Flags = 5;
  std::vector<uint8_t> answer = Record("den Stecker ziehen{80 }", "....Hhhhhhh.......Mmmmm", engine::kRowSearched);
  // Offset of the first attribute byte in the record: the header, then the half of the capacity
  // that holds the text.
  const std::size_t attrs = engine::kFlatHeaderBytes + engine::RowCapacityFor(23) / 2;
  answer[attrs + 0] = 0;       // the peer drops our compare mark
  answer[attrs + 18] = 0x0C;   // and our marker bits, marking a hit there
  ASSERT_TRUE(ct_VeskDict::TakeMarkedRow(answer.data(), answer.size(), row.row, 1));
  EXPECT_EQ(Letters(row.row), "C...Hhhhhhh.......Mmmmm");
  // The exact byte is compared because Letters would show a marker here even if the hit bit had
  // slipped in beside it.
  EXPECT_EQ(row.row.GetAttr(18), engine::kAttrMarker | engine::kAttrFirst);
  // The row's earlier flags, 5, are kept. The record sets only kRowSearched, so kRowHasHits has to
  // follow from the marks taken over.
  EXPECT_EQ(row.row.GetFlags(), 5 | engine::kRowHasHits | engine::kRowSearched);
}

// Each record departs from a good one in a single respect, so a refusal points to one check.
TEST(VeskDictRow, RefusesRecordsThatAreNotTheRow) {
  const std::string text = "den Stecker ziehen";
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    // Kept apart from the record's own size, so a case can announce fewer bytes than the vector
    // really holds.
    std::size_t size;
  };
  std::vector<Case> cases;
  const std::vector<uint8_t> good = Record(text, "....Hhhhhhhh");
  cases.push_back({"a block too short for the capacity", good, good.size() - 1});
  std::vector<uint8_t> capacity = good;
  engine::PutFlatU16(capacity.data() + 2, 0xFFF0);
  cases.push_back({"a capacity beyond the block", capacity, capacity.size()});
  const std::vector<uint8_t> longer = Record(text + "!", "....Hhhhhhhh");
  cases.push_back({"another length", longer, longer.size()});
  const std::vector<uint8_t> other = Record("den Stocker ziehen", "....Hhhhhhhh");
  cases.push_back({"another text", other, other.size()});
  std::vector<uint8_t> unterminated = good;
  unterminated[engine::kFlatHeaderBytes + text.size()] = 'x';
  cases.push_back({"text without its NUL", unterminated, unterminated.size()});
  // Five bytes end in the middle of the length field, which takes bytes 4 and 5.
  cases.push_back({"only a header's worth", good, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRow row(text);
    EXPECT_FALSE(ct_VeskDict::TakeMarkedRow(c.record.data(), c.size, row.row, 1));
    // A refusal is complete: neither marks nor flags may be left from a record that failed part of
    // the way.
    EXPECT_EQ(Letters(row.row), std::string(text.size(), '.'));
    EXPECT_EQ(row.row.GetFlags(), 0);
  }
}

// Windows and atoms outlive a single test, so the state is reset on both sides: before, against
// leftovers of earlier tests, and after, for those that follow.
class VeskDictWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    carriage::ResetForTest();
    win::ResetForTest();
  }
  void TearDown() override {
    carriage::ResetForTest();
    win::ResetForTest();
  }
};

// Open hooks the new link into the compare by itself, but the test keeps the pointer and deletes
// it. That must clear po_Link, since the compare is destroyed later and would otherwise close a
// link that is gone.
TEST_F(VeskDictWindow, WithoutTheProgramEveryCallAnswersNothing) {
  ct_VeskCompare compare;
  ct_VeskDict* dict = ct_VeskDict::Open(compare, nullptr, "");
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(compare.po_Link, dict);
  EXPECT_FALSE(dict->HasServer());
  EXPECT_EQ(dict->i_Busy, 1);  // the switches went nowhere
  // No program: marking is not even asked, so busy stays without harm.
  TestRow row("den Stecker ziehen");
  dict->MarkTerms(&row.row, 1);
  EXPECT_EQ(row.row.GetFlags(), 0);
  // Starts at 7 to prove that a lookup without a server writes the 0 itself.
  int16_t count = 7;
  EXPECT_STREQ(dict->LookupTranslations("Stecker", count), "");
  EXPECT_EQ(count, 0);
  // A second open changes nothing: the compare keeps its first link.
  EXPECT_EQ(ct_VeskDict::Open(compare, nullptr, ""), nullptr);
  // The link's owner deletes it first: the compare forgets it.
  delete dict;
  EXPECT_EQ(compare.po_Link, nullptr);
}

TEST_F(VeskDictWindow, AnAcknowledgementOfOneOfOurOwnWindowsNamesNoServer) {
  ct_VeskCompare compare;
  ct_VeskDict* dict = ct_VeskDict::Open(compare, nullptr, "");
  ASSERT_NE(dict, nullptr);
  // An acknowledgement carries its application and topic as global atoms packed into one long.
  // Such atoms are counted, so each add here has its delete below.
  const ATOM app = GlobalAddAtom("Vandelix");
  const ATOM topic = GlobalAddAtom("BackgroundSearch");
  // Outside the initiate, and from a window of this program: both ignored.
  SendMessage(dict->HWindow, WM_DDE_ACK, dict->HWindow, MAKELONG(app, topic));
  // SendMessage returns only after the window has handled the message, so the field can be read at
  // once.
  EXPECT_EQ(dict->h_Server, 0u);
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
  delete dict;
}

}  // namespace
