// What the alignment tests share: a fresh folder per test, whole files in
// and out, settings loaded from an ini text, and the boxes a user saw.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "align/dicts.h"
#include "align/linganal.h"
#include "align/table.h"
#include "platform/dusmora/errorbox.h"
#include "platform/win/constants.h"
#include "platform/win/script.h"

namespace aligntest {

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AlignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    char pattern[] = "/tmp/corvane-align-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = std::string(pattern) + "/";
    GetAlignTable().Reset();
    GetAlignDicts().FreeDictionary();
    ct_LingAnal::SetLanguagePair(ct_LangPair{});
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    GetAlignTable().Reset();
    GetAlignDicts().FreeDictionary();
    ct_LingAnal::SetLanguagePair(ct_LangPair{});
  }

  // The global settings loaded from an ini text, with the tag table of the
  // format; both loads must succeed.
  ct_AlignTable& Settings(const std::string& ini, const std::string& format = "HTML") {
    const std::string file = dir + "align.ini";
    WriteFile(file, ini);
    ct_AlignTable& t = GetAlignTable();
    EXPECT_EQ(t.LoadOptions(file), 1);
    EXPECT_EQ(t.LoadTagTables(file, format), 1);
    return t;
  }

  std::string dir{};
  win::ScriptedUser user{};
};

}  // namespace aligntest
