// The translation windows of the sample pair in the frame: the text
// windows' fixture with the translation windows installed, the windows of
// the pair by kind, and optionally the real terminology program beside the
// program directory, started by the link as the program starts it.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/termlink_adaptor.h"
#include "engine/rowitems.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/log.h"
#include "platform/carriage/rendezvous.h"
#include "platform/dusmora/project.h"
#include "translation/termlink.h"
#include "translation/windic.h"
#include "translation/windst.h"
#include "translation/wininstall.h"
#include "translation/winsrc.h"
#include "windows/wintext_fixture.h"

namespace transwintest {

namespace fs = std::filesystem;

class PairTest : public wintexttest::WinTextTest {
 protected:
  // With the program: the link starts the real terminology program.
  bool withProgram = false;

  void SetUp() override {
    carriage::ResetForTest();
    carriage::SetNoteSink([](const std::string&) {});
    ct_TermLink::StartUp();
    StartFrame();
    if (withProgram) StartProgram();
    transwin::InstallTranslationWindows();
  }
  void TearDown() override {
    // The documents go with their windows, saving nothing and asking
    // nothing; a frame the test let go is left alone.
    if (frame != nullptr && GetMainFrame() != frame) frame = nullptr;
    if (frame != nullptr) {
      // A test that found only some of the pair's windows leaves the others null.
      if (Find<ct_WinDst>() != nullptr)
        for (ct_WinText* w : std::initializer_list<ct_WinText*>{src, dst, rem})
          if (w != nullptr) w->CursorText()->u_Modified = 0;
      SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSEALL, 0);
      Pump();
    }
    EndFrame();
    ct_TermLink::ShutDown();
    adaptor.reset();
    carriage::ResetForTest();
    carriage::SetNoteSink({});
    if (!runDir.empty()) {
      std::error_code ec;
      fs::remove_all(runDir, ec);
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

  void StartProgram() {
    std::string pattern = (fs::temp_directory_path() / "corvane-transwin-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    runDir = pattern;
    ::chmod(runDir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runDir.c_str(), 1);
    fs::create_symlink(VANDELIX_PROGRAM, home / "vandelix");
    adaptor = std::make_unique<app::ct_TermLinkAdaptor>(ct_TermLink::Get());
    app::SetTermLink(adaptor.get());
    adaptor->SetProgramPath((home.string() + "/").c_str());
    ASSERT_TRUE(adaptor->ProgramInstalled());
    adaptor->Connect(frame->HWindow, 1);
    ASSERT_TRUE(ct_TermLink::Get().HasServer());
  }

  // Opens the sample pair; the windows by kind.
  void OpenSample() {
    // The sample's own project: English source, German target.
    ASSERT_EQ(GetProjectSettings().Load((home / "SAMPLE.PRJ").string().c_str()), 1);
    ASSERT_NE(OpenPair(SamplePair()), nullptr);
    src = Find<ct_WinSrc>();
    dst = Find<ct_WinDst>();
    dic = Find<ct_WinDic>();
    rem = Find<ct_WinRem>();
    ASSERT_NE(src, nullptr);
    ASSERT_NE(dst, nullptr);
    ASSERT_NE(dic, nullptr);
    ASSERT_NE(rem, nullptr);
  }

  // The window of a class among the frame's document windows.
  template <class W>
  W* Find() const {
    for (HWND w = GetWindow(frame->ClientWnd->HWindow, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT))
      if (W* found = dynamic_cast<W*>(wintext::WinSetOf(w))) return found;
    return nullptr;
  }

  // Runs the message loop, waiting for what comes, until done.
  void LoopUntil(const std::function<bool()>& done) {
    MSG m;
    while (!done() && GetMessage(&m, 0, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  void SearchToTheEnd() {
    SendMessage(src->HWindow, UM_SEARCHCONTINUE, 0, 0);
    LoopUntil([this] { return src->o_Search.u_Complete == 1; });
  }

  // A segment's characters.
  static std::string Seg(ct_TxtRows& t, uint16_t s) { return std::string(t.GetSegText(s), t.GetRow(s).GetLen()); }
  // The first segment holding what.
  static uint16_t SegmentHolding(ct_TxtRows& t, const std::string& what) {
    for (uint16_t s = 1; s <= t.GetSegCount(); ++s)
      if (Seg(t, s).find(what) != std::string::npos) return s;
    return 0;
  }
  // The characters of segment s that carry the hit bit, runs apart by '|'.
  static std::string HitText(ct_TxtRows& t, uint16_t s) {
    std::string out;
    const ct_Row& row = t.GetRow(s);
    bool in = false;
    for (uint16_t i = 0; i < row.GetLen(); ++i) {
      const bool hit = (row.GetAttr(i) & engine::kAttrHit) != 0;
      if (hit && (!in || (row.GetAttr(i) & engine::kAttrFirst) != 0) && !out.empty()) out += '|';
      if (hit) out += row.GetText()[i];
      in = hit;
    }
    return out;
  }
  // Puts a window's cursor at column 0 of segment s, told to the window.
  void CursorTo(ct_WinSync* w, uint16_t s, int16_t col = 0) {
    w->o_Cursor.SetPartPos(w->o_View.First(), s, col);
    w->UpdateAfterCommand(0);
  }

  ct_WinSrc* src = nullptr;
  ct_WinDst* dst = nullptr;
  ct_WinDic* dic = nullptr;
  ct_WinRem* rem = nullptr;
  std::unique_ptr<app::ct_TermLinkAdaptor> adaptor{};
  std::string runDir{};
};

// The same with the terminology program.
class ProgramPairTest : public PairTest {
 protected:
  void SetUp() override {
    withProgram = true;
    PairTest::SetUp();
  }
};

}  // namespace transwintest
