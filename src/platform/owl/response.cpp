/*
 * Answers message keys with member functions: each class's entries are kept sorted by key, and
 * Find searches them by halving, then follows the base links until a table answers.
 */
#include "platform/owl/response.h"

#include <algorithm>
#include <utility>

TResponseTable::TResponseTable(const TResponseTable* base, std::initializer_list<TResponseEntry> entries)
    : TResponseTable(base, std::vector<TResponseEntry>(entries)) {}

TResponseTable::TResponseTable(const TResponseTable* base, std::vector<TResponseEntry> entries)
    : base_(base), entries_(std::move(entries)) {
  // A later entry for the same key wins, as when the class lists it twice.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const TResponseEntry& a, const TResponseEntry& b) { return a.Key < b.Key; });
}

TResponseFn TResponseTable::Find(TResponseKey key) const {
  for (const TResponseTable* t = this; t; t = t->base_) {
    auto it = std::upper_bound(t->entries_.begin(), t->entries_.end(), key,
                               [](TResponseKey k, const TResponseEntry& e) { return k < e.Key; });
    // upper_bound stops just past equal keys, so the entry before it is the last one listed. A
    // null Fn does not answer, and the search goes on in the base.
    if (it != t->entries_.begin() && (it - 1)->Key == key && (it - 1)->Fn) return (it - 1)->Fn;
  }
  return nullptr;
}
