// The shell's small modal dialogs: About (1070), the print options (1100),
// the word count of a window's view (1060), and the choice of an open
// language pair or text (1150, 1155). Each template is the number here plus
// the profile's interface-language base. OK runs the dialog's own store
// step; Cancel closes without it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/dusmora/bitmap.h"
#include "platform/dusmora/wordcount.h"
#include "platform/owl/dialog.h"

class ct_DocBase;
class ct_Printer;
class ct_Views;

inline constexpr WORD kWordCountDialog = 1060;
inline constexpr WORD kAboutDialog = 1070;
inline constexpr WORD kPrintDialog = 1100;
inline constexpr WORD kSelectPairDialog = 1150;
inline constexpr WORD kSelectTextDialog = 1155;
// The word count's own message: counting starts once the dialog shows.
inline constexpr UINT kWordCountStart = 2000;

class ct_AboutDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_AboutDialog(TWindowsObject* parent, WORD resource);
  ~ct_AboutDialog() override;
  LPCSTR GetClassName() override { return "Corvane_About"; }
  void SetupWindow() override;
  void WMDrawItem(TMessage& msg);

  const ct_Bitmap& Logo() const { return o_Logo; }

 private:
  ct_Bitmap o_Logo{};
};

class ct_PrintDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  // pairFlag: the text to print is a language pair's (segment pairs can be
  // printed); severalFiles: page numbering per file means something.
  ct_PrintDialog(TWindowsObject* parent, ct_PrintSettings* settings, ct_Printer* printer, int blockAvailable,
                 const uint16_t* pairFlag, int severalFiles);
  void SetupWindow() override;
  void Ok(TMessage& msg) override;

  void RangeClicked(TMessage& msg);
  void SetupPressed(TMessage& msg);
  void HelpPressed(TMessage& msg);

 private:
  void ShowPrinter();
  void EnableRangeEdits();
  ct_PrintSettings* p_Settings = nullptr;
  ct_Printer* p_Printer = nullptr;
  int i_BlockAvailable = 0;
  const uint16_t* pu_PairFlag = nullptr;
  int i_SeveralFiles = 0;
};

namespace app {
// The printer line of the print dialog: a description "device,driver,port"
// with more than one comma reads "device<at>port"; any other stands as it is.
std::string PrinterLine(const std::string& device, const std::string& at);
// A segment number of the print range as typed: decimal digits (blanks
// around them allowed), 1 to 65535; 0 for anything else.
uint16_t ReadSegmentNumber(const std::string& typed);
// The word count's sixteen fields in the order of their control ids
// 110-117 and 120-127: the counter each one shows.
const std::vector<int>& WordCountFields();
}  // namespace app

class ct_WordCountDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_WordCountDialog(TWindowsObject* parent, WORD resource, ct_Views* view);
  void SetupWindow() override;
  void UMStartCount(TMessage& msg);
  void SavePressed(TMessage& msg);

  const ct_WordCount& Counts() const { return o_Count; }

 private:
  void Count();
  ct_Views* po_View = nullptr;
  ct_WordCount o_Count{};
};

// The choice of one document of a list; the current one is selected when
// the dialog opens and the chosen one comes back through the same pointer.
class ct_SelectDocDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_SelectDocDialog(TWindowsObject* parent, WORD resource, std::vector<ct_DocBase*> docs, ct_DocBase** current);
  void SetupWindow() override;
  void Ok(TMessage& msg) override;
  void ListClicked(TMessage& msg);

 private:
  std::vector<ct_DocBase*> a_Docs{};
  ct_DocBase** pp_Current = nullptr;
};

class ct_SelectPairDialog : public ct_SelectDocDialog {
 public:
  ct_SelectPairDialog(TWindowsObject* parent, std::vector<ct_DocBase*> pairs, ct_DocBase** current);
};

class ct_SelectTextDialog : public ct_SelectDocDialog {
 public:
  ct_SelectTextDialog(TWindowsObject* parent, std::vector<ct_DocBase*> texts, ct_DocBase** current);
};
