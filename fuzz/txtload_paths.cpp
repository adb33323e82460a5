// Loads arbitrary bytes as a text file both ways, in large reads (with each
// width of the marker pass) and segment by segment, for each kind of text,
// and stops at the first difference between the two texts: rows,
// attributes, states, marks, errors shown. An internal error on the way is
// a finding too.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/segmarker.h"
#include "engine/txtedit.h"
#include "engine/txtfile.h"
#include "platform/dusmora/errorbox.h"

namespace {

struct Kind {
  int16_t segmented;
  engine::MarkerKind marker;
  int16_t script;
};

const std::string& FilePath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/txtload_paths-" + std::to_string(::getpid()) + ".DEU";
  }();
  return path;
}

void PutFile(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// Everything a load leaves, as bytes.
std::string Image(const Kind& k, engine::LoadPath how) {
  dusmora::RecordingFileErrors errors;
  ct_TxtFile text(FilePath().c_str(), k.segmented);
  engine::MarkerKind marker = k.marker;
  if (k.segmented && text.u_CtrlMode && marker == engine::MarkerKind::kPair) marker = engine::MarkerKind::kCtrl;
  text.po_MarkerExpr = &engine::SharedMarkerExpr(marker);
  text.i_MainScript = k.script;
  if (k.segmented) {
    text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    text.AddTagRegExpr(ct_RegExpr("a|!ab", 0, 0));
  }
  text.Load(how);
  std::string out;
  for (const auto& e : errors.shown) out += "error " + std::to_string(e.code) + "\n";
  out += "ctrl " + std::to_string(text.u_CtrlMode) + " ro " + std::to_string(text.u_ReadOnly) + " marks " +
         std::to_string(text.o_Marks.GetLen()) + " updates " + std::to_string(text.o_UpdList.GetLen()) + "\n";
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) {
    const ct_Row& row = text.o_Rows[s];
    out += std::to_string(row.GetFlags()) + " " + std::to_string(row.GetCapacity()) + " ";
    out.append(row.GetText(), row.GetLen());
    out.append(reinterpret_cast<const char*>(row.GetAttrs()), row.GetLen());
    out += '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PutFile(data, size);
  static const Kind kinds[] = {
      {1, engine::MarkerKind::kPair, 0},
      {1, engine::MarkerKind::kPair, 1},
      {0, engine::MarkerKind::kLine, 0},
      {1, engine::MarkerKind::kNotebook, 0},
  };
  for (const Kind& k : kinds) {
    const std::string reference = Image(k, engine::LoadPath::kSegmentBySegment);
    // The marker pass 32 bytes at a time where the processor allows, and 16.
    for (const bool wide : {true, false}) {
      const bool before = engine::AllowWideMarkerPass(wide);
      const std::string bulk = Image(k, engine::LoadPath::kBulk);
      engine::AllowWideMarkerPass(before);
      if (bulk != reference) {
        std::fprintf(stderr, "the two loads differ (segmented %d, marker kind %d, %s pass)\n", k.segmented,
                     static_cast<int>(k.marker), wide ? "wide" : "16-byte");
        std::abort();
      }
    }
  }
  ::unlink(FilePath().c_str());
  return 0;
}
