// The network window's object: construction, labels, painting, and its
// part of the window set.
#include "translation/winvesk.h"

#include <algorithm>
#include <cstring>

#include "app/documents.h"
#include "app/messages.h"
#include "app/seams.h"
#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "platform/dusmora/langservices.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/owl/module.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"
#include "windows/winfactory.h"

namespace {

constexpr UINT kCmSegmentTranslated = 313;
constexpr UINT kCmReferenceLookup = 316;
constexpr UINT kCmNextTriple = 403;
constexpr UINT kCmPreviousTriple = 404;

}  // namespace

// One set of labels serves all network windows, widths included, while the margin computed from
// them belongs to each window.
ct_WinVesk::Label ct_WinVesk::ao_Labels[3]{};

const TResponseTable& ct_WinVesk::ResponseTable() {
  static const TResponseTable table(&ct_WinSet::ResponseTable(),
                                    {Response(WM_FIRST + UM_REFERENCEPROPOSAL, &ct_WinVesk::UMReferenceProposal),
                                     Response(CM_FIRST + kCmSegmentTranslated, &ct_WinVesk::CMSegmentTranslated),
                                     Response(CM_FIRST + kCmReferenceLookup, &ct_WinVesk::CMReferenceLookup),
                                     Response(WM_FIRST + WM_LBUTTONDBLCLK, &ct_WinVesk::WMLButtonDblClk),
                                     Response(CM_FIRST + kCmNextTriple, &ct_WinVesk::CMNextTriple),
                                     Response(CM_FIRST + kCmPreviousTriple, &ct_WinVesk::CMPreviousTriple),
                                     Response(WM_FIRST + UM_SETTINGSCHANGED, &ct_WinVesk::UMSettingsChangedVesk)});
  return table;
}

ct_WinVesk::ct_WinVesk(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document, int16_t sourceLangType)
    : ct_WinSet(parent, text, wintext::kVesk, document, app::kMaskNetwork), i_SourceLangType(sourceLangType) {
  // A length of 0 in the first label means not loaded yet, so later windows reuse the texts. If
  // that string could not be loaded, the next window tries again.
  if (ao_Labels[0].u_Length == 0) LoadLabels();
}

void ct_WinVesk::GetWindowClass(WNDCLASS& wc) {
  ct_WinSet::GetWindowClass(wc);
  wc.hIcon = LoadIcon(GetModule() != nullptr ? GetModule()->hInstance : 0, "VESKI");
}

void ct_WinVesk::SetupWindow() {
  ct_WinSet::SetupWindow();
  // PaintRow draws no labels while u_LeftMargin is 0, so the margin has to be known before the
  // first painting.
  MeasureLabels();
}

int16_t ct_WinVesk::SaveTexts(int16_t) {
  // The network text itself is not written; the target window is asked to save its bookmarks, and
  // 1 is returned whether or not there is a document.
  if (po_Document != nullptr) po_Document->Send(app::kMaskTarget, UM_SAVEBOOKMARKS, 13, 0);
  return 1;
}

void ct_WinVesk::LoadLabels() {
  static const UINT ids[3] = {60, 61, 62};
  for (int i = 0; i < 3; ++i) {
    Label& label = ao_Labels[i];
    const int n = LoadString(0, win::WithLanguageBase(ids[i]), label.ac_Text, sizeof label.ac_Text);
    // The buffer holds 20 bytes, so a length of at most 19 leaves room for the closing zero.
    label.u_Length = static_cast<uint16_t>(std::clamp(n, 0, 19));
    label.ac_Text[label.u_Length] = '\0';
  }
}

void ct_WinVesk::MeasureLabels() {
  const ct_FontData* font = GetFontTable().GetEntry(1);
  uint16_t widest = 0;
  for (Label& label : ao_Labels) {
    int width = 0;
    for (uint16_t i = 0; font != nullptr && i < label.u_Length; ++i)
      width += font->ai_Widths[static_cast<uint8_t>(label.ac_Text[i])];
    label.u_Width = static_cast<uint16_t>(width);
    widest = std::max(widest, label.u_Width);
  }
  // Two pixels separate the widest label from the text: widths of 21, 24 and 23 give a margin of
  // 26. Without a font all widths are 0 and the margin is 2.
  u_LeftMargin = static_cast<uint16_t>(widest + 2);
}

void ct_WinVesk::UMSettingsChangedVesk(TMessage& msg) {
  // Measured first, so that the inherited handler already finds the margin that fits the new font.
  MeasureLabels();
  UMSettingsChanged(msg);
}

// The row as the text window paints it, then its label in the margin: on
// the first display line of each row, or the line after an Old row's CR.
void ct_WinVesk::PaintRow(uint16_t part, uint16_t line, int16_t offset, uint16_t row) {
  ct_WinText::PaintRow(part, line, offset, row);
  ct_TxtRows* text = CursorText();
  if (u_LeftMargin == 0 || text == nullptr || h_PaintDC == 0) return;
  const ct_TextPos at = text->PosOfLineCol(line, 0);
  const uint16_t s = at.u_Seg;
  const int16_t c = at.i_Col;
  // The last segment belongs to no triple, since results are written in front of it; it gets
  // neither a label nor the margin fill.
  if (s == 0 || s >= text->GetSegCount()) return;
  const bool oldRow = s % 3 == 1;
  // FormatResults puts a CR at the start of each Old row but the first, so column 0 there is a
  // blank line and the label waits for column 1. Segment 4 is labelled at column 1, segment 1 at
  // column 0, and segment 5, a New row, at column 0; a wrapped line starting at column 30 gets
  // none.
  const bool labelled = (c <= 1 && !oldRow) || (oldRow && c == 1) || (c <= 1 && s == 1);
  const int top = row * u_LineHeight;
  RECT label{0, top, 0, top + u_LineHeight};
  if (labelled) {
    const Label& l = ao_Labels[s % 3];
    label.right = l.u_Width;
    const ct_FontData* font = GetFontTable().GetEntry(1);
    HGDIOBJ old = SelectObject(h_PaintDC, font != nullptr ? font->h_Screen : HFONT{0});
    // The label in the markers' colour over the plain background, whatever
    // the row's last run left set.
    const ct_Settings& settings = GetSettings();
    SetTextColor(h_PaintDC, settings.GetTextColor(1));
    SetBkColor(h_PaintDC, settings.GetBackColor(1, 0));
    ExtTextOut(h_PaintDC, 0, top + u_Ascent, ETO_CLIPPED, &label, l.ac_Text, l.u_Length, nullptr);
    // The device context goes on to paint further rows, so its former font is put back.
    SelectObject(h_PaintDC, old);
  }
  // Starts where the label ends, or at 0 on a line without one, so the whole margin is covered and
  // nothing scrolled or painted earlier stays in it.
  RECT rest{label.right, top, u_LeftMargin, top + u_LineHeight};
  FillRect(h_PaintDC, &rest, GetFontTable().GetBrush());
}

// ---- the global window ----

const TResponseTable& ct_WinAllVesk::ResponseTable() {
  static const TResponseTable table(&ct_WinVesk::ResponseTable(),
                                    {Response(WM_FIRST + UM_RESETVIEW, &ct_WinAllVesk::UMResetView)});
  return table;
}

ct_WinAllVesk::ct_WinAllVesk(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document, int16_t sourceLangType)
    : ct_WinVesk(parent, text, document, sourceLangType) {
  Attr.Style |= WS_MINIMIZE;
}

void ct_WinAllVesk::GetWindowClass(WNDCLASS& wc) {
  ct_WinVesk::GetWindowClass(wc);
  wc.hIcon = LoadIcon(GetModule() != nullptr ? GetModule()->hInstance : 0, "ALLVESK");
}

void ct_WinAllVesk::UMResetView(TMessage& msg) {
  // The view is reset in any case; only the copying below depends on the requesting text.
  ResetView();
  const ct_TxtRows* from = win::FarPointer<ct_TxtRows>(msg.LParam);
  ct_TxtRows* text = CursorText();
  // Without a requesting text the window keeps its fonts and scripts.
  if (from == nullptr || text == nullptr) return;
  text->i_MainFont = from->i_MainFont;
  text->i_AltFont = from->i_AltFont;
  // Lookup and FetchResults convert between scripts when these two differ, so the reset has to be
  // handled before the search starts.
  text->i_MainScript = from->i_MainScript;
  text->i_AltScript = from->i_AltScript;
}

void RegisterVeskWindows() {
  wintext::GetWinFactory().RegisterMaker(
      wintext::kVesk,
      [](TWindowsObject* frame, ct_DocBase* doc, int16_t, uint32_t, ct_TxtRows* text, bool global) -> ct_WinSet* {
        // The pair's window gets the source font's language type, the
        // global one the script of the project's source language.
        if (global) return new ct_WinAllVesk(frame, text, doc, GetLangScript(GetProjectSettings().ac_Source));
        // Without a text the type is 0. The value is kept in i_SourceLangType and handed to the
        // compare with each triple.
        const int16_t type = text != nullptr ? GetFontTable().GetCodePageInfo(static_cast<uint16_t>(text->i_AltFont)) : 0;
        return new ct_WinVesk(frame, text, doc, type);
      });
}
