/*
 * Remembers recently used texts in numbered lists, newest first, and loads them into combo boxes.
 * Add and Get count lists from 1 and share one range check; a bad number adds nothing and reads as
 * empty. Fill replaces a combo's content with what Get returns.
 */
#include "platform/dusmora/history.h"

#include <algorithm>

#include "platform/owl/combobox.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/farptr.h"
#include "platform/win/user.h"

namespace {
const std::vector<std::string> kNone;
}

void ct_History::Fill(int list, HWND combo) const {
  if (combo == 0) return;
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& text : Get(list)) {
    win::PointerLoan loan(text.c_str());
    SendMessage(combo, CB_ADDSTRING, 0, loan.Token());
  }
}

void ct_History::Fill(int list, TComboBox* combo) const {
  if (combo != nullptr) Fill(list, combo->HWindow);
}

void ct_History::Add(int list, const char* text) {
  if (list < 1 || list > dusmora::kHistoryLists || text == nullptr || *text == '\0') return;
  std::vector<std::string>& texts = a_Lists[list - 1];
  // Removing an equal text first moves a repeat to the front: adding b to a, b gives b, a.
  texts.erase(std::remove(texts.begin(), texts.end(), std::string(text)), texts.end());
  texts.insert(texts.begin(), text);
  // Drops the oldest, which stand at the end.
  if (texts.size() > dusmora::kHistoryDepth) texts.resize(dusmora::kHistoryDepth);
}

const std::vector<std::string>& ct_History::Get(int list) const {
  if (list < 1 || list > dusmora::kHistoryLists) return kNone;
  return a_Lists[list - 1];
}

void ct_History::Clear() {
  for (auto& texts : a_Lists) texts.clear();
}

ct_History& GetHistory() {
  static ct_History history;
  return history;
}
