// Text files from outside: "flags options file". flags chooses segmented or
// line text, the marker kind, the file's name (its extension), the language
// type and whether tag patterns are set; options bit 0 leaves the temporary
// of a save cut off by a crash beside the text.
//
// Checks: a load either succeeds or shows a read error (codes 1, 3, 5), and
// a failed one changes no file; a loaded text saves over its file, leaves
// nothing else behind in the folder, and loads again into the same rows,
// states and attributes; writing the reloaded text gives the same bytes.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "engine/segmarker.h"
#include "fuzz_support.h"
#include "text_support.h"

namespace {

using engine::MarkerKind;

constexpr MarkerKind kKinds[4] = {MarkerKind::kPair, MarkerKind::kNotebook, MarkerKind::kDictionary,
                                  MarkerKind::kPair};
const char* const kNames[4] = {"TEXT.DEU", "NOTES", "my.text.enu", "DRAFT.TX$"};
constexpr int16_t kScripts[4] = {0, 1, -1, 2};

struct Setup {
  bool segmented = true;
  MarkerKind kind = MarkerKind::kPair;
  int16_t script = 0;
  bool tags = false;
};

std::unique_ptr<ct_TxtFile> Load(const std::string& path, const Setup& setup) {
  auto text = fuzz::OpenText(path, setup.segmented, setup.kind, setup.script, setup.script);
  if (setup.tags) {
    if (setup.kind == MarkerKind::kDictionary)
      text->AddTagRegExpr(ct_RegExpr(engine::kDictionaryTagPattern, 1, 0));
    else
      text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  }
  text->Load();
  return text;
}

// The rows a fresh text of the same kind parses from the loaded rows'
// bytes, row by row: what the attributes of a load must be.
std::vector<fuzz::RowImage> Parsed(const ct_TxtFile& loaded, const Setup& setup) {
  auto fresh = fuzz::OpenText(fuzz::ScratchDir() + "/unsaved", setup.segmented, setup.kind, setup.script,
                              setup.script);
  fresh->u_CtrlMode = loaded.u_CtrlMode;
  fresh->po_MarkerExpr = loaded.po_MarkerExpr;
  fresh->SetTagRegExprs(loaded.o_TagExprs);
  const uint16_t last = loaded.GetSegCount();
  for (uint16_t s = 1; s <= last && s != 0; ++s) {
    const ct_Row& row = loaded.o_Rows[s];
    std::string seg(row.GetText(), row.GetLen());
    if (s == last) seg.pop_back();  // the final LF the fresh text has
    if (!seg.empty())
      fresh->InsertRow(static_cast<uint16_t>(fresh->GetSegCount() - 1), seg.data(), static_cast<uint16_t>(seg.size()));
  }
  return fuzz::Rows(*fresh);
}

std::set<std::string> Listing() {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchDir(), ec))
    out.insert(entry.path().filename().string());
  return out;
}

// A process id that no running process holds.
int DeadPid() {
  for (int pid = 4000000;; --pid)
    if (::kill(pid, 0) != 0 && errno == ESRCH) return pid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  const uint8_t options = in.Byte();
  Setup setup;
  setup.segmented = (flags & 1) != 0;
  setup.kind = kKinds[flags >> 1 & 3];
  const std::string name = kNames[flags >> 3 & 3];
  setup.script = kScripts[flags >> 5 & 3];
  setup.tags = (flags & 0x80) != 0;
  const std::string bytes = in.Rest();

  fuzz::ClearScratch();
  const std::string path = fuzz::ScratchDir() + "/" + name;
  fuzz::WriteFile(path, bytes);
  if (options & 1) {
    const std::string stale = path + "." + std::to_string(DeadPid()) + "-1.tmp";
    fuzz::WriteFile(stale, "cut off");
    // Left by a save cut off a while ago: a temporary only seconds old may
    // belong to a save that has not locked it yet, and is spared.
    std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
  }
  const std::set<std::string> expected = {name};
  dusmora::RecordingFileErrors errors;

  auto text = Load(path, setup);
  if (!errors.shown.empty()) {
    FUZZ_CHECK(errors.shown.size() == 1);
    const int code = errors.shown[0].code;
    FUZZ_CHECK(code == 1 || code == 3 || code == 5);
    FUZZ_CHECK(text->u_ReadOnly == 1);
    FUZZ_CHECK(fuzz::ReadFile(path) == bytes);
    return 0;
  }
  const std::vector<fuzz::RowImage> rows = fuzz::Rows(*text);
  FUZZ_CHECK(Parsed(*text, setup) == rows);
  text->u_Modified = text->u_ModifiedSinceAutosave = 1;
  FUZZ_CHECK(text->Save(1) == 1);
  FUZZ_CHECK(errors.shown.empty());
  text.reset();
  FUZZ_CHECK(Listing() == expected);
  const std::string saved = fuzz::ReadFile(path);

  auto again = Load(path, setup);
  FUZZ_CHECK(errors.shown.empty());
  FUZZ_CHECK(fuzz::Rows(*again) == rows);
  const std::string copy = fuzz::ScratchDir() + "/copy";
  FUZZ_CHECK(again->WriteTo(copy.c_str(), 0) == 1);
  FUZZ_CHECK(fuzz::ReadFile(copy) == saved);
  return 0;
}
