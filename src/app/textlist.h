// The registry of open texts: six process-wide lists, one per kind of text.
// A list owns its texts: it creates them, keeps them in opening order, tells
// its observers (the global views) when one arrives or is about to go, and
// deletes them. Documents and windows only hold pointers to them.
//
// Iteration goes through the list's cursor: First or Last, then Next until
// null. Close returns the text after the closed one, so a loop that closes
// as it goes reads: t = First(); while (t) t = closing ? Close(t) : Next().
// An observer's reaction runs inside Open and Close and must not open or
// close texts of the same list.
#pragma once

#include <cstdint>

#include "coll/dlist.h"
#include "engine/txtrows.h"
#include "kelbrin/bin/policy.h"
#include "platform/dusmora/observer.h"

class ct_TextList {
 public:
  ct_TextList() = default;
  ~ct_TextList() { ReleaseAll(); }
  ct_TextList(const ct_TextList&) = delete;
  ct_TextList& operator=(const ct_TextList&) = delete;

  void AddObserver(ct_Observer* observer) { ct_Observable::AddObserver(co_Observers, observer); }
  void RemoveObserver(ct_Observer* observer) { ct_Observable::RemoveObserver(co_Observers, observer); }

  // Makes the text object (its file is not read yet), appends it, tells the
  // observers (text opened) and returns it. name is the full file name;
  // segmented 1 for texts with segment markers; fonts are font-table
  // entries and scripts language types.
  ct_TxtRows* Open(const char* name, uint16_t segmented, int16_t mainFont, int16_t altFont, int16_t mainScript,
                   int16_t altScript);
  // Tells the observers (text closing) while the text still exists, deletes
  // it and returns the text that followed it (the cursor moves there), null
  // when none did. Writes nothing: unsaved changes are the caller's. A text
  // that is not in the list is left alone: null.
  ct_TxtRows* Close(ct_TxtRows* text);

  ct_TxtRows* First();
  ct_TxtRows* Last();
  ct_TxtRows* Next();  // null after the last text; the list does not wrap
  // The 1-based place of the text, 0 when it is not in this list.
  uint16_t IndexOf(const ct_TxtRows* text);
  // The first text whose file name equals name byte for byte, or null: file
  // names are compared as the file system compares them.
  ct_TxtRows* FindByName(const char* name) const;

  uint16_t GetCount() const { return co_Texts.GetLen(); }
  // Deletes every text without telling the observers.
  void ReleaseAll();

 private:
  using TextList = gDLi<ct_TxtRows*, Bn_Bl>;

  ct_TxtRows* TextAt(TextList::Handle h) const { return h == TextList::Handle{} ? nullptr : co_Texts[h]; }

  ct_ObserverList co_Observers{};
  TextList co_Texts{};
  TextList::Handle h_Cursor{};  // the text last returned; none when 0
};

// The six lists.
extern ct_TextList co_TxtList;  // single texts (one segment per line)
extern ct_TextList co_SrcList;  // source texts of language pairs
extern ct_TextList co_DstList;  // target texts of language pairs
extern ct_TextList co_DicList;  // dictionary texts of the pairs and of the global pair view
extern ct_TextList co_RemList;  // notebook texts of language pairs
extern ct_TextList co_NetList;  // associative-network texts of the pairs and the global pair view

namespace app {
// Deletes the texts still registered in the six lists, without telling the
// observers: the program's last step after its message loop, while every
// store the texts use is still there.
void ReleaseTextLists();
}  // namespace app
