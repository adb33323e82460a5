// Opening a language pair in the shell: the frame's open (the five texts
// registered and loaded, their windows made and painted) against the
// engine's load and layout of the same source and target alone, for the
// sample pair and for the largest legal pair (two texts of 65,525
// segments: 65,524 markers and the text after the last).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/mainapp.h"
#include "app/mainframe.h"
#include "app/startup.h"
#include "app/textlist.h"
#include "bench_support.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "platform/dusmora/paths.h"
#include "platform/present/headless.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi_fonts.h"
#include "platform/win/script.h"

namespace {

namespace fs = std::filesystem;

struct Shell {
  Shell() : dir("corvane-bench-shell"), screen(800, 600) {
    fs::copy(CORVANE_SAMPLE_SETUP, dir.Path(), fs::copy_options::recursive);
    project = dir.Path() + "/SAMPLE.PRJ/";
    WriteLargest("BIG.ENG", false);
    WriteLargest("BIG.DEU", true);
    setenv("CORVANE_HOME", dir.Path().c_str(), 1);
    setenv("CORVANE_DEFAULTS", dir.Path().c_str(), 1);
    GetPaths().Init();
    if (chdir(project.c_str()) != 0) std::abort();
    present::SetActive(&screen);
    win::AttachPresenter(1252);
    win::UseRealClock(false);
    gdi::SetScreenFontDevice(gdi::FontDevice::FixedMetric);
    app::SetProgramArguments({"corvane"});
    app::ParseCommandLine();
    application = std::make_unique<ct_MainApp>("Corvane", 1, 0, "", SW_SHOWNORMAL);
    app::StartupSequence();
    application->InitInstance();
    win::RunPending();
  }
  void WriteLargest(const char* name, bool translated) {
    std::ofstream out(project + name, std::ios::binary);
    for (uint32_t s = 1; s < 65525; ++s)
      out << (translated ? "Die Pumpe startet nach dem Einschalten selbsttaetig." : "The pump starts by itself once it is on.")
          << "\xAB" << s << (translated ? "+" : "") << "\xBB" << (s % 3 == 0 ? "\r\n" : " ");
  }
  ct_MainFrame* Frame() { return GetMainFrame(); }

  bench::TempDir dir;
  present::HeadlessPresenter screen;
  std::string project{};
  std::unique_ptr<ct_MainApp> application{};
};

Shell& TheShell() {
  static Shell shell;
  return shell;
}

void OpenInShell(benchmark::State& state, const std::string& name) {
  Shell& shell = TheShell();
  const std::string file = shell.project + name;
  for (auto _ : state) {
    shell.Frame()->OpenFile(file.c_str(), 1, 0);
    win::RunPending();  // the windows paint
    shell.Frame()->CloseChildren();
    win::RunPending();
  }
}

void LoadInEngine(benchmark::State& state, const std::string& stem) {
  Shell& shell = TheShell();
  const std::string source = shell.project + stem + ".ENG", target = shell.project + stem + ".DEU";
  for (auto _ : state) {
    for (const std::string& name : {source, target}) {
      ct_TxtRows text(name.c_str(), 1, 1, 1, 0, 0);
      text.po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
      text.Load();
      text.SetWidth(380, 0);
      benchmark::DoNotOptimize(text.GetLineCount());
    }
  }
}

void BM_Shell_OpenSamplePair(benchmark::State& state) { OpenInShell(state, "MANUAL.ENG"); }
BENCHMARK(BM_Shell_OpenSamplePair)->Unit(benchmark::kMillisecond);
void BM_Engine_LoadSamplePair(benchmark::State& state) { LoadInEngine(state, "MANUAL"); }
BENCHMARK(BM_Engine_LoadSamplePair)->Unit(benchmark::kMillisecond);
void BM_Shell_OpenLargestPair(benchmark::State& state) { OpenInShell(state, "BIG.ENG"); }
BENCHMARK(BM_Shell_OpenLargestPair)->Unit(benchmark::kMillisecond);
void BM_Engine_LoadLargestPair(benchmark::State& state) { LoadInEngine(state, "BIG"); }
BENCHMARK(BM_Engine_LoadLargestPair)->Unit(benchmark::kMillisecond);
}  // namespace
