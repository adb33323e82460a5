#include "platform/dusmora/observer.h"

#include <vector>

namespace {

ct_ObserverList::Handle Find(const ct_ObserverList& list, const ct_Observer* observer) {
  for (auto h = list.First(); h != nullptr; h = list.Next(h))
    if (list[h] == observer) return h;
  return nullptr;
}

}  // namespace

void ct_Observable::AddObserver(ct_ObserverList& list, ct_Observer* observer) {
  if (observer == nullptr || Find(list, observer) != nullptr) return;
  void* entry = observer;
  list.AddLast(&entry);
}

void ct_Observable::RemoveObserver(ct_ObserverList& list, ct_Observer* observer) {
  if (const auto h = Find(list, observer); h != nullptr) list.Delete(h);
}

// Walks a copy of the list, so an observer may remove itself (or another one,
// which is then not called) while it is told.
void ct_Observable::Notify(ct_ObserverList& list, uint32_t /*mask*/, uint16_t event, uint16_t wParam,
                           void* item) {
  std::vector<ct_Observer*> observers;
  for (auto h = list.First(); h != nullptr; h = list.Next(h)) observers.push_back(static_cast<ct_Observer*>(list[h]));
  for (ct_Observer* observer : observers)
    if (Find(list, observer) != nullptr) observer->Notify(event, wParam, item);
}
