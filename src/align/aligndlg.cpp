// The alignment options dialog and its page base.
#include "align/aligndlg.h"

#include <cctype>
#include <string>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/paths.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"

namespace align_dialog {

bool IsProbabilityText(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ') ++p;
  int value = 0, digits = 0;
  for (; std::isdigit(*p); ++p, ++digits)
    if (value <= 100) value = value * 10 + (*p - '0');
  while (*p == ' ') ++p;
  return *p == '\0' && digits > 0 && value <= 100;
}

}  // namespace align_dialog

// ---- page base ----------------------------------------------------------------------

const TResponseTable& ct_AlignPage::ResponseTable() {
  static const TResponseTable table(&ct_TabPage::ResponseTable(), {
      Response(ID_FIRST + ct_AlignDialog::kSave, &ct_AlignPage::CmSave),
  });
  return table;
}

void ct_AlignPage::CmSave(TMessage&) {
  if (Parent && Parent->HWindow) PostMessage(Parent->HWindow, WM_COMMAND, ct_AlignDialog::kSave, 0);
}

// ---- dialog ---------------------------------------------------------------------------

ct_AlignDialog::ct_AlignDialog(TWindowsObject* parent, char startPage)
    : ct_TabDialog(parent, ResourceId(static_cast<WORD>(win::WithLanguageBase(kResource)))),
      c_StartPage(startPage) {
  ct_AlignTable& settings = GetAlignTable();
  // The same file the target window reads before a run; read once per
  // program run, by whichever comes first.
  if (!settings.IsLoaded()) settings.LoadOptions(std::string(GetPaths().GetProgramPath()) + "align.ini");
  settings.GetCoeffs(co_Coeffs);
  settings.GetOptions(co_Options);
  // A value the file may hold above a bar's range is shown as it is, so
  // that OK does not change a weight nobody touched.
  for (ct_AlignCoeffs::Bar& bar : co_Coeffs.a_Bars)
    if (bar.pos > bar.high) bar.high = bar.pos;

  u_DialogCount = 0;
  ap_Pages[u_DialogCount++] = new ct_AlignOptionsPage(this, &co_Options);
  ap_Pages[u_DialogCount++] = new ct_AlignCoeffPage(this, &co_Coeffs);
  KB_REQUIRE(u_DialogCount <= MAX_ALIGNDIALOGS, kb::mod::AlignDlg, 33);
}

const TResponseTable& ct_AlignDialog::ResponseTable() {
  static const TResponseTable table(&ct_TabDialog::ResponseTable(), {
      Response(ID_FIRST + IDOK, &ct_AlignDialog::CmOk),
      Response(ID_FIRST + kSave, &ct_AlignDialog::CmSave),
  });
  return table;
}

void ct_AlignDialog::SetupWindow() {
  ct_TabDialog::SetupWindow();
  char title[256] = {};
  LoadString(0, win::WithLanguageBase(kOptionsTitle), title, sizeof title);
  AddPage(ap_Pages[0], title, 0, c_StartPage == 'O', 100);
  LoadString(0, win::WithLanguageBase(kCoeffsTitle), title, sizeof title);
  AddPage(ap_Pages[1], title, 0, c_StartPage == 'C', 100);
  ShowPages();
}

void ct_AlignDialog::TransferToSettings() {
  for (uint16_t i = 0; i < u_DialogCount; ++i) ap_Pages[i]->StoreData();
  ct_AlignTable& settings = GetAlignTable();
  settings.SetCoeffs(co_Coeffs);
  settings.SetOptions(co_Options);
}

void ct_AlignDialog::CmOk(TMessage& msg) {
  if (!CanClose()) return;
  TransferToSettings();
  ct_TabDialog::CmOk(msg);
}

void ct_AlignDialog::CmSave(TMessage&) {
  if (!CanClose()) return;
  TransferToSettings();
  ct_AlignTable& settings = GetAlignTable();
  // Settings that could not be read have no file to go back to: say so
  // rather than write nothing in silence.
  if (!settings.IsLoaded()) {
    const std::string file = std::string(GetPaths().GetProgramPath()) + "align.ini";
    GetErrorBox().FileError(4, file.c_str(), 0);
    return;
  }
  settings.SaveOptions();
}

void RunAlignDialog(TWindowsObject* frame, char page) {
  ct_AlignDialog dialog(frame, page);
  dialog.Execute();
}
