// The sample project brings earlier translations: an earlier printer's
// guide beside the one being translated. Its network, built from the pairs
// of the project's directory, proposes them for the segments still to do,
// and the compare carries the differences into the proposal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/row.h"
#include "kelbrin/filename.h"
#include "platform/vesk/vesknet.h"
#include "veskcmp/compare.h"
#include "vesk_helpers.h"

namespace {

namespace fs = std::filesystem;
using vesktest::ScratchDir;

struct Proposal {
  std::string source;
  std::string target;
  std::string file;
  int16_t match = 0;
};

class SampleMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(CORVANE_SAMPLE_PROJECT, dir.Path(), fs::copy_options::recursive);
    // As the project gives them: its directory, its tag pattern, its codes.
    net.SetPairDirectory(dir.Path());
    net.SetTagPatterns({"<[!>]*>"}, 0);
    net.Load((dir / "sample.net").c_str(), "ENG", "DEU");
  }
  // The best proposal for a segment of the sample pair, as the network
  // window asks for it.
  Proposal Best(const std::string& text, uint16_t segment) {
    Proposal p;
    const ct_FileName own((dir / "MANUAL.VSK").c_str(), kFnOptional, kFnOptional, kFnOptional, kFnOptional);
    if (net.BeginSearch(text.c_str(), &own, segment) == 0) return p;
    ct_VeskNet::Text source, target;
    ct_FileName file;
    int16_t key = 0, seg = 0;
    net.NextHit(&source, &file, &key, &seg, &p.match);
    net.GetTarget(&target, &key, &seg);
    p.source = source.GetStr();
    p.target = target.GetStr();
    p.file = fs::path(file.GetStr()).filename().string();
    return p;
  }

  ScratchDir dir;
  ct_VeskNet net;
};

TEST_F(SampleMemory, TheSegmentsStillToDoGetProposalsFromTheEarlierGuide) {
  ASSERT_EQ(net.i_State, ct_VeskNet::kLoaded);
  struct Case {
    uint16_t segment;
    const char* text;
    const char* target;
    int16_t match;
  } cases[] = {
      {23, "Connect the printer with the USB cable.", "Verbinden Sie den Drucker mit dem USB-Kabel.", 100},
      {36, "Clean the print head with the enclosed pen every 3 months.",
       "Reinigen Sie den Druckkopf alle 6 Monate mit dem beiliegenden Stift.", 97},
      {29, "Up to 4 lines of 30 characters fit on one label.", "Auf ein Etikett passen bis zu 3 Zeilen mit 24 Zeichen.",
       95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Proposal p = Best(c.text, c.segment);
    EXPECT_EQ(p.file, "TK100.DEU");
    EXPECT_EQ(p.target, c.target);
    EXPECT_EQ(p.match, c.match);
  }
}

TEST_F(SampleMemory, TakingAProposalCarriesTheNewNumberIntoIt) {
  const std::string text = "Clean the print head with the enclosed pen every 3 months.";
  const Proposal p = Best(text, 36);
  ASSERT_EQ(p.source, "Clean the print head with the enclosed pen every 6 months.");
  ct_Row oldRow, newRow, target;
  oldRow.Init(p.source.data(), static_cast<uint16_t>(p.source.size()));
  newRow.Init(text.data(), static_cast<uint16_t>(text.size()));
  target.Init(p.target.data(), static_cast<uint16_t>(p.target.size()));
  ct_VeskCompare compare;
  compare.Compare(&oldRow, &newRow, &target, 0, 0, p.match, 1);
  EXPECT_EQ(std::string(target.GetText(), target.GetLen()),
            "Reinigen Sie den Druckkopf alle \x10" "3\x11 Monate mit dem beiliegenden Stift.");
  oldRow.Free();
  newRow.Free();
  target.Free();
}

}  // namespace
