/*
 * Implements the lists of open texts. Each list has a single cursor, which First, Last, Next,
 * Close and IndexOf all move, so two walks over the same list cannot be nested.
 */
#include "app/textlist.h"

#include <cstring>

ct_TextList co_TxtList;
ct_TextList co_SrcList;
ct_TextList co_DstList;
ct_TextList co_DicList;
ct_TextList co_RemList;
ct_TextList co_NetList;

void ct_TextList::ReleaseAll() {
  // The texts go first, while the handles still lead to them; the cursor is cleared afterwards
  // because its node is gone.
  for (auto h = co_Texts.First(); h != TextList::Handle{}; h = co_Texts.Next(h)) delete co_Texts[h];
  co_Texts.DelAll();
  h_Cursor = TextList::Handle{};
}

namespace app {
void ReleaseTextLists() {
  for (ct_TextList* list : {&co_TxtList, &co_SrcList, &co_DstList, &co_DicList, &co_RemList, &co_NetList})
    list->ReleaseAll();
}
}  // namespace app

ct_TxtRows* ct_TextList::Open(const char* name, uint16_t segmented, int16_t mainFont, int16_t altFont,
                              int16_t mainScript, int16_t altScript) {
  auto* text = new ct_TxtRows(name, segmented, mainFont, altFont, mainScript, altScript);
  co_Texts.AddLast(&text);
  // Sent after the append, so observers already find the text in the list.
  ct_Observable::Notify(co_Observers, 0x20000, dusmora::kTextOpened, 0, text);
  return text;
}

ct_TxtRows* ct_TextList::Close(ct_TxtRows* text) {
  TextList::Handle h = co_Texts.First();
  while (h != TextList::Handle{} && co_Texts[h] != text) h = co_Texts.Next(h);
  // A text of another list, or null, is neither announced nor deleted.
  if (h == TextList::Handle{}) return nullptr;
  ct_Observable::Notify(co_Observers, 0x20000, dusmora::kTextClosing, 0, text);
  delete text;
  h_Cursor = co_Texts.Delete(h);
  return TextAt(h_Cursor);
}

ct_TxtRows* ct_TextList::First() {
  h_Cursor = co_Texts.First();
  return TextAt(h_Cursor);
}

ct_TxtRows* ct_TextList::Last() {
  h_Cursor = co_Texts.Last();
  return TextAt(h_Cursor);
}

ct_TxtRows* ct_TextList::Next() {
  if (h_Cursor != TextList::Handle{}) h_Cursor = co_Texts.Next(h_Cursor);
  return TextAt(h_Cursor);
}

// Leaves the cursor on the text found, or on none after a miss, so calling it inside a First/Next
// loop disturbs the loop.
uint16_t ct_TextList::IndexOf(const ct_TxtRows* text) {
  uint16_t index = 1;
  for (h_Cursor = co_Texts.First(); h_Cursor != TextList::Handle{}; h_Cursor = co_Texts.Next(h_Cursor), ++index)
    if (co_Texts[h_Cursor] == text) return index;
  return 0;
}

ct_TxtRows* ct_TextList::FindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  // Walks with its own handle and leaves the cursor alone.
  for (auto h = co_Texts.First(); h != TextList::Handle{}; h = co_Texts.Next(h))
    if (std::strcmp(co_Texts[h]->o_Name.GetStr(), name) == 0) return co_Texts[h];
  return nullptr;
}
