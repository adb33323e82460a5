// A fresh temporary directory for each file test, removed afterwards, with
// helpers that put and read whole files behind the back of the classes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kelbrin/binfile.h"

class FileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "corvane-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    s_Dir = templ;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(s_Dir, ec);
  }

  std::string Path(const std::string& name) const { return s_Dir + "/" + name; }

  static void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
  }
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file whose bytes are a repeating pattern, so any misplaced window shows.
  static std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
  }

  std::string s_Dir;
};

// File objects built while it lives use the given window size, so that short
// texts cross many windows.
class BufferSizeScope {
 public:
  explicit BufferSizeScope(unsigned size) { ct_BinFile::SetBufferSize(size); }
  ~BufferSizeScope() { ct_BinFile::SetBufferSize(u_Saved); }
  BufferSizeScope(const BufferSizeScope&) = delete;
  BufferSizeScope& operator=(const BufferSizeScope&) = delete;

 private:
  unsigned u_Saved = ct_BinFile::GetBufferSize();
};
