// The layout's progress goes to whoever set the hook, and nowhere without one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/reflowprogress.h"

TEST(ReflowProgress, ReportsReachTheHookAndNothingHappensWithoutOne) {
  engine::ReportReflowProgress(10);  // no hook: nothing to call
  std::vector<int> seen;
  auto previous = engine::SetReflowProgressHook([&](int percent) { seen.push_back(percent); });
  EXPECT_FALSE(previous);
  engine::ReportReflowProgress(0);
  engine::ReportReflowProgress(100);
  EXPECT_EQ(seen, (std::vector<int>{0, 100}));
  engine::SetReflowProgressHook({});
  engine::ReportReflowProgress(50);
  EXPECT_EQ(seen.size(), 2u);
}
