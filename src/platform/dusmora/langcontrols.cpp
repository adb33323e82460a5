/*
 * Gives dialog controls a font that suits the script of a language. A control keeps its script
 * from construction on; SetupWindow applies the font once the window exists, and SetLang applies
 * it again later. The font is the profile font adjusted by the language table, and the control
 * object, not the window, owns it.
 */
#include "platform/dusmora/langcontrols.h"

#include "platform/dusmora/langservices.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/win/user.h"

ct_LangControl::~ct_LangControl() {
  if (h_Font != 0) DeleteObject(h_Font);
}

void ct_LangControl::SetLang(int16_t lang) {
  i_Lang = lang;
  ApplyFont();
}

void ct_LangControl::SetSourceLang() { SetLang(GetLangScript(GetProjectSettings().ac_Source)); }

void ct_LangControl::SetTargetLang() { SetLang(GetLangScript(GetProjectSettings().ac_Target)); }

void ct_LangControl::ApplyFont() {
  const ct_LangTable& table = GetLangTable();
  LOGFONT font = GetSettings().lf_Font;
  uint16_t key = 0;
  // Record 1 is passed over because it has no font of its own. Script 2 stops at record 8 and
  // gives key 8; a script without a record leaves key 0, the unchanged profile font.
  for (uint16_t n = 2; n <= table.GetCount() && key == 0; ++n)
    if (table.GetRecord(n).i_Script == i_Lang) key = n;
  table.AdjustFont(font, key);
  b_CharSet = font.lfCharSet;
  const HWND wnd = LangWindow();
  // Before the window exists only the character set is noted; SetupWindow comes back for the font.
  if (wnd == 0) return;
  const HFONT made = table.CreateFont(font);
  SendMessage(wnd, WM_SETFONT, made, TRUE);
  // The old font goes only after the window has the new one, since a control draws with the very
  // handle it was given.
  if (h_Font != 0) DeleteObject(h_Font);
  h_Font = made;
}

void ct_LangCombo::SetupWindow() {
  TComboBox::SetupWindow();
  ApplyFont();
}

void ct_LangStatic::SetupWindow() {
  TStatic::SetupWindow();
  ApplyFont();
}

void ct_LangEdit::SetupWindow() {
  TEdit::SetupWindow();
  ApplyFont();
}

ct_LangCombo* NewLangCombo(TWindowsObject* dialog, int id, WORD maxLen, int16_t lang) {
  return new ct_LangCombo(dialog, id, maxLen, lang);
}

ct_LangCombo* NewTextLangCombo(TWindowsObject* dialog, int id, WORD maxLen, const char* extension) {
  return new ct_LangCombo(dialog, id, maxLen, GetLangScript(extension));
}

ct_LangStatic* NewLangStatic(TWindowsObject* dialog, int id, WORD len, int16_t lang) {
  return new ct_LangStatic(dialog, id, len, lang);
}

ct_LangEdit* NewLangEdit(TWindowsObject* dialog, int id, WORD len, int16_t lang) {
  return new ct_LangEdit(dialog, id, len, lang);
}
