// What the targets over texts share: a text object set up as the program
// sets one up, its rows in a comparable form, and the file-error boxes
// recorded instead of shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/segmarker.h"
#include "engine/txtfile.h"
#include "platform/dusmora/errorbox.h"

namespace fuzz {

// A text for the file with the marker kind its file needs: the control
// kind for a segmented file in control mode, lines for a line text.
inline std::unique_ptr<ct_TxtFile> OpenText(const std::string& path, bool segmented, engine::MarkerKind kind,
                                            int16_t mainScript = 0, int16_t altScript = 0) {
  auto text = std::make_unique<ct_TxtFile>(path.c_str(), segmented ? 1 : 0);
  if (!segmented)
    kind = engine::MarkerKind::kLine;
  else if (text->u_CtrlMode && kind == engine::MarkerKind::kPair)
    kind = engine::MarkerKind::kCtrl;
  text->po_MarkerExpr = &engine::SharedMarkerExpr(kind);
  text->i_MainScript = mainScript;
  text->i_AltScript = altScript;
  return text;
}

struct RowImage {
  std::string chars{};
  std::string attrs{};
  uint16_t state = 0;
  bool operator==(const RowImage&) const = default;
};

inline std::vector<RowImage> Rows(const ct_TxtBase& text) {
  std::vector<RowImage> out;
  for (uint16_t s = 1; s <= text.GetSegCount() && s != 0; ++s) {
    const ct_Row& row = text.o_Rows[s];
    RowImage image{std::string(row.GetText(), row.GetLen()), std::string(row.GetLen(), '\0'), row.GetState()};
    for (uint16_t i = 0; i < row.GetLen(); ++i) image.attrs[i] = static_cast<char>(row.GetAttr(i));
    out.push_back(std::move(image));
  }
  return out;
}

// Every segment, one after the other (LF as in memory).
inline std::string Bytes(const ct_TxtBase& text) {
  std::string out;
  for (uint16_t s = 1; s <= text.GetSegCount() && s != 0; ++s) {
    const ct_Row& row = text.o_Rows[s];
    out.append(row.GetText(), row.GetLen());
  }
  return out;
}

}  // namespace fuzz
