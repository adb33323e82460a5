// Page store: equal units spread over pages, each page a block store. A
// unit is addressed by a 32-bit handle (page << shift) | slot, both 1-based,
// so a store holds far more than one block while every handle stays valid as
// long as its unit lives. Units never move between pages; only the slot
// array of the page a unit is allocated in or freed from may move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "coll/array.h"
#include "coll/blkstore.h"
#include "coll/rules.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace kb::coll {

// A page: a block store of units. The page array builds pages only empty
// and the store itself cannot be copied, so no page is ever copied; the
// array's insertion path still names a copy, which therefore starts an
// empty page instead of sharing the source's slot array.
template <std::size_t UnitBytes, class P, class I>
struct PageRecord : gBlS<UnitBytes, P, I> {
  PageRecord() = default;
  PageRecord(const PageRecord&) : gBlS<UnitBytes, P, I>() {}
  PageRecord& operator=(const PageRecord&) = delete;
};

}  // namespace kb::coll

// A page holds its slot array through a plain pointer: the page array may
// move it as raw bytes.
template <std::size_t UnitBytes, class P, class I>
struct kb::is_relocatable<kb::coll::PageRecord<UnitBytes, P, I>> : std::true_type {};

namespace kb::coll {

// The largest power of two not above n (n >= 1).
constexpr std::size_t FloorPow2(std::size_t n) {
  std::size_t p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

// The store itself. UnitBytes is the size of a unit; BudgetStep is the
// power of two that, times 2^shift, gives a page's byte budget. The budget
// step comes from the unit size the store is named with, so that a store
// resized to native node sizes (see Resized) keeps pages of the same budget.
template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
class PageStore {
  static_assert(std::is_same_v<I, uint32_t>, "handles are 32 bits");
  static_assert(BudgetStep >= 1 && BudgetStep <= UnitBytes,
                "a page must not hold more units than its slot bits can name");

 public:
  using handle_type = I;
  using policy_type = P;
  using Page = PageRecord<UnitBytes, P, I>;
  using PageArray = gArr<Page, P, uint32_t>;
  static constexpr std::size_t kUnitBytes = UnitBytes;
  // Bytes a page reserves beyond its units when it decides whether one more fits.
  static constexpr std::size_t kPageSlack = 8;
  // What a new store holds per page until SetPageUnits says otherwise.
  static constexpr uint32_t kDefaultPageUnits = 1820;

  // The store of the same policy, handles and page budget with M-byte units.
  template <std::size_t M>
  using Resized = PageStore<M, P, I, BudgetStep>;

  PageStore() { SetPageUnits(kDefaultPageUnits); }
  // One page table per store: a copy would share the pages.
  PageStore(const PageStore&) = delete;
  PageStore& operator=(const PageStore&) = delete;
  ~PageStore() { FreeAll(); }

  // shift := the number of bits of n (1 for n <= 1).
  void SetPageUnits(uint32_t n);
  // (2^shift * BudgetStep - 8) / UnitBytes, at most the largest 32-bit value.
  uint32_t GetPageUnits() const;

  // size 0 gives 0; otherwise a unit (size must not exceed a unit).
  I Alloc(uint32_t size);
  // 0 does nothing; otherwise frees the unit and drops empty pages at the end.
  void Free(I h);
  // h 0: Alloc(size); size 0: Free(h) and 0; otherwise h, whose unit must
  // take size bytes.
  I Realloc(I h, uint32_t size);
  void Print() {}
  // Builds and drops one empty page.
  void Dummy();

  // Every page goes at once; the units' contents are not visited.
  void FreeAll();

  // The address of unit h, valid until the next Alloc or Free in its page.
  // A page that does not exist is the page array's internal error.
  void* GetPtr(I h) const { return o_Pages[PageOf(h)].GetPtr(SlotOf(h)); }
  // True when p points into a slot array of this store.
  bool Holds(const void* p) const;

  uint8_t GetShift() const { return u_Shift; }
  uint32_t GetCurrentPage() const { return u_Current; }
  uint32_t GetPageCount() const { return o_Pages.GetLen(); }
  const Page& GetPage(uint32_t k) const { return o_Pages[k]; }

 private:
  uint32_t PageOf(I h) const { return static_cast<uint32_t>(static_cast<uint64_t>(h) >> u_Shift); }
  I SlotOf(I h) const { return static_cast<I>(h & ((uint64_t{1} << u_Shift) - 1)); }
  uint64_t Budget() const { return (uint64_t{1} << u_Shift) * BudgetStep; }
  // A page takes another unit when it has a free slot or one more unit
  // (with the slack) stays within the budget.
  bool HasRoom(const Page& page) const {
    return page.GetFirstFree() != 0 || page.GetBytes() + UnitBytes + kPageSlack <= Budget();
  }

  uint8_t u_Shift = 0;     // handle bits that hold the slot
  uint32_t u_Current = 0;  // page Alloc looks in first; 0: append a page
  PageArray o_Pages{};
};

template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
void PageStore<UnitBytes, P, I, BudgetStep>::SetPageUnits(uint32_t n) {
  uint8_t bits = 1;
  while (bits < 32 && (n >> bits) != 0) ++bits;
  u_Shift = bits;
}

template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
uint32_t PageStore<UnitBytes, P, I, BudgetStep>::GetPageUnits() const {
  const uint64_t units = (Budget() - kPageSlack) / UnitBytes;
  return units > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(units);
}

template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
I PageStore<UnitBytes, P, I, BudgetStep>::Alloc(uint32_t size) {
  if (size == 0) return 0;
  if (u_Current == 0) {
    o_Pages.Ins(o_Pages.GetLen() + 1, nullptr);
    u_Current = o_Pages.GetLen();
  }
  // Computed in 64 bits: a handle whose page bits do not fit is refused
  // before any unit is taken.
  const uint64_t pageBits = static_cast<uint64_t>(u_Current) << u_Shift;
  KB_REQUIRE(pageBits <= std::numeric_limits<I>::max(), kb::mod::PageSto, 22);
  Page& page = o_Pages[u_Current];
  const I slot = page.Alloc(size);
  const I handle = static_cast<I>(pageBits | slot);
  if (!HasRoom(page)) {
    const uint32_t count = o_Pages.GetLen();
    uint32_t next = u_Current + 1;
    while (next <= count && !HasRoom(o_Pages[next])) ++next;
    u_Current = next <= count ? next : 0;
  }
  return handle;
}

template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
void PageStore<UnitBytes, P, I, BudgetStep>::Free(I h) {
  if (h == 0) return;
  const uint32_t page = PageOf(h);
  Page& target = o_Pages[page];
  target.Free(SlotOf(h));
  // The lowest page that has room again is where the next unit goes.
  if (u_Current == 0 || u_Current > page) u_Current = page;
  while (o_Pages.GetLen() != 0 && o_Pages[o_Pages.GetLen()].GetBytes() == 0) {
    if (u_Current == o_Pages.GetLen()) u_Current = 0;
    o_Pages.Delete(o_Pages.GetLen());
  }
}

template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
I PageStore<UnitBytes, P, I, BudgetStep>::Realloc(I h, uint32_t size) {
  if (h == 0) return Alloc(size);
  if (size == 0) {
    Free(h);
    return 0;
  }
  // Units keep their size; the page checks the slot and the size.
  o_Pages[PageOf(h)].Realloc(SlotOf(h), size);
  return h;
}

template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
void PageStore<UnitBytes, P, I, BudgetStep>::Dummy() {
  Page page;
  (void)page;
}

template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
void PageStore<UnitBytes, P, I, BudgetStep>::FreeAll() {
  o_Pages.DelAll();
  u_Current = 0;
}

template <std::size_t UnitBytes, class P, class I, std::size_t BudgetStep>
bool PageStore<UnitBytes, P, I, BudgetStep>::Holds(const void* p) const {
  for (uint32_t k = 1; k <= o_Pages.GetLen(); ++k)
    if (o_Pages[k].Holds(p)) return true;
  return false;
}

}  // namespace kb::coll

// The page store of N-byte units over the policy P with 32-bit handles. A
// page's budget is 2^shift times the largest power of two not above N; with
// 1,820 units per page (shift 11) and N = 18 a page holds 1,820 units.
template <unsigned N, class P, class I>
class gPgS : public kb::coll::PageStore<N, P, I, kb::coll::FloorPow2(N)> {};

// Built once, in the library: the store the word tree is named with.
extern template class kb::coll::PageStore<18, BnlBl, uint32_t, 16>;
extern template class gPgS<18, BnlBl, uint32_t>;
