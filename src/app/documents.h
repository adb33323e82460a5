// Documents: what ties the texts of one unit of work to its windows. A
// language pair (source, target, dictionary, notebook and network texts,
// five windows), a single text, and the two global views over all pairs
// and all single texts. Every document is a window group: its windows join
// it with their kind masks and the document talks to them through Send.
// The texts belong to the registry lists; a document only points at the
// ones it opened.
#pragma once

#include <cstdint>
#include <string>

#include "kelbrin/str.h"
#include "platform/dusmora/wingroup.h"

class ct_TxtRows;
class ct_MainFrame;

class ct_DocBase : public ct_WinGroup {
 public:
  ct_DocBase() = default;
  // 1: the document may be destroyed; 0: it stays. The base only marks
  // the document as closing.
  virtual int Close();
  virtual void Activate() { BringAllToTop(); }
  virtual void Save() {}
  virtual const char* GetName() const { return ""; }
  // Every member window to the top, in member order.
  void BringAllToTop();
  // The member windows whose mask shares a bit with mask, in member order.
  void BringToTop(uint32_t mask);
  // Asks every member window whether it may close (WM_QUERYENDSESSION), in
  // member order; 0 at the first refusal, so no second question follows a
  // Cancel.
  int QueryMembers();

  uint16_t u_Closing = 0;
};

class ct_PairDoc : public ct_DocBase {
 public:
  // targetName: the pair's file with any extension (the project's codes
  // replace it); fonts are font-table entries, scripts language types.
  ct_PairDoc(ct_MainFrame* frame, std::string targetName, int16_t sourceFont, int16_t targetFont,
             int16_t sourceScript, int16_t targetScript, int withWindows, uint16_t startSegment);
  int Close() override;
  void Save() override;
  const char* GetName() const override;

  ct_TxtRows* po_Source = nullptr;
  ct_TxtRows* po_Target = nullptr;
  ct_TxtRows* po_Dictionary = nullptr;
  ct_TxtRows* po_Notebook = nullptr;
  ct_TxtRows* po_Network = nullptr;

 protected:
  ct_PairDoc() = default;  // the global view builds its own
};

class ct_TextDoc : public ct_DocBase {
 public:
  ct_TextDoc(ct_MainFrame* frame, const std::string& file, int16_t font, int16_t script, int withWindow);
  int Close() override;
  void Save() override;
  const char* GetName() const override;

  ct_TxtRows* po_Text = nullptr;

 protected:
  ct_TextDoc() = default;
};

// The view of all language pairs: global windows over the first texts of
// the source, target and notebook lists, with a dictionary and a network
// text of its own. It is never closed by the user: Close minimises.
class ct_GlobalDoc : public ct_PairDoc {
 public:
  explicit ct_GlobalDoc(ct_MainFrame* frame);
  ~ct_GlobalDoc() override;
  int Close() override;
  void Activate() override;
};

// The view of all single texts.
class ct_AllTextDoc : public ct_TextDoc {
 public:
  explicit ct_AllTextDoc(ct_MainFrame* frame);
  ~ct_AllTextDoc() override;
  int Close() override;
  void Activate() override;
};

// The one text two windows hand each other along with a message.
std::string& ExchangeText();

namespace app {
// Puts the marker expression of its kind on a text: pair texts by their
// delimiter mode.
void UsePairMarker(ct_TxtRows* text);
}  // namespace app
