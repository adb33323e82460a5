/*
 * Turns a source text and its translation into numbered segment pairs. ReadPair runs ReadSegments
 * on both files, which lets the text engine split a file into rows and has SegmentText cut each
 * row it keeps down to its plain text. Texts and states run in parallel, so one index means the
 * same segment in both.
 */
#include "platform/vesk/pairs.h"

#include <algorithm>
#include <exception>

#include "engine/segmarker.h"
#include "engine/txtformat.h"
#include "engine/txtedit.h"
#include "kelbrin/except.h"
#include "kelbrin/textstream.h"
#include "platform/vesk/tokens.h"

namespace vesk {

namespace {

std::string SegmentText(const ct_Row& row) {
  uint16_t end = row.GetLen();
  for (uint16_t i = row.GetLen(); i > 0; --i) {
    // The scan runs backwards, so the last marker start in the row decides: with 10 bytes and a
    // marker starting at index 7, end becomes 7. Without one the whole row is kept.
    if (row.GetAttr(i - 1) == (engine::kAttrMarker | engine::kAttrFirst)) {
      end = static_cast<uint16_t>(i - 1);
      break;
    }
  }
  std::string text(row.GetText(), end);
  for (char& c : text) {
    if (c == engine::kRunOpen) c = engine::kCtrlRunOpen;
    if (c == engine::kRunClose) c = engine::kCtrlRunClose;
    // The network window's rows are cut at these bytes.
    if (c == engine::kCtrlMarkerOpen || c == engine::kCtrlMarkerClose) c = ' ';
  }
  TrimBlanks(text);
  return text;
}

}  // namespace

bool ReadSegments(const std::string& path, std::vector<std::string>& texts, std::vector<uint16_t>& states) {
  texts.clear();
  states.clear();
  try {
    ct_TxtEdit text(1);
    {
      // The marker kind must be known before the segments are read, so a separate probe looks at
      // the first byte. An empty file counts as pair mode.
      ct_TextFile probe;
      probe.Assign(path.c_str());
      if (!probe.Exist()) return false;
      probe.SetTextMode(1);
      probe.Open(1);
      if (probe.GetStatus() != 1) return false;
      text.u_CtrlMode = probe.GetSize() > 0 && probe.Look() == engine::kCtrlModeFlag ? 1 : 0;
      probe.Close();
    }
    text.po_MarkerExpr =
        &engine::SharedMarkerExpr(text.u_CtrlMode ? engine::MarkerKind::kCtrl : engine::MarkerKind::kPair);
    const std::optional<int> code = kb::CatchInt([&] {
      ct_FileStream stream;
      ct_TextFile& file = stream.co_File;
      file.Assign(path.c_str());
      file.SetTextMode(1);
      file.Open(1);
      if (stream.GetStatus() == 0) RaiseError(engine::kFileCannotOpen);
      if (text.u_CtrlMode) {
        // Takes the flag byte off the stream, so that it does not become text of the first
        // segment.
        char first = 0;
        stream.Read(first);
      }
      ct_TextPos pos{1, 0};
      text.ReadFrom(pos, stream);
      file.Close();
    });
    if (code) return false;
    // The last segment only ends the text.
    for (uint16_t s = 1; s < text.GetSegCount(); ++s) {
      texts.push_back(SegmentText(text.o_Rows[s]));
      states.push_back(text.o_Rows[s].GetState());
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadPair(const std::string& sourcePath, const std::string& targetPath, std::vector<PairSegment>& out) {
  out.clear();
  std::vector<std::string> sources, targets;
  std::vector<uint16_t> sourceStates, targetStates;
  if (!ReadSegments(sourcePath, sources, sourceStates) || !ReadSegments(targetPath, targets, targetStates))
    return false;
  // The cap keeps i + 1 within u_Seg. Skipped sources leave gaps in the numbers: A, empty, C give
  // segments 1 and 3.
  const std::size_t n = std::min<std::size_t>({sources.size(), targets.size(), UINT16_MAX});
  for (std::size_t i = 0; i < n; ++i) {
    if (sources[i].empty()) continue;
    out.push_back({static_cast<uint16_t>(i + 1), sources[i], targets[i], targetStates[i]});
  }
  return true;
}

}  // namespace vesk
