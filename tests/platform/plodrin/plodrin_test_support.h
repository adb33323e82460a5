// A fresh window layer and a private working directory for the tests of the
// import and export library.
#pragma once

#include <filesystem>
#include <string>

#include "platform/dusmora/paths.h"
#include "window_layer_fixture.h"

namespace plodrintest {

using testfiles::ReadAll;
using testfiles::WriteAll;

// Runs in its own directory, which is the current one while the test runs.
class PlodrinTest : public FreshWindowLayerTest {
 protected:
  void SetUp() override {
    SetUpWindowLayer("plodrin");
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    TearDownWindowLayer();
  }
  std::string At(const std::string& name) const { return dir + "/" + name; }
  std::filesystem::path old{};
};

}  // namespace plodrintest
