// 16-bit handles with a generation check.
//
// A handle is (generation << IndexBits) | slot. Every slot is used once
// before any is reused; freed slots then come back in FIFO order. So a slot
// is reused as late as possible and its generation moves on: a stale handle
// names a dead generation and is refused until the generations come round.
// Values that callers give a special meaning (0, 1, 0xFFFE, 0xFFFF) are
// never handed out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace win {

template <class T, unsigned IndexBits = 11>
class HandleTable {
 public:
  static constexpr unsigned kSlots = 1u << IndexBits;
  static constexpr unsigned kGenerations = 1u << (16 - IndexBits);

  // Stores the object and returns its handle, 0 when the table is full.
  uint16_t Add(std::unique_ptr<T> object) {
    uint16_t slot = 0;
    if (m_Unused < kSlots) {  // before reusing one, so stale handles stay dead longer
      slot = static_cast<uint16_t>(m_Unused++);
      if (slot >= m_Slots.size()) m_Slots.resize(std::min<size_t>(kSlots, slot == 0 ? 64 : m_Slots.size() * 2));
    } else if (!m_Free.empty()) {
      slot = m_Free.front();
      m_Free.pop_front();
    } else {
      return 0;
    }
    Slot& s = m_Slots[slot];
    uint16_t handle = MakeHandle(slot, s.generation);
    while (IsReserved(handle)) {
      s.generation = static_cast<uint16_t>((s.generation + 1) % kGenerations);
      handle = MakeHandle(slot, s.generation);
    }
    s.object = std::move(object);
    ++m_Count;
    return handle;
  }

  T* Get(uint16_t handle) const {
    unsigned slot = handle & (kSlots - 1);
    if (slot >= m_Slots.size() || IsReserved(handle)) return nullptr;
    const Slot& s = m_Slots[slot];
    if (!s.object || s.generation != (handle >> IndexBits)) return nullptr;
    return s.object.get();
  }

  // Removes the object; returns it so the caller decides when it dies.
  std::unique_ptr<T> Remove(uint16_t handle) {
    if (Get(handle) == nullptr) return nullptr;
    unsigned slot = handle & (kSlots - 1);
    Slot& s = m_Slots[slot];
    std::unique_ptr<T> object = std::move(s.object);
    s.generation = static_cast<uint16_t>((s.generation + 1) % kGenerations);
    m_Free.push_back(static_cast<uint16_t>(slot));
    --m_Count;
    return object;
  }

  size_t Count() const { return m_Count; }

  template <class F>
  void ForEach(F&& f) const {
    for (size_t i = 0; i < m_Slots.size(); ++i)
      if (m_Slots[i].object) f(MakeHandle(static_cast<uint16_t>(i), m_Slots[i].generation), *m_Slots[i].object);
  }

 private:
  struct Slot {
    std::unique_ptr<T> object{};
    uint16_t generation = 1;
  };

  static uint16_t MakeHandle(uint16_t slot, uint16_t generation) {
    return static_cast<uint16_t>((generation << IndexBits) | slot);
  }
  static bool IsReserved(uint16_t h) { return h == 0 || h == 1 || h == 0xFFFE || h == 0xFFFF; }

  std::vector<Slot> m_Slots{};
  std::deque<uint16_t> m_Free{};
  size_t m_Unused = 0;  // slots from here on were never handed out
  size_t m_Count = 0;
};

}  // namespace win
