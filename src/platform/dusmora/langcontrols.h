// Controls that show and take text in the font of a language: a combo box,
// a static and an edit, bound to a control of their dialog's template. The
// language is a script (language type); the control's font is the profile
// font adjusted for the record of the language table that serves it.
#pragma once

#include <cstdint>

#include "platform/owl/combobox.h"
#include "platform/owl/control.h"
#include "platform/owl/dialog.h"

class ct_LangControl {
 public:
  virtual ~ct_LangControl();
  ct_LangControl(const ct_LangControl&) = delete;
  ct_LangControl& operator=(const ct_LangControl&) = delete;

  int16_t GetLang() const { return i_Lang; }
  BYTE GetCharSet() const { return b_CharSet; }  // of the font the control shows
  // Switches the control to the language (and its font at once when the
  // control exists).
  void SetLang(int16_t lang);
  // The language of the current project's source or target.
  void SetSourceLang();
  void SetTargetLang();

 protected:
  explicit ct_LangControl(int16_t lang) : i_Lang(lang) {}
  virtual HWND LangWindow() const = 0;
  void ApplyFont();

 private:
  int16_t i_Lang = 0;
  BYTE b_CharSet = ANSI_CHARSET;
  HFONT h_Font = 0;  // owned
};

class ct_LangCombo : public TComboBox, public ct_LangControl {
 public:
  ct_LangCombo(TWindowsObject* dialog, int id, WORD maxLen, int16_t lang)
      : TComboBox(dialog, id, maxLen), ct_LangControl(lang) {}
  void SetupWindow() override;

 protected:
  HWND LangWindow() const override { return HWindow; }
};

class ct_LangStatic : public TStatic, public ct_LangControl {
 public:
  ct_LangStatic(TWindowsObject* dialog, int id, WORD len, int16_t lang)
      : TStatic(dialog, id, len), ct_LangControl(lang) {}
  void SetupWindow() override;

 protected:
  HWND LangWindow() const override { return HWindow; }
};

class ct_LangEdit : public TEdit, public ct_LangControl {
 public:
  ct_LangEdit(TWindowsObject* dialog, int id, WORD len, int16_t lang) : TEdit(dialog, id, len), ct_LangControl(lang) {}
  void SetupWindow() override;

 protected:
  HWND LangWindow() const override { return HWindow; }
};

// The makers: the dialog owns the control object, as any of its controls.
ct_LangCombo* NewLangCombo(TWindowsObject* dialog, int id, WORD maxLen, int16_t lang);
// The language of a text's file extension (its language code).
ct_LangCombo* NewTextLangCombo(TWindowsObject* dialog, int id, WORD maxLen, const char* extension);
ct_LangStatic* NewLangStatic(TWindowsObject* dialog, int id, WORD len, int16_t lang);
ct_LangEdit* NewLangEdit(TWindowsObject* dialog, int id, WORD len, int16_t lang);
