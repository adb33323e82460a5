// The buddy store: the program's general-purpose heap. It cuts 32,768-byte
// allocation units into blocks of 16 to 32,768 bytes by binary buddies and
// gives every larger request a unit of its own. A block's bookkeeping lies
// outside the block, in its unit's order map; units lie on a multiple of
// their size, so the unit of a block is found from the block's address.
// Units come from the system 64 at a time, in regions aligned to their own
// size (2 MB for the 32,768-byte unit), and go back a region at a time. It
// never returns null for a size above 0: when even the memory reserve cannot
// give a unit, the program ends with an internal error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

class BnSto;
struct ct_UnitList;
struct ct_UnitMap;
struct ct_BlockPlace;
struct ct_Region;
struct ct_UnitPlace;

#define KB_BIN_LOCAL [[gnu::visibility("hidden")]]

// The header in front of a unit of its own (a request larger than a unit).
// Blocks cut from units carry no header: their order and free flag lie in
// the unit's order map (ct_UnitMap), so a row of 2^k - 4 bytes fits a block
// of 2^k. Sixteen bytes keep a unit's data 16-byte aligned, as operator new
// must.
struct [[gnu::may_alias]] ct_Entry {
  uint32_t u_Unit = 0;   // index of the unit, from 1
  uint8_t u_Order = 0;   // u_MaxOrder + 1: a unit of its own
  uint8_t u_Flags = 0;   // unused, 0
  uint16_t u_Magic = 0;  // kMagic while the header belongs to the store
  uint64_t u_Spare = 0;

  static constexpr uint16_t kMagic = 0xB5D7;
};
static_assert(sizeof(ct_Entry) == 16);

// The links a free block carries in its own first 16 bytes (the smallest
// block holds just them). The back link's four low bits (blocks lie on 16
// bytes) hold the block's order, so that the order of a list's head is
// checked on the line that linking touches anyway.
struct [[gnu::may_alias]] ct_FreeBlock {
  ct_FreeBlock* p_Next = nullptr;
  uintptr_t u_PrevAndOrder = 0;

  ct_FreeBlock* Prev() const { return reinterpret_cast<ct_FreeBlock*>(u_PrevAndOrder & ~uintptr_t{15}); }
  unsigned Order() const { return static_cast<unsigned>(u_PrevAndOrder & 15); }
  void SetPrev(ct_FreeBlock* prev) { u_PrevAndOrder = reinterpret_cast<uintptr_t>(prev) | (u_PrevAndOrder & 15); }
};

// An allocation unit: one piece of memory, from the C heap or, for a unit
// that blocks are cut from, a place in one of its store's regions (a unit
// without a store is mapped on its own when it spans a page or more).
class ct_AU {
 public:
  ct_AU() = default;
  // Gives the memory back; a unit without memory is an internal error.
  ~ct_AU();
  ct_AU(const ct_AU&) = delete;
  ct_AU& operator=(const ct_AU&) = delete;

  // Takes `size` bytes (zeroed when `zeroed` is set). When the heap refuses,
  // the reserve is released and the request tried once more.
  void* Alloc(size_t size, bool zeroed = false);
  // The same for a unit that blocks are cut from: the memory is aligned to
  // its size, so that a block's unit is found from the block's address.
  void* AllocAligned(size_t size);
  // Resizes the memory in place or moves it.
  void* Realloc(size_t size);
  // What the destructor does, leaving the unit without memory: the memory
  // goes back, and a spent reserve is taken again.
  void FreeData();

  size_t ul_Size = 0;       // the size asked for
  void* pv_Data = nullptr;  // null while the unit has no memory
  BnSto* po_Store = nullptr;  // the store whose lock and heap gate apply
  bool b_Aligned = false;     // taken by AllocAligned
  bool b_InRegion = false;    // lies in a region of po_Store

 private:
  KB_BIN_LOCAL bool Allowed(size_t size) const;
  KB_BIN_LOCAL void* Obtain(size_t size, bool zeroed) const;
  [[noreturn]] KB_BIN_LOCAL void UnitAssertFail(const char* module, int line) const;
};

class BnSto {
 public:
  // The process-wide store is constant-initialised with this tag, so that
  // allocations made before any constructor runs are served.
  struct ct_Static {};
  constexpr explicit BnSto(ct_Static) {}
  BnSto();                               // a store of 32,768-byte units, merging
  BnSto(unsigned unitSize, int merge);
  // With units still present nothing is freed and the store stays usable.
  ~BnSto();
  BnSto(const BnSto&) = delete;
  BnSto& operator=(const BnSto&) = delete;

  static void* operator new(size_t size);
  static void operator delete(void* object);

  void Init(unsigned unitSize, int merge);
  void* Alloc(size_t size);
  void* Realloc(void* block, size_t size);
  void Free(void* block);
  void FreeAll();  // every pointer handed out before is void
  void GarbColl();

  // The reserve: memory held back and given to the system when a unit
  // cannot be had, taken again when a unit is given back.
  static void SetReserve(uint32_t size);  // 0 releases it for good
  static int HasReserve();
  static void ReleaseReserve();  // until a unit is given back

  static int HeapCheckEnabled() { return i_HeapCheck; }
  static void EnableHeapCheck() { i_HeapCheck = 1; }
  static void DisableHeapCheck() { i_HeapCheck = 0; }
  static int PointerCheckEnabled() { return i_PointerCheck; }
  static void EnablePointerCheck() { i_PointerCheck = 1; }
  static void DisablePointerCheck() { i_PointerCheck = 0; }

  // Walk over every block, unit by unit.
  void FirstEntry();
  void NextEntry();
  const void* GetEntry() const { return pv_CurEntry; }  // the block's start; null when ended
  uint32_t GetUnit();
  size_t GetLength();  // usable bytes
  int HasData();       // 1 while the block is in use
  void* GetData();

  int HeapOK();
  int PointerOK(const void* block);
  void* SearchData(void* address);  // the block that holds the address
  void Print() {}
  size_t UnitCount();
  // The bytes the store holds mapped outside the C heap: every region of a
  // page or more, whole, whether its units are in use, free or never
  // touched (the kernel may back a region with one huge page). Everything
  // else the store holds, the order maps and units of their own among it,
  // comes from the C heap.
  size_t MappedBytes();

  // Diagnostics and test seam over the order maps. BlockOrder: the order of
  // the block that starts at `block`, u_MaxOrder + 1 for a unit of its own,
  // -1 when no block starts there. The marks are the order map's entry for
  // the 16 bytes at `address` (order + 1, 0 where no block starts) and its
  // free flag; SetMark changes them, as damage would. Neither takes a unit
  // that is not the store's (-1 / false).
  int BlockOrder(const void* block);
  int GetMark(const void* address, bool* free = nullptr);
  bool SetMark(const void* address, int mark, bool free);

  // Test seam: when the gate refuses a size, the C heap counts as exhausted
  // for this store's units and for the reserve it takes again.
  using HeapGate = bool (*)(size_t size);
  HeapGate SetHeapGate(HeapGate gate);

  static constexpr uint16_t u_OrderSize[16] = {16,   32,   64,   128,   256,   512, 1024, 2048,
                                               4096, 8192, 16384, 32768, 0, 0, 0, 0};

  int16_t i_Init = 0;
  uint16_t u_Users = 0;
  int16_t i_Merge = 0;
  int16_t i_KeepBigger = 0;
  int16_t i_Fill = 0;
  int16_t i_FillValue = 0;  // low byte: the fill byte
  uint16_t u_UnitSize = 0;
  uint16_t u_MaxOrder = 0;
  ct_FreeBlock* pv_Free[16] = {};
  ct_UnitList* pco_Units = nullptr;
  uint32_t u_CurUnit = 0;
  void* pv_CurEntry = nullptr;  // the current block's start (a unit of its own: its header)

  static int16_t i_HeapCheck;
  static int16_t i_PointerCheck;
  static uint32_t u_ResLen;
  static void* pv_Reserve;

 private:
  friend class ct_AU;
  friend struct ct_LibStart;
  class ct_Guard;

  // Helpers stay inside the library, where calls to them can be inlined.

  KB_BIN_LOCAL void Attach();
  KB_BIN_LOCAL void InitLocked(unsigned unitSize, int merge);
  KB_BIN_LOCAL void* AllocLocked(size_t size);
  KB_BIN_LOCAL void* AllocOwnUnit(size_t size);
  KB_BIN_LOCAL bool BlockInUseAt(const void* block, ct_BlockPlace& out) const;
  KB_BIN_LOCAL bool FreeBlockInUse(void* block);
  KB_BIN_LOCAL void* ReallocBlockInUse(void* block, size_t size);
  KB_BIN_LOCAL char* FindMem(unsigned order);
  KB_BIN_LOCAL ct_FreeBlock* TakeLast(unsigned order, ct_UnitMap*& map, unsigned& granule);
  KB_BIN_LOCAL void TakeHead(ct_UnitMap& map, ct_FreeBlock* block, unsigned granule, unsigned order);
  KB_BIN_LOCAL void TakeOut(ct_UnitMap& map, ct_FreeBlock* block, unsigned granule, unsigned order);
  KB_BIN_LOCAL void Append(ct_UnitMap& map, char* block, unsigned granule, unsigned order);
  KB_BIN_LOCAL void Concat(ct_UnitMap& map, char* start, uint32_t unit, unsigned granule, unsigned order);
  KB_BIN_LOCAL void ReleaseBlock(const ct_BlockPlace& place);
  KB_BIN_LOCAL const ct_UnitPlace* PlaceOf(const void* address) const;
  KB_BIN_LOCAL uint32_t UnitOfAddress(const void* address) const;
  KB_BIN_LOCAL char* UnitBase(const void* block) const;
  KB_BIN_LOCAL ct_Entry* OwnUnitEntry(const void* block) const;
  KB_BIN_LOCAL ct_BlockPlace Resolve(const void* pointer) const;
  KB_BIN_LOCAL int FindBlock(const ct_UnitMap& map, unsigned granule, unsigned* start) const;
  KB_BIN_LOCAL ct_AU* LiveUnit(uint32_t index) const;
  KB_BIN_LOCAL ct_AU& UnitAt(uint32_t index);
  KB_BIN_LOCAL ct_UnitMap& MapAt(uint32_t index);
  KB_BIN_LOCAL uint32_t NewUnit(size_t size, bool zeroed);
  KB_BIN_LOCAL uint32_t NewBuddyUnit();
  KB_BIN_LOCAL void LayUnit(uint32_t index);
  KB_BIN_LOCAL void DeleteUnit(uint32_t index);
  KB_BIN_LOCAL size_t RegionSize() const;
  KB_BIN_LOCAL void* TakeRegionUnit();
  KB_BIN_LOCAL void GiveRegionUnit(void* data);
  KB_BIN_LOCAL ct_Region* MapRegion();
  KB_BIN_LOCAL void ReleaseRegion(ct_Region* region);
  KB_BIN_LOCAL void ReleaseSpares();
  KB_BIN_LOCAL void DropSpareUnit();
  KB_BIN_LOCAL bool SpareUnitHoldsARegion() const;
  KB_BIN_LOCAL int RegionsOK(size_t buddyUnits);
  KB_BIN_LOCAL uint32_t TakeSlot();
  KB_BIN_LOCAL void GrowUnitList();
  KB_BIN_LOCAL void FreeAllLocked();
  KB_BIN_LOCAL int HeapOKLocked();
  KB_BIN_LOCAL int BuddyUnitOK(uint32_t index, size_t& freeBytes, size_t& freeBlocks);
  KB_BIN_LOCAL bool MarkAt(const void* address, uint32_t& unit, unsigned& granule);
  bool IsOwnUnit(const ct_AU& unit) const { return unit.ul_Size > u_UnitSize; }
  KB_BIN_LOCAL void FillBytes(void* from, size_t count) const;
  KB_BIN_LOCAL void MoveWalkToUnitFrom(uint32_t index);
  [[noreturn]] KB_BIN_LOCAL void UnlockAndAssertFail(const char* module, int line);

  std::mutex co_Lock;
  ct_Guard* po_Held = nullptr;  // the guard of the call holding co_Lock
  HeapGate pf_Gate = nullptr;
};

extern BnSto co_BnSto;

// Library start-up: switches zero-filling on and takes the 102,400-byte
// reserve. Returns 1.
int LibMain(void* instance, uint16_t dataSegment, uint16_t heapSize, char* commandLine);

#undef KB_BIN_LOCAL
