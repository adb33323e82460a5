/*
 * Maps names to 16-bit atoms and back, with a use count for each name. Two separate tables share
 * one class: the plain calls use one and the Global calls the other, so the same name can have
 * different atoms in each. Numbers, given as small pointer values or as "#123", are answered by
 * calculation and take no slot. Other names are folded to upper case for the index, and their atom
 * is the slot number plus a fixed base. Each table guards its slots, index and free mark with its
 * own mutex.
 */
#include "platform/win/kernel_atoms.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
// 0x10000 - 0xC000 leaves 0x4000 slots, so 16384 names fit in a table and the highest atom is
// 0xFFFF.
constexpr size_t kStringAtoms = 0x10000 - kFirstStringAtom;

// Names are compared with the ASCII letters folded; other bytes as they are.
std::string Folded(const char* name) {
  std::string key = name;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

bool IsIntegerPointer(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

// The integer atom a name stands for: 0 for none, -1 for an invalid one
// ("#0", a number beyond the integer range, MAKEINTATOM(0)).
long IntegerAtom(LPCSTR name) {
  if (IsIntegerPointer(name)) {
    const auto value = static_cast<long>(reinterpret_cast<uintptr_t>(name));
    return value >= 1 && value <= kMaxIntAtom ? value : -1;
  }
  if (name[0] != '#' || name[1] == '\0') return 0;
  long value = 0;
  for (const char* p = name + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;  // "#x1" is an ordinary name
    value = value * 10 + (*p - '0');
    // Tested at every digit, so a long number cannot overflow. It also means that a number too
    // large is invalid even if a letter follows it.
    if (value > kMaxIntAtom) return -1;
  }
  return value >= 1 ? value : -1;
}

class AtomTable {
 public:
  ATOM Add(LPCSTR name) {
    if (name == nullptr) return 0;
    // Both 1 and above and -1 enter here: a valid number is its own atom, an invalid one gives 0,
    // and only 0 goes on as an ordinary name.
    if (long integer = IntegerAtom(name)) return integer > 0 ? static_cast<ATOM>(integer) : 0;
    const size_t length = std::strlen(name);
    if (length == 0 || length > kMaxAtomName) return 0;
    std::string key = Folded(name);
    std::lock_guard lock(m_Mutex);
    if (auto found = m_Index.find(key); found != m_Index.end()) {
      // The stored spelling stays that of the first caller: adding "abc" after "ABC" returns the
      // same atom, and its name still reads "ABC".
      ++m_Entries[found->second].u_References;
      return static_cast<ATOM>(kFirstStringAtom + found->second);
    }
    size_t slot = m_FirstFree;  // the lowest free slot is reused first
    while (slot < m_Entries.size() && m_Entries[slot].u_References != 0) ++slot;
    if (slot == kStringAtoms) return 0;
    if (slot == m_Entries.size()) m_Entries.emplace_back();
    m_Entries[slot].s_Name = name;
    m_Entries[slot].u_References = 1;
    m_Index.emplace(std::move(key), slot);
    // Slots up to and including this one are now in use, which keeps the rule that no free slot
    // lies below the mark.
    m_FirstFree = slot + 1;
    return static_cast<ATOM>(kFirstStringAtom + slot);
  }

  ATOM FindAtom(LPCSTR name) {
    if (name == nullptr) return 0;
    if (long integer = IntegerAtom(name)) return integer > 0 ? static_cast<ATOM>(integer) : 0;
    const std::string key = Folded(name);
    std::lock_guard lock(m_Mutex);
    const auto found = m_Index.find(key);
    return found != m_Index.end() ? static_cast<ATOM>(kFirstStringAtom + found->second) : 0;
  }

  ATOM Delete(ATOM atom) {
    if (atom >= 1 && atom <= kMaxIntAtom) return 0;
    std::lock_guard lock(m_Mutex);
    Entry* entry = Lookup(atom);
    // Failure is reported by returning the atom itself, success by 0.
    if (entry == nullptr) return atom;
    if (--entry->u_References == 0) {
      // The index key is worked out from the stored name, so the entry must be erased before the
      // name is cleared.
      m_Index.erase(Folded(entry->s_Name.c_str()));
      entry->s_Name.clear();
      m_FirstFree = std::min(m_FirstFree, static_cast<size_t>(atom - kFirstStringAtom));
    }
    return 0;
  }

  UINT GetName(ATOM atom, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    std::string name;
    if (atom >= 1 && atom <= kMaxIntAtom) {
      name = "#" + std::to_string(atom);
    } else {
      std::lock_guard lock(m_Mutex);
      const Entry* entry = Lookup(atom);
      if (entry == nullptr) {
        buffer[0] = '\0';
        return 0;
      }
      name = entry->s_Name;
    }
    // Longer names are cut to leave room for the NUL: "Hello" with size 4 gives "Hel" and returns
    // 3.
    const size_t copied = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
  }

 private:
  struct Entry {
    std::string s_Name{};
    unsigned u_References = 0;  // 0: the slot is free
  };

  // The caller must hold the mutex, and keep it while using the pointer: an Add may grow the
  // vector and move its entries.
  Entry* Lookup(ATOM atom) {
    if (atom < kFirstStringAtom) return nullptr;
    const size_t slot = atom - kFirstStringAtom;
    if (slot >= m_Entries.size() || m_Entries[slot].u_References == 0) return nullptr;
    return &m_Entries[slot];
  }

  std::mutex m_Mutex{};
  std::vector<Entry> m_Entries{};
  std::unordered_map<std::string, size_t> m_Index{};  // folded name -> slot
  size_t m_FirstFree = 0;                              // no free slot below this
};

AtomTable& LocalAtoms() {
  static AtomTable table;
  return table;
}
AtomTable& GlobalAtoms() {
  static AtomTable table;
  return table;
}

}  // namespace

ATOM AddAtom(LPCSTR name) { return LocalAtoms().Add(name); }
ATOM FindAtom(LPCSTR name) { return LocalAtoms().FindAtom(name); }
ATOM DeleteAtom(ATOM atom) { return LocalAtoms().Delete(atom); }
UINT GetAtomName(ATOM atom, LPSTR buffer, int size) { return LocalAtoms().GetName(atom, buffer, size); }

ATOM GlobalAddAtom(LPCSTR name) { return GlobalAtoms().Add(name); }
ATOM GlobalFindAtom(LPCSTR name) { return GlobalAtoms().FindAtom(name); }
ATOM GlobalDeleteAtom(ATOM atom) { return GlobalAtoms().Delete(atom); }
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  return GlobalAtoms().GetName(atom, buffer, size);
}
