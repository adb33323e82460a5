// Opening a language pair in the shell: the frame's open (the five texts
// registered and loaded, their windows made and painted) against the
// engine's load and layout of the same source and target alone, for the
// sample pair and for the largest legal pair (two texts of 65,525
// segments: 65,524 markers and the text after the last); and the program
// itself, from its start to the first painted frame with the sample pair
// open, against the engine's load and layout of the pair in the same
// iteration (the counters give both and their ratio).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

#ifdef CORVANE_PROGRAM
double Millis(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The program on the headless screen with a session script that holds
// nothing: it opens the pair given on its command line, paints, finds no
// more input and ends.
void RunProgramOnPair(const std::string& home, const std::string& pair) {
  const std::string script = home + "/empty-session.txt";
  std::ofstream{script};
  std::vector<std::string> env = {"CORVANE_HOME=" + home, "CORVANE_DEFAULTS=" + home, "CORVANE_PRESENTER=headless",
                                  "CORVANE_SCRIPT=" + script, "PATH=/usr/bin:/bin"};
  std::vector<std::string> args = {CORVANE_PROGRAM, "-o" + pair};
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  for (std::string& a : args) argv.push_back(a.data());
  envp.push_back(nullptr);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, CORVANE_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

void BM_Program_StartToFirstFrame(benchmark::State& state) {
  Shell& shell = TheShell();
  const std::string source = shell.project + "MANUAL.ENG", target = shell.project + "MANUAL.DEU";
  // A home of its own, so that the profile the program writes stays out of the shell's.
  bench::TempDir home("corvane-bench-start");
  fs::copy(CORVANE_SAMPLE_SETUP, home.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string pair = home.Path() + "/SAMPLE.PRJ/MANUAL.ENG";
  double programMs = 0, engineMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    RunProgramOnPair(home.Path(), pair);
    programMs += Millis(start);
    start = std::chrono::steady_clock::now();
    for (const std::string& name : {source, target}) {
      ct_TxtRows text(name.c_str(), 1, 1, 1, 0, 0);
      text.po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
      text.Load();
      text.SetWidth(380, 0);
      benchmark::DoNotOptimize(text.GetLineCount());
    }
    engineMs += Millis(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["program_ms"] = programMs / n;
  state.counters["engine_ms"] = engineMs / n;
  state.counters["program/engine"] = programMs / engineMs;
}
BENCHMARK(BM_Program_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_Shell_OpenSamplePair(benchmark::State& state) { OpenInShell(state, "MANUAL.ENG"); }
BENCHMARK(BM_Shell_OpenSamplePair)->Unit(benchmark::kMillisecond);
void BM_Engine_LoadSamplePair(benchmark::State& state) { LoadInEngine(state, "MANUAL"); }
BENCHMARK(BM_Engine_LoadSamplePair)->Unit(benchmark::kMillisecond);
void BM_Shell_OpenLargestPair(benchmark::State& state) { OpenInShell(state, "BIG.ENG"); }
BENCHMARK(BM_Shell_OpenLargestPair)->Unit(benchmark::kMillisecond);
void BM_Engine_LoadLargestPair(benchmark::State& state) { LoadInEngine(state, "BIG"); }
BENCHMARK(BM_Engine_LoadLargestPair)->Unit(benchmark::kMillisecond);
}  // namespace
