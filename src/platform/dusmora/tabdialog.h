// Tabbed dialogs: a dialog with a tab strip along its top and page dialogs
// below it, one shown at a time. Each page is a child dialog with its own
// controls and transfer buffer; the pages' OK, Cancel and other buttons act
// on the whole dialog. Page templates carry WS_CHILD and no caption.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/owl/dialog.h"

class ct_TabDialog;

class ct_TabPage : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  // resource: the page template, with the interface-language base added
  // when addLanguageBase is set. pageNumber: the page's help context.
  ct_TabPage(ct_TabDialog* parent, ResourceId resource, int32_t pageNumber, int addLanguageBase = 1,
             int reserved = 0);
  const char* nameOf() const override { return "ct_TabPage"; }

  int32_t GetPageNumber() const { return l_PageNumber; }
  ct_TabDialog* GetTabDialog() const;

  // OK and Cancel of a page end the whole dialog: they go on to it.
  void Ok(TMessage& msg) override;
  void Cancel(TMessage& msg) override;
  // Help (998): the help text of the page's context.
  virtual void CmHelp(TMessage& msg);

 private:
  int32_t l_PageNumber = 0;
};

class ct_TabDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  static constexpr int kStripId = 0x7E00;

  ct_TabDialog(TWindowsObject* parent, ResourceId resource, TModule* module = nullptr);
  const char* nameOf() const override { return "ct_TabDialog"; }

  // Makes the tab strip; pages are added after it.
  void SetupWindow() override;
  // A page under its title; `selected` makes it the one shown first.
  // minWidth: the tab's least width in pixels. The page's window is made
  // by ShowPages.
  void AddPage(ct_TabPage* page, const char* title, int icon, int selected, int minWidth);
  // Makes the pages' windows below the strip, fits the dialog around the
  // largest, and shows the selected page.
  void ShowPages();
  // Brings page `index` (from 0) to the front.
  void SelectPage(int index);
  int GetSelectedPage() const { return i_Selected; }
  int GetPageCount() const { return static_cast<int>(a_Pages.size()); }
  ct_TabPage* GetPage(int index) const { return a_Pages.at(static_cast<size_t>(index)).page; }
  HWND GetStrip() const { return h_Strip; }

  // Every page in page order; at the first that refuses, PageHookA with
  // its number (from 1) and no close.
  BOOL CanClose() override;
  // A page refused to close: it is brought to the front so that the user
  // sees what to mend.
  virtual void PageHookA(int pageNumber);
  // Closes the dialog with IDOK (asking CanClose and transferring every page).
  virtual void CmOk(TMessage& msg);
  // Each page's controls to or from its own transfer buffer.
  void TransferData(WORD direction) override;

  void Ok(TMessage& msg) override { CmOk(msg); }
  // The raised frame around the pages, below the strip.
  virtual void WMPaint(TMessage& msg);
  // A command a page posts to the dialog (lParam 0) reaches the dialog's
  // response for that control id, as its own button's would.
  void WMCommand(TMessage& msg) override;

 private:
  struct Entry {
    ct_TabPage* page = nullptr;
    std::string title{};
  };
  std::vector<Entry> a_Pages{};
  HWND h_Strip = 0;
  int i_Selected = 0;
  RECT r_Frame{};  // around the pages; empty until ShowPages
};

namespace dusmora {
// What a page's Help button opens (the window and the page number); the
// default asks the system help for the context.
void SetTabPageHelp(std::function<void(HWND, int32_t)> help);
}  // namespace dusmora
