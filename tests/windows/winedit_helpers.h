// What the editing tests of the text windows share: texts of their own as
// single texts or as the source and target of the sample project, the
// cursor placed and read as text positions, and commands run as the key
// layer runs them (the command, then the update that UM_REDRAW brings).
#pragma once

#include <fstream>
#include <string>

#include "wintext_fixture.h"

namespace winedit {

inline ct_TextPos Pos(uint16_t seg, int16_t col) { return ct_TextPos{seg, col}; }

// Bytes with every control byte and every byte above 0x7E spelt as \xNN,
// so a failed comparison shows what differs.
inline std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

class EditTest : public wintexttest::WinTextTest {
 protected:
  // The sample project's pair with texts of the test's own: the source
  // (kind 0) and the target (kind 1) windows.
  void OpenOwnPair(const std::string& source, const std::string& target) {
    const std::filesystem::path project = home / "SAMPLE.PRJ";
    std::ofstream(project / "MANUAL.DEU", std::ios::binary) << source;
    std::ofstream(project / "MANUAL.ENG", std::ios::binary) << target;
    ASSERT_NE(OpenPair(SamplePair()), nullptr);
    src = WindowOfKind(wintext::kSrc);
    dst = WindowOfKind(wintext::kDst);
    ASSERT_NE(src, nullptr);
    ASSERT_NE(dst, nullptr);
  }

  // Marks every "<...>" of the window's first text as a tag.
  static void MarkAngleTags(ct_WinText* w) {
    ct_TxtRows* text = w->CursorText();
    text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    for (uint16_t s = 1; s <= text->GetSegCount(); ++s) text->Reparse(s);
  }

  static void Place(ct_WinText* w, ct_TextPos p) {
    w->o_Cursor.SetPartPos(w->o_Cursor.u_Part, p.u_Seg, p.i_Col);
    w->o_Cursor.i_PrefCol = engine::kPrefColNone;
  }
  static ct_TextPos At(const ct_WinText* w) { return w->o_Cursor.GetTextPos(); }

  // A command message as the key layer posts it, followed by its update.
  LRESULT Command(ct_WinText* w, UINT message, LPARAM lParam = 0, WPARAM wParam = 0) {
    const LRESULT result = Send(w, message, wParam, lParam);
    w->UpdateAfterCommand(0);
    return result;
  }
  // Each character typed as one command.
  static int Type(ct_WinText* w, const std::string& chars) {
    int done = 0;
    for (unsigned char c : chars) {
      done += w->InsertChar(c);
      w->UpdateAfterCommand(0);
    }
    return done;
  }

  ct_WinSet* src = nullptr;
  ct_WinSet* dst = nullptr;
};

}  // namespace winedit
