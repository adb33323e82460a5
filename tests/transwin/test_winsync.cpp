// The synchronised windows of the sample pair without terminology: partner
// positions, the segment-state navigation and the sync modes.
#include <gtest/gtest.h>

#include "transwin_fixture.h"

namespace {

using namespace transwintest;
using engine::kStateNotTranslated;

TEST_F(PairTest, ThePairGetsItsTranslationWindows) {
  OpenSample();
  EXPECT_STREQ(src->GetClassName(), "Src");
  EXPECT_STREQ(dst->GetClassName(), "Dst");
  EXPECT_STREQ(dic->GetClassName(), "Dic");
  EXPECT_STREQ(rem->GetClassName(), "Rem");
  EXPECT_EQ(src->PartnerMask(), 0x20000u);
  EXPECT_EQ(dst->PartnerMask(), 0x10000u);
  EXPECT_EQ(rem->PartnerMask(), 0x30000u);
  EXPECT_EQ(dst->u_SyncMode, winsync::kOn);
}

}  // namespace
