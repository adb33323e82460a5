/*
 * Checks a byte stream whose storage is a growable vector. Reads and writes move one shared
 * position, a write past the end enlarges the block, and misuse raises an internal error with a
 * fixed code. The stream reaches its bytes through three virtual hooks, so the vector's size is
 * the stream's size.
 */
#include "kelbrin/bstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "internal_error.h"

namespace {

// The block of a byte stream held in a vector.
class VectorStream : public ct_BStream {
 public:
  std::vector<char> co_Bytes;

 protected:
  unsigned GetBlockSize() const override { return static_cast<unsigned>(co_Bytes.size()); }
  // Resizing can move the vector's storage, so a pointer from GetBlock is good only until the next
  // size change.
  void SetBlockSize(unsigned size) override { co_Bytes.resize(size); }
  void* GetBlock() override { return co_Bytes.data(); }
};

TEST(BStream, StringsKeepTheirNul) {
  VectorStream s;
  s.Write("hi");
  EXPECT_EQ(s.co_Bytes.size(), 3u);
  EXPECT_EQ(s.GetPos(), 3u);
  s.Write("");
  // The integer starts at position 4, after three bytes for "hi" and one for the empty string, and
  // ends at 8.
  const int32_t v = 0x01020304;
  s.Write(&v, sizeof v);
  s.Seek(0);
  char text[8] = {};
  s.Read(text);
  EXPECT_STREQ(text, "hi");
  s.Read(text);
  EXPECT_STREQ(text, "");
  int32_t back = 0;
  s.Read(&back, sizeof back);
  EXPECT_EQ(back, v);
  EXPECT_EQ(s.GetPos(), 8u);
}

TEST(BStream, WritesOverwriteAndGrow) {
  VectorStream s;
  s.Write("abcdef", 6);
  s.Seek(4);
  s.Write("XYZ", 3);  // two bytes over, one new
  EXPECT_EQ(std::string(s.co_Bytes.begin(), s.co_Bytes.end()), "abcdXYZ");
  s.Seek(1);
  s.Write("Q", 1);
  EXPECT_EQ(s.co_Bytes.size(), 7u);
  s.Read(nullptr, 0);  // nothing to do
  s.Write(nullptr, 0);
  EXPECT_EQ(s.GetPos(), 2u);
  s.Clear();
  EXPECT_TRUE(s.co_Bytes.empty());
  EXPECT_EQ(s.GetPos(), 0u);
}

TEST(BStream, MisuseIsAnInternalError) {
  VectorStream s;
  s.Write("ab", 2);
  char buf[4] = {};
  EXPECT_ASSERT_CODE(s.Seek(3), "BSTREAM C26");
  EXPECT_ASSERT_CODE(s.Read(buf, 1), "BSTREAM C26");  // at the end
  s.Seek(0);
  EXPECT_ASSERT_CODE(s.Read(buf), "BSTREAM C26");  // no NUL before the end
  const std::vector<char> big(0x10000, 'x');
  EXPECT_ASSERT_CODE(s.Write(big.data(), static_cast<unsigned>(big.size())), "BSTREAM C26");
  EXPECT_EQ(s.co_Bytes.size(), 2u);
  // The failed read and the refused write both left the position at 0, so this one ends exactly at
  // 0xFFFF.
  s.Write(big.data(), 0xFFFF);  // the most a 16-bit position reaches
  EXPECT_EQ(s.GetPos(), 0xFFFFu);
}

}  // namespace
