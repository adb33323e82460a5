// Control objects over the window layer's standard controls. A control is
// either made by code (an id, a text and a place) or stands for a control of
// its parent dialog's template (a control id): SetupWindow of the dialog then
// binds the object to that control. Either way the object subclasses the
// control, so the control's messages and notifications reach its response
// table before the control's own processing.
#pragma once

#include "kelbrin/str.h"
#include "platform/owl/window.h"
#include "platform/win/dlg_constants.h"

class TControl : public TWindow {
 public:
  TControl(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, TModule* module = nullptr);
  TControl(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
  const char* nameOf() const override { return "TControl"; }
  BOOL Create() override;

  int GetTextLen();
  int GetText(LPSTR buffer, int max);
  void SetText(LPCSTR text);

  // The control paints itself: its own processing, not Paint.
  void WMPaint(TMessage& msg) override { DefWndProc(msg); }

 protected:
  // The transfer of a text of at most maxLen - 1 bytes and its NUL.
  WORD TransferText(void* buffer, WORD direction, int maxLen);
  // The window text into `str` through a buffer of its exact size.
  int ReadText(gStr<Bn_Bl, unsigned>& str);
};

class TStatic : public TControl {
 public:
  TStatic(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, WORD textLen,
          TModule* module = nullptr);
  TStatic(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module = nullptr);
  const char* nameOf() const override { return "TStatic"; }
  LPCSTR GetClassName() override { return "Static"; }
  void Clear() { SetText(""); }
  using TControl::GetText;
  // The window text into `str`, which then holds exactly that text (the
  // empty string when no buffer could be had); answers its length.
  int GetText(gStr<Bn_Bl, unsigned>& str);
  WORD Transfer(void* buffer, WORD direction) override { return TransferText(buffer, direction, TextLen); }
  WORD TextLen = 0;
};

class TEdit : public TStatic {
 public:
  TEdit(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, WORD textLen, BOOL multiline,
        TModule* module = nullptr);
  TEdit(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module = nullptr);
  const char* nameOf() const override { return "TEdit"; }
  LPCSTR GetClassName() override { return "Edit"; }
  // Limits the text to TextLen - 1 bytes (the transfer buffer's room).
  void SetupWindow() override;
  BOOL IsModified();
  void ClearModify();
  void SetSelection(int start, int end);
  void Insert(LPCSTR text);
};

class TButton : public TControl {
 public:
  TButton(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, BOOL isDefault,
          TModule* module = nullptr);
  TButton(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
  const char* nameOf() const override { return "TButton"; }
  LPCSTR GetClassName() override { return "Button"; }
};

class TGroupBox;

class TCheckBox : public TButton {
 public:
  TCheckBox(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, TGroupBox* group,
            TModule* module = nullptr);
  TCheckBox(TWindowsObject* parent, int resourceId, TGroupBox* group, TModule* module = nullptr);
  const char* nameOf() const override { return "TCheckBox"; }
  void Check() { SetCheck(BST_CHECKED); }
  void Uncheck() { SetCheck(BST_UNCHECKED); }
  void Toggle() { SetCheck(GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); }
  WORD GetCheck();
  void SetCheck(WORD state);
  // One WORD: the check state.
  WORD Transfer(void* buffer, WORD direction) override;
  size_t TransferAlignment() const override { return alignof(WORD); }
  TGroupBox* Group = nullptr;
};

class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, TGroupBox* group,
               TModule* module = nullptr);
  TRadioButton(TWindowsObject* parent, int resourceId, TGroupBox* group, TModule* module = nullptr);
  const char* nameOf() const override { return "TRadioButton"; }
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, TModule* module = nullptr);
  TGroupBox(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
  const char* nameOf() const override { return "TGroupBox"; }
  LPCSTR GetClassName() override { return "Button"; }
};
