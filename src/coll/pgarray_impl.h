// Out-of-line members of gPAr; included by pgarray.h only.
#pragma once

// A power-of-two page size lets an index split into page and slot by shift and mask. With 18-byte
// elements, 16,384 / 18 is 910, so k stops at 10 and a page takes 1,024 elements, or 18,432 bytes.
template <class T, class P>
void gPAr<T, P>::InitPages(bool copying) {
  // The smallest k >= 1 with 2^k > 16,384 / sizeof(T).
  unsigned k = 1;
  while ((std::size_t{1} << k) <= 16384 / sizeof(T)) ++k;
  // An element larger than 16,384 bytes leaves k at 1, and two of them exceed 32,768, so the
  // checks below refuse it. The upper limit also keeps u_Bytes within 16 bits.
  const std::size_t pageBytes = (std::size_t{1} << k) * sizeof(T);
  if (copying) {
    KB_REQUIRE(pageBytes > 16384, kBody, 49);
    KB_REQUIRE(pageBytes <= 32768, kBody, 50);
  } else {
    KB_REQUIRE(pageBytes > 16384, kBody, 28);
    KB_REQUIRE(pageBytes <= 32768, kBody, 29);
  }
  u_Shift = static_cast<uint8_t>(k);
  u_Mask = static_cast<uint16_t>((1u << k) - 1);
}

template <class T, class P>
gPAr<T, P>::gPAr() {
  InitPages(false);
}

template <class T, class P>
gPAr<T, P>::gPAr(const gPAr& other)
  requires std::copy_constructible<T>
{
  InitPages(true);
  Append(other);
}

template <class T, class P>
void gPAr<T, P>::MoveUp(std::size_t page, std::size_t first, std::size_t last) {
  // Ins passes l - 1, which wraps to the largest size_t when the last page is new (l = 0). Without
  // the second test the move would run over a huge length.
  if (last < first || last == static_cast<std::size_t>(-1)) return;
  T* base = pe_Table[page].pt_Page;
  std::memmove(static_cast<void*>(base + first + 1), static_cast<const void*>(base + first),
               (last - first + 1) * sizeof(T));
}

// Overwrites slot first - 1, so its element must already be destroyed or carried elsewhere, and
// first must be at least 1.
template <class T, class P>
void gPAr<T, P>::MoveDown(std::size_t page, std::size_t first, std::size_t last) {
  if (last < first) return;
  T* base = pe_Table[page].pt_Page;
  std::memmove(static_cast<void*>(base + first - 1), static_cast<const void*>(base + first),
               (last - first + 1) * sizeof(T));
}

template <class T, class P>
bool gPAr<T, P>::Locate(const void* p, std::size_t& place, std::size_t& within) const {
  for (std::size_t q = 0; q < GetPageCount(); ++q) {
    const ct_PageEntry& entry = pe_Table[q];
    if (!kb::coll::PointsInto(p, entry.pt_Page, entry.u_Bytes)) continue;
    const std::size_t offset = static_cast<const char*>(p) - reinterpret_cast<const char*>(entry.pt_Page);
    place = (q << u_Shift) + offset / sizeof(T);
    within = offset % sizeof(T);
    return true;
  }
  return false;
}

template <class T, class P>
bool gPAr<T, P>::ResizeTable(std::size_t bytes) {
  void* table = kb::coll::ReallocThrough<P>(pe_Table, bytes);
  if (table == nullptr && bytes != 0) {
    // A refused shrink falls through: the old block stays in use, but the recorded size drops, and
    // GetPageCount with it.
    if (bytes > z_TableBytes) return false;
  } else {
    pe_Table = static_cast<ct_PageEntry*>(table);
  }
  z_TableBytes = bytes;
  return true;
}

// Returns false for refused growth alone, with the entry unchanged, so Ins can back out and Detach
// can ignore the result.
template <class T, class P>
bool gPAr<T, P>::ResizePage(ct_PageEntry& entry, std::size_t bytes) {
  void* page = kb::coll::ReallocThrough<P>(entry.pt_Page, bytes);
  if (page == nullptr && bytes != 0) {
    if (bytes > entry.u_Bytes) return false;
  } else {
    entry.pt_Page = static_cast<T*>(page);
  }
  entry.u_Bytes = static_cast<uint16_t>(bytes);
  return true;
}

// Grows the last page by one slot, opens a gap at place i - 1 by passing one element over each
// page boundary, then constructs there. With 1,024 elements a page and 2,048 held, Ins(1) opens
// page 2, carries place 2,047 into it and place 1,023 into page 1, then shifts page 0 up.
template <class T, class P>
uint16_t gPAr<T, P>::Ins(uint16_t i, const T* value) {
  KB_REQUIRE(i != 0, kBody, 101);
  KB_REQUIRE(i <= std::size_t{u_Count} + 1, kBody, 102);
  KB_REQUIRE(u_Count < kMaxCount, kBody, 106);
  // An element type that cannot be copied is only ever built empty.
  if constexpr (!std::is_copy_constructible_v<T>) KB_REQUIRE(value == nullptr, kBody, 101);

  const std::size_t last = u_Count;  // 0-based place of the new last element
  const std::size_t L = last >> u_Shift, l = last & u_Mask;
  const std::size_t pos = i - 1u;
  const std::size_t p = pos >> u_Shift, o = pos & u_Mask;
  const std::size_t mask = u_Mask;

  // A value inside this array is found again by its place after the shift.
  std::size_t valuePlace = 0, valueWithin = 0;
  // Looked up before ResizePage, which may move the last page and leave value pointing at the old
  // block.
  const bool ownValue = value != nullptr && Locate(value, valuePlace, valueWithin);

  // The new last element may open a page: the table grows by one entry.
  if (l == 0) {
    KB_REQUIRE(ResizeTable(z_TableBytes + sizeof(ct_PageEntry)), kBody, 106);
    ::new (static_cast<void*>(&pe_Table[L])) ct_PageEntry{};
  }
  if (!ResizePage(pe_Table[L], pe_Table[L].u_Bytes + sizeof(T))) {
    if (l == 0) ResizeTable(z_TableBytes - sizeof(ct_PageEntry));
    KB_REQUIRE(false, kBody, 106);
  }
  ++u_Count;

  if (p == L) {
    MoveUp(L, o, l - 1);  // nothing when o = l
  } else {
    if (l != 0) MoveUp(L, 0, l - 1);
    // Runs from the last page back: the last element of page q - 1 must be copied out before its
    // own page shifts over it. Page p is left until after the loop, as its slots before o stay
    // put.
    for (std::size_t q = L; q > p; --q) {
      std::memcpy(static_cast<void*>(Slot(q, 0)), static_cast<const void*>(Slot(q - 1, mask)), sizeof(T));
      if (q - 1 > p) MoveUp(q - 1, 0, mask - 1);
    }
    if (o != mask) MoveUp(p, o, mask - 1);
  }

  if (ownValue) {
    // Elements at or behind the gap have moved one place: a value at place 5 with pos 3 is now at
    // place 6.
    const std::size_t moved = valuePlace >= pos ? valuePlace + 1 : valuePlace;
    value = reinterpret_cast<const T*>(reinterpret_cast<const char*>(Slot(moved >> u_Shift, moved & mask)) +
                                       valueWithin);
  }
  try {
    if constexpr (std::is_copy_constructible_v<T>) {
      kb::coll::ConstructAt(static_cast<void*>(Slot(p, o)), value);
    } else {
      ::new (static_cast<void*>(Slot(p, o))) T();
    }
  } catch (...) {
    Detach(i);  // the gap closes again
    throw;
  }
  return i;
}

template <class T, class P>
uint16_t gPAr<T, P>::InsMany(uint16_t i, const T* values, std::size_t n)
  requires std::copy_constructible<T>
{
  KB_REQUIRE(i != 0, kBody, 101);
  KB_REQUIRE(i <= std::size_t{u_Count} + 1, kBody, 102);
  KB_REQUIRE(n <= kMaxCount - u_Count, kBody, 106);
  if (n == 0) return i;
  const std::size_t perPage = std::size_t{u_Mask} + 1;
  const std::size_t oldCount = u_Count, newCount = oldCount + n;
  // Rounded up to whole pages: 1,000 elements plus 1,100 at 1,024 a page give (2,100 + 1,023) >>
  // 10 = 3 pages, holding 1,024, 1,024 and 52.
  const std::size_t oldPages = GetPageCount(), newPages = (newCount + perPage - 1) >> u_Shift;
  if (newPages > oldPages) {
    KB_REQUIRE(ResizeTable(newPages * sizeof(ct_PageEntry)), kBody, 106);
    for (std::size_t q = oldPages; q < newPages; ++q) ::new (static_cast<void*>(&pe_Table[q])) ct_PageEntry{};
  }
  // Full pages never change again; only the old last page and the new ones
  // grow, each straight to its final size.
  for (std::size_t q = oldPages == 0 ? 0 : oldPages - 1; q < newPages; ++q) {
    const std::size_t held = std::min(perPage, newCount - (q << u_Shift));
    KB_REQUIRE(ResizePage(pe_Table[q], held * sizeof(T)), kBody, 106);
  }
  u_Count = static_cast<uint16_t>(newCount);
  auto at = [&](std::size_t place) { return static_cast<void*>(Slot(place >> u_Shift, place & u_Mask)); };
  // Runs from the last element down, so none is overwritten before it is copied. With 4 elements,
  // i = 2 and n = 3, places 3, 2, 1 go to 6, 5, 4, which leaves 1 to 3 for the new values.
  for (std::size_t k = oldCount; k-- > std::size_t{i} - 1u;) std::memcpy(at(k + n), at(k), sizeof(T));
  for (std::size_t j = 0; j < n; ++j) kb::coll::ConstructAt(at(i - 1u + j), &values[j]);
  return i;
}

template <class T, class P>
uint16_t gPAr<T, P>::Delete(uint16_t i) {
  KB_REQUIRE(i != 0, kBody, 170);
  KB_REQUIRE(i <= u_Count, kBody, 171);
  kb::coll::DestroyAt(Slot((i - 1u) >> u_Shift, (i - 1u) & u_Mask));
  return Detach(i);
}

template <class T, class P>
uint16_t gPAr<T, P>::Detach(uint16_t i) {
  KB_REQUIRE(i != 0, kBody, 197);
  KB_REQUIRE(i <= u_Count, kBody, 198);

  const std::size_t last = u_Count - 1u;
  const std::size_t L = last >> u_Shift, l = last & u_Mask;
  const std::size_t pos = i - 1u;
  const std::size_t p = pos >> u_Shift, o = pos & u_Mask;
  const std::size_t mask = u_Mask;

  if (p == L) {
    MoveDown(L, o + 1, l);  // nothing when o = l
  } else {
    MoveDown(p, o + 1, mask);  // nothing when o = mask
    // Works forward from the gap: closing up a page frees its last slot for the first element of
    // the next one. The last page shifts after the loop, as no page follows to refill it, and
    // shrinks once its elements have moved.
    for (std::size_t q = p; q < L; ++q) {
      std::memcpy(static_cast<void*>(Slot(q, mask)), static_cast<const void*>(Slot(q + 1, 0)), sizeof(T));
      if (q + 1 < L) MoveDown(q + 1, 1, mask);
    }
    MoveDown(L, 1, l);  // nothing when l = 0
  }

  ResizePage(pe_Table[L], pe_Table[L].u_Bytes - sizeof(T));
  if (l == 0) {
    // The last page is gone with its only element.
    KB_REQUIRE(pe_Table[L].u_Bytes == 0, kBody, 241);
    ResizeTable(z_TableBytes - sizeof(ct_PageEntry));
  }
  --u_Count;
  // Deleting element 5 of 5 leaves a count of 4 and gives 0; deleting element 2 of 5 gives 2,
  // where the former third now stands.
  return u_Count >= i ? i : 0;
}

template <class T, class P>
uint16_t gPAr<T, P>::GetOut(uint16_t i, T& out)
  requires std::is_copy_assignable_v<T>
{
  out = (*this)[i];
  return Delete(i);
}

template <class T, class P>
void gPAr<T, P>::Append(const gPAr& other)
  requires std::copy_constructible<T> && std::is_copy_assignable_v<T>
{
  // Read once before the loops: appending the array to itself raises u_Count, and the loop must
  // stop at the old end, so 3 elements become 6.
  const uint16_t count = other.u_Count;
  if (&other == this) {
    for (uint16_t k = 1; k <= count; ++k) {
      const uint16_t added = Ins(static_cast<uint16_t>(u_Count + 1u), nullptr);
      (*this)[added] = (*this)[k];
    }
    return;
  }
  for (uint16_t k = 1; k <= count; ++k) Ins(static_cast<uint16_t>(u_Count + 1u), &other[k]);
}

template <class T, class P>
void gPAr<T, P>::DelAll() {
  for (std::size_t k = 0; k < u_Count; ++k) kb::coll::DestroyAt(Slot(k >> u_Shift, k & u_Mask));
  FreeAll();
}

template <class T, class P>
void gPAr<T, P>::FreeAll() {
  // A count of 0 means no page is left, since Detach drops a page with its last element.
  if (u_Count == 0) return;
  for (std::size_t q = 0; q < GetPageCount(); ++q) {
    pe_Table[q].u_Bytes = 0;
    P::Free(pe_Table[q].pt_Page);
    pe_Table[q].pt_Page = nullptr;
  }
  z_TableBytes = 0;
  P::Free(pe_Table);
  // The destructor hands pe_Table to P::Free again after DelAll, so the freed pointer must not
  // remain here.
  pe_Table = nullptr;
  u_Count = 0;
}

template <class T, class P>
void gPAr<T, P>::ExAssign(uint16_t i, uint16_t j)
  requires std::copy_constructible<T> && std::is_copy_assignable_v<T>
{
  KB_REQUIRE(i != 0 && j != 0, kBody, 274);
  KB_REQUIRE(i <= u_Count, kBody, 275);
  KB_REQUIRE(j <= u_Count, kBody, 276);
  if (i == j) return;
  kb::coll::ExchangeValues((*this)[i], (*this)[j]);
}

// Swaps raw bytes, so it also serves element types that cannot be copied.
template <class T, class P>
void gPAr<T, P>::ExMove(uint16_t i, uint16_t j) {
  KB_REQUIRE(i != 0 && j != 0, kBody, 296);
  KB_REQUIRE(i <= u_Count, kBody, 297);
  KB_REQUIRE(j <= u_Count, kBody, 298);
  if (i == j) return;
  kb::coll::ExchangeBytes((*this)[i], (*this)[j]);
}
