// Observers of a registry list of open texts. The list holds pointers to the
// observers' ct_Observer parts; Notify calls each observer at once with the
// event (0x110 a text was registered, 0x120 a text is about to go).
#pragma once

#include <cstdint>

#include "coll/dlist.h"
#include "kelbrin/bin/policy.h"

class ct_Observer {
 public:
  virtual void Notify(uint16_t event, uint16_t wParam, void* item) = 0;
  int32_t l_Reserved = -1;  // set at construction, read by no one

 protected:
  ~ct_Observer() = default;
};

using ct_ObserverList = gDLi<void*, Bn_Bl>;

namespace dusmora {
inline constexpr uint16_t kTextOpened = 0x110;
inline constexpr uint16_t kTextClosing = 0x120;
}  // namespace dusmora

class ct_Observable {
 public:
  // Appends the observer; one already in the list is not added again.
  static void AddObserver(ct_ObserverList& list, ct_Observer* observer);
  // Removes the observer's node; nothing when it is not in the list.
  static void RemoveObserver(ct_ObserverList& list, ct_Observer* observer);
  // Calls every observer in list order. An observer may remove itself.
  static void Notify(ct_ObserverList& list, uint32_t mask, uint16_t event, uint16_t wParam,
                     void* item);
};
