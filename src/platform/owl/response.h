// Response tables: one per class, each naming its base class's table, so a
// lookup walks from the object's class to TWindowsObject's. Entries point at
// member functions; a virtual member found in a base's table still runs the
// derived override.
#pragma once

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/owl/message.h"

class TWindowsObject;
using TResponseFn = void (TWindowsObject::*)(TMessage&);

struct TResponseEntry {
  TResponseKey Key = 0;
  TResponseFn Fn = nullptr;
};

// An entry for a member of class C (a class derived from TWindowsObject).
template <class C>
TResponseEntry Response(TResponseKey key, void (C::*fn)(TMessage&)) {
  static_assert(std::is_base_of_v<TWindowsObject, C>, "responses belong to window objects");
  return TResponseEntry{key, static_cast<TResponseFn>(fn)};
}

class TResponseTable {
 public:
  TResponseTable(const TResponseTable* base, std::initializer_list<TResponseEntry> entries);
  // The same from a list gathered at run time (a class whose entries come
  // from several files).
  TResponseTable(const TResponseTable* base, std::vector<TResponseEntry> entries);
  // The response for `key` in this table or the nearest base's; null when none.
  TResponseFn Find(TResponseKey key) const;
  const TResponseTable* Base() const { return base_; }

 private:
  const TResponseTable* base_ = nullptr;
  std::vector<TResponseEntry> entries_{};  // sorted by key
};

// Declares a class's table and hands it to the lookup. The class defines
//   const TResponseTable& C::ResponseTable() {
//     static const TResponseTable table(&Base::ResponseTable(), {Response(...), ...});
//     return table;
//   }
#define OWL_RESPONSE_TABLE                   \
 public:                                     \
  static const TResponseTable& ResponseTable(); \
  const TResponseTable& Responses() const override { return ResponseTable(); }
