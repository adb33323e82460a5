// Helpers for tests of texts and their files: a scratch directory, whole
// files as byte strings, texts loaded with the right marker kind, scripted
// answers to the file questions and a file layer that fails on request.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/txtfile.h"
#include "engine/txtfileio.h"
#include "engine/txtprompt.h"
#include "platform/win/constants.h"
#include "txt_helpers.h"

namespace txttest {

// The fixture files beside this header.
inline std::string FixturePath(const std::string& name) {
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/fixtures/" + name;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string& path) {
  struct stat st = {};
  return ::stat(path.c_str(), &st) == 0;
}

// Moves a file's modification time back, so that a file written later in
// the test is newer whatever the clock's grain.
inline void Age(const std::string& path, int seconds) {
  struct stat st = {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_sec -= seconds;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A fresh directory, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/txtfile-XXXXXX";
    co_Path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchDir() {
    if (!co_Path.empty()) std::system(("rm -rf '" + co_Path + "'").c_str());
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string operator/(const std::string& name) const { return co_Path + "/" + name; }
  const std::string& Path() const { return co_Path; }
  // The names in the directory, sorted, separated by blanks.
  std::string List() const {
    std::string out;
    FILE* ls = ::popen(("LC_ALL=C ls -A '" + co_Path + "'").c_str(), "r");
    char line[512];
    while (ls && std::fgets(line, sizeof line, ls)) {
      std::string name = line;
      if (!name.empty() && name.back() == '\n') name.pop_back();
      out += (out.empty() ? "" : " ") + name;
    }
    if (ls) ::pclose(ls);
    return out;
  }

 private:
  std::string co_Path{};
};

// A text object for the file with the marker kind its file needs.
inline std::unique_ptr<ct_TxtFile> OpenText(const std::string& path, int16_t segmented,
                                            engine::MarkerKind kind = engine::MarkerKind::kPair) {
  auto text = std::make_unique<ct_TxtFile>(path.c_str(), segmented);
  if (!segmented)
    kind = engine::MarkerKind::kLine;
  else if (text->u_CtrlMode && kind == engine::MarkerKind::kPair)
    kind = engine::MarkerKind::kCtrl;
  Prepare(*text, kind, text->u_CtrlMode);
  return text;
}

inline std::unique_ptr<ct_TxtFile> LoadText(const std::string& path, int16_t segmented,
                                            engine::MarkerKind kind = engine::MarkerKind::kPair) {
  auto text = OpenText(path, segmented, kind);
  text->Load();
  return text;
}

// The bytes of a whole text as its file would hold them.
inline std::string Written(ct_TxtFile& text, const ScratchDir& dir) {
  const std::string copy = dir / "written.copy";
  EXPECT_EQ(text.WriteTo(copy.c_str(), 0), 1);
  std::string bytes = ReadBytes(copy);
  ::unlink(copy.c_str());
  return bytes;
}

// Answers the questions in the order expected; any other question fails
// the test and is cancelled.
class ScriptedPrompt : public engine::TextPrompt {
 public:
  ScriptedPrompt() : po_Previous(engine::SetTextPrompt(this)) {}
  ~ScriptedPrompt() override {
    engine::SetTextPrompt(po_Previous);
    EXPECT_TRUE(o_Expected.empty()) << o_Expected.size() << " question(s) never asked, first: "
                                    << (o_Expected.empty() ? "" : o_Expected.front().caption);
  }
  ScriptedPrompt(const ScriptedPrompt&) = delete;
  ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

  void Expect(const std::string& caption, const std::string& text, UINT style, int answer) {
    o_Expected.push_back({caption, text, style, answer});
  }
  int Ask(HWND, const std::string& text, const std::string& caption, UINT style) override {
    if (o_Expected.empty()) {
      ADD_FAILURE() << "unexpected question: " << caption << ": " << text;
      return IDCANCEL;
    }
    const Question q = o_Expected.front();
    o_Expected.pop_front();
    EXPECT_EQ(caption, q.caption);
    EXPECT_EQ(text, q.text);
    EXPECT_EQ(style, q.style);
    return q.answer;
  }

 private:
  struct Question {
    std::string caption;
    std::string text;
    UINT style;
    int answer;
  };
  std::deque<Question> o_Expected{};
  engine::TextPrompt* po_Previous = nullptr;
};

// The host's file calls, one of which fails when asked to.
class FailingLayer : public engine::FileLayer {
 public:
  FailingLayer() : po_Previous(engine::SetFileLayer(this)) {}
  ~FailingLayer() override { engine::SetFileLayer(po_Previous); }
  FailingLayer(const FailingLayer&) = delete;
  FailingLayer& operator=(const FailingLayer&) = delete;

  bool b_FailCreate = false;
  int64_t i_FailWriteAt = -1;  // the write that would pass this byte writes up to it and fails
  bool b_FailSync = false;
  bool b_FailClose = false;
  int i_FailRename = 0;  // the n-th rename fails (from 1)

  int Create(const std::string& path, mode_t mode) override {
    if (b_FailCreate) {
      errno = EACCES;
      return -1;
    }
    i_Written = 0;
    return FileLayer::Create(path, mode);
  }
  bool Write(int fd, const char* bytes, std::size_t n) override {
    if (i_FailWriteAt >= 0 && i_Written + static_cast<int64_t>(n) > i_FailWriteAt) {
      FileLayer::Write(fd, bytes, static_cast<std::size_t>(i_FailWriteAt - i_Written));
      i_Written = i_FailWriteAt;
      errno = ENOSPC;
      return false;
    }
    i_Written += static_cast<int64_t>(n);
    return FileLayer::Write(fd, bytes, n);
  }
  bool Sync(int fd) override { return !b_FailSync && FileLayer::Sync(fd); }
  bool Close(int fd) override {
    const bool ok = FileLayer::Close(fd);
    return ok && !b_FailClose;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    if (++i_Renames == i_FailRename) {
      errno = EIO;
      return false;
    }
    return FileLayer::Rename(from, to);
  }

 private:
  int64_t i_Written = 0;
  int i_Renames = 0;
  engine::FileLayer* po_Previous = nullptr;
};

}  // namespace txttest
