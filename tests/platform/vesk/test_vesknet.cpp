#include "platform/vesk/vesknet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vesk_helpers.h"

namespace {

using vesktest::ScratchDir;
using vesktest::Seg;
using vesktest::TextFile;
using vesktest::WriteFile;

struct Found {
  int16_t status = 0;
  std::string source;
  std::string file;
  int16_t key = 0;
  int16_t seg = 0;
  int16_t match = 0;
};

std::vector<Found> Drain(ct_VeskNet& net, std::size_t most = 100) {
  std::vector<Found> out;
  for (std::size_t i = 0; i < most; ++i) {
    Found f;
    ct_VeskNet::Text source;
    ct_FileName file;
    f.status = net.NextHit(&source, &file, &f.key, &f.seg, &f.match);
    f.source = source.GetStr();
    f.file = file.GetStr();
    out.push_back(f);
    if (f.status == ct_VeskNet::kNoMoreHits) break;
  }
  return out;
}

class VeskNet : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "manual.DEU", TextFile({{"Die Pumpe ist aus."},
                                            {"Seite 12 von 40"},
                                            {"Drücken Sie <b>Start</b>."},
                                            {"Der Filter muss jede Woche gereinigt werden."}}));
    WriteFile(dir / "manual.ENU", TextFile({{"The pump is off.", '*'},
                                            {"Page 12 of 40", '+'},
                                            {"Press \x10<b>\x11Start\x10</b>\x11.", '+'},
                                            {"The filter must be cleaned every week."}}));
    net.SetPairDirectory(dir.Path());
  }
  void Load() { net.Load((dir / "net.db").c_str(), "DEU", "ENU"); }

  ScratchDir dir;
  ct_VeskNet net;
};

TEST_F(VeskNet, NotLoadedFindsNothing) {
  EXPECT_EQ(net.BeginSearch("Die Pumpe ist aus.", nullptr), 0);
  EXPECT_EQ(Drain(net).back().status, ct_VeskNet::kNoMoreHits);
  net.Load("", "DEU", "ENU");
  EXPECT_EQ(net.i_State, 1);
  EXPECT_EQ(net.BeginSearch("Die Pumpe ist aus.", nullptr), 0);
}

TEST_F(VeskNet, LoadsThePairsOfTheDirectory) {
  Load();
  EXPECT_EQ(net.i_State, ct_VeskNet::kLoaded);
  EXPECT_EQ(net.i_Reattach, 1);
  net.Attach(nullptr);
  EXPECT_EQ(net.i_Reattach, 0);
  ASSERT_EQ(net.BeginSearch("Die Pumpe ist aus.", nullptr), 1);
  const std::vector<Found> hits = Drain(net);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].status, ct_VeskNet::kFileHit);
  EXPECT_EQ(hits[0].source, "Die Pumpe ist aus.");
  EXPECT_EQ(hits[0].file, dir / "manual.ENU");
  EXPECT_EQ(hits[0].seg, 1);
  EXPECT_EQ(hits[0].match, 100);
  EXPECT_EQ(hits[1].status, ct_VeskNet::kNoMoreHits);
  EXPECT_EQ(Drain(net).back().status, ct_VeskNet::kNoMoreHits);  // and stays so

  ct_VeskNet::Text target;
  int16_t key = hits[0].key, seg = hits[0].seg;
  EXPECT_EQ(net.GetTarget(&target, &key, &seg), 16);
  EXPECT_STREQ(target.GetStr(), "The pump is off.");
}

}  // namespace
