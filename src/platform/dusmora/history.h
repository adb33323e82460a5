// Histories of entered texts: numbered lists (2 search and fold
// expressions, 3 replacements), newest first, each text once, kept for the
// run. Dialogs fill their combo boxes from them and add to them on OK.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

class TComboBox;

namespace dusmora {
inline constexpr int kHistoryLists = 8;       // lists 1 to 8
inline constexpr std::size_t kHistoryDepth = 20;
}  // namespace dusmora

class ct_History {
 public:
  // Puts the list's texts into the combo box's list, newest first (the
  // box's list is emptied first; its edit text stays).
  void Fill(int list, HWND combo) const;
  void Fill(int list, TComboBox* combo) const;
  // Puts text at the head of the list; an equal text moves there; empty
  // texts are not kept.
  void Add(int list, const char* text);
  const std::vector<std::string>& Get(int list) const;
  void Clear();

 private:
  std::vector<std::string> a_Lists[dusmora::kHistoryLists]{};
};

ct_History& GetHistory();
