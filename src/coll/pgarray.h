// Paged array: up to 65,535 elements in pages of 2^k elements each (more
// than 16,384 and at most 32,768 bytes a page), found through a small page
// table. Every page but the last is full, so element i lies in page
// (i - 1) >> k at slot (i - 1) & mask. Inserting or deleting shifts the
// elements behind the place across the pages as raw bytes, one element per
// page boundary; only the last page and the table change size, always to
// their exact size, and full pages never move.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "coll/blkstore.h"
#include "coll/rules.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace kb::coll {

// The module a paged-array instance names in the checks of its body. The
// compare-item instance reports under the backslash path (PGARRAY C101 and
// so on); its element type specialises this trait.
template <class T>
struct PagedArrayBodyModule {
  static constexpr const char* path = kb::mod::PgArrayC;
};

}  // namespace kb::coll

template <class T, class P>
class gPAr {
 public:
  KB_STATIC_ASSERT_RELOCATABLE(T);
  static_assert(alignof(T) <= kb::coll::kBlockAlignment);

  static constexpr std::size_t kMaxCount = 65535;

  gPAr();
  // An empty array of the same page size, then Append(other).
  gPAr(const gPAr& other)
    requires std::copy_constructible<T>;
  gPAr& operator=(const gPAr&) = delete;
  ~gPAr() {
    DelAll();
    P::Free(pe_Table);
  }

  uint16_t GetLen() const { return u_Count; }

  T& operator[](uint16_t i) {
    KB_REQUIRE(i != 0, kb::mod::PgArrayH, 110);
    KB_REQUIRE(i <= u_Count, kb::mod::PgArrayH, 111);
    return *Slot((i - 1u) >> u_Shift, (i - 1u) & u_Mask);
  }
  const T& operator[](uint16_t i) const {
    KB_REQUIRE(i != 0, kb::mod::PgArrayH, 110);
    KB_REQUIRE(i <= u_Count, kb::mod::PgArrayH, 111);
    return *Slot((i - 1u) >> u_Shift, (i - 1u) & u_Mask);
  }

  // A new element before position i (count + 1 appends): a copy of *value,
  // or a value-initialised one when value is null. The value may be an
  // element of this array; for an element type without a copy it must be
  // null. Returns i.
  uint16_t Ins(uint16_t i, const T* value);
  // n copies of values[0..n) before position i, as n calls of Ins would
  // leave them, with the table and every page resized once. The values must
  // not lie in this array. Returns i.
  uint16_t InsMany(uint16_t i, const T* values, std::size_t n)
    requires std::copy_constructible<T>;
  // Destroys element i and closes the gap: i when an element now stands at
  // i, else 0.
  uint16_t Delete(uint16_t i);
  // Closes the gap of element i without destroying it; result as Delete.
  uint16_t Detach(uint16_t i);
  uint16_t GetOut(uint16_t i, T& out)
    requires std::is_copy_assignable_v<T>;
  // Appends copies of the elements of other. Of itself, each new element is
  // first added value-initialised and then assigned, as adding may move the
  // source.
  void Append(const gPAr& other)
    requires std::copy_constructible<T> && std::is_copy_assignable_v<T>;
  void DelAll();   // destroys the elements first to last, then FreeAll
  void FreeAll();  // drops every page and the table without destroying
  void ExAssign(uint16_t i, uint16_t j)
    requires std::copy_constructible<T> && std::is_copy_assignable_v<T>;
  void ExMove(uint16_t i, uint16_t j);

  // The layout, for diagnostics and tests.
  unsigned GetShift() const { return u_Shift; }
  unsigned GetMask() const { return u_Mask; }
  std::size_t GetPageCount() const { return z_TableBytes / sizeof(ct_PageEntry); }
  std::size_t GetPageBytes(std::size_t page) const { return pe_Table[page].u_Bytes; }
  const void* GetPage(std::size_t page) const { return pe_Table[page].pt_Page; }

 private:
  struct ct_PageEntry {
    uint16_t u_Bytes = 0;   // bytes of the elements the page holds
    T* pt_Page = nullptr;   // null while the page holds no element
  };
  static constexpr const char* kBody = kb::coll::PagedArrayBodyModule<T>::path;

  // Computes the page size, with the checks of the copying or the plain
  // constructor.
  void InitPages(bool copying);
  T* Slot(std::size_t page, std::size_t slot) const { return pe_Table[page].pt_Page + slot; }
  // Moves slots first..last of a page one place up or down (nothing when
  // last < first).
  void MoveUp(std::size_t page, std::size_t first, std::size_t last);
  void MoveDown(std::size_t page, std::size_t first, std::size_t last);
  // The 0-based place of an element that p points into, and the offset of p
  // inside it; false when p lies in no page.
  bool Locate(const void* p, std::size_t& place, std::size_t& within) const;
  // Reallocate the table or a page to exactly `bytes`: false when growth is
  // refused; a refused shrink keeps the larger block.
  bool ResizeTable(std::size_t bytes);
  bool ResizePage(ct_PageEntry& entry, std::size_t bytes);

  std::size_t z_TableBytes = 0;     // pages × entry size
  ct_PageEntry* pe_Table = nullptr;  // null while there is no page
  uint16_t u_Count = 0;
  uint16_t u_Mask = 0;  // 2^k - 1
  uint8_t u_Shift = 0;  // k
};

template <class T, class P>
struct kb::is_relocatable<gPAr<T, P>> : std::true_type {};

#include "coll/pgarray_impl.h"
