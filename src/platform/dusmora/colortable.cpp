/*
 * Keeps a pending scheme and the table in use apart: SetSystemColors changes only the pending one,
 * and Reload copies it over.
 */
#include "platform/dusmora/colortable.h"

namespace {
ct_ColorScheme3D& SystemColors() {
  static ct_ColorScheme3D colors;
  return colors;
}
}  // namespace

void dusmora::SetSystemColors(const ct_ColorScheme3D& colors) { SystemColors() = colors; }

void ct_ColorTable::Reload() {
  o_Colors = SystemColors();
  ++u_Reloads;
}

ct_ColorTable& GetColorTable() {
  // The first call loads the scheme, so the reload count starts at 1.
  static ct_ColorTable table = [] {
    ct_ColorTable t;
    t.Reload();
    return t;
  }();
  return table;
}
