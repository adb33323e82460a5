// The dialogs and texts of printing, help, spelling, the stores and the
// import and export library are there in German, English and French.
#include <gtest/gtest.h>

#include "platform/win/res_load.h"

namespace {

TEST(OutsideResources, EveryDialogAndTextInEachLanguage) {
  win::UseProgramResources();
  const UINT dialogs[] = {30600, 30610, 30620, 30630, 30640, 30650};
  const UINT strings[] = {30600, 30602, 30603, 30604, 30605, 30606, 30607, 30620, 30621, 30630, 30631,
                          30632, 30640, 30641, 30642, 30643, 30644, 30645, 30646, 30647, 30648, 30649, 30650,
                          30651, 30652, 30653, 30654, 30655, 30657, 30658, 30659, 30660, 30661, 30662,
                          30663, 30664};
  for (UINT base : {0u, 1000u, 2000u}) {
    for (UINT d : dialogs) EXPECT_NE(win::FindDialogTemplate(0, d + base), nullptr) << d + base;
    for (UINT s : strings) EXPECT_NE(win::FindString(0, s + base), nullptr) << s + base;
    for (UINT help = 30700; help <= 30713; ++help) EXPECT_NE(win::FindString(0, help + base), nullptr) << help + base;
    win::SetLanguageBase(static_cast<int16_t>(base));
    EXPECT_EQ(win::FindDialogTemplate(0, "PrintDialog"), win::FindDialogTemplate(0, 30600 + base));
  }
  win::SetLanguageBase(0);
}

}  // namespace
