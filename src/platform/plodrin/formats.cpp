/*
 * Keeps the list of formats, which holds one entry, number 1 for "*.txt" in both directions, and
 * turns it into file dialog filters. The list is built at the first GetFormatList call and shared
 * from then on.
 */
#include "platform/dusmora/outside_text.h"
#include "platform/plodrin/plodrin.h"
#include "platform/plodrin/texts.h"

using namespace plodrin::text;

ct_FormatList::ct_FormatList() {
  co_Entries.push_back(ct_FormatEntry{1, kPlainTextFilter, "*.txt", true, true});
}

const ct_FormatEntry* ct_FormatList::Find(uint16_t number) const {
  for (const ct_FormatEntry& e : co_Entries)
    if (e.u_Number == number) return &e;
  return nullptr;
}

ct_FormatList* GetFormatList() {
  static ct_FormatList list;
  return &list;
}

int16_t AppendFormatFilters(const ct_FormatList* list, std::string& filters, int16_t direction) {
  if (!list) return 0;
  int16_t n = 0;
  for (const ct_FormatEntry& e : list->Entries()) {
    if (direction == kPlodrinImport ? !e.b_Import : !e.b_Export) continue;
    filters += dusmora::UiText(e.u_Description);
    // Added as a char, since a zero inside a C string would end it.
    filters += '\0';
    filters += e.pc_Pattern;
    filters += '\0';
    ++n;
  }
  return n;
}
