// The buddy store: the program's general-purpose heap. It cuts 32,768-byte
// allocation units into blocks of 32 to 32,768 bytes by binary buddies and
// gives every larger request a unit of its own. It never returns null for a
// size above 0: when even the memory reserve cannot give a unit, the program
// ends with an internal error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

class BnSto;
struct ct_UnitList;

#define KB_BIN_LOCAL [[gnu::visibility("hidden")]]

// The header in front of every block the store hands out. Sixteen bytes keep
// every block 16-byte aligned, as operator new must.
struct [[gnu::may_alias]] ct_Entry {
  uint32_t u_Unit = 0;   // index of the unit the block lies in, from 1
  uint8_t u_Order = 0;   // order; u_MaxOrder + 1 marks a unit of its own
  uint8_t u_Flags = 0;   // kFree while the block is in a free list
  uint16_t u_Magic = 0;  // kMagic while the header belongs to the store
  uint64_t u_Spare = 0;

  static constexpr uint8_t kFree = 1;
  static constexpr uint16_t kMagic = 0xB5D7;
};
static_assert(sizeof(ct_Entry) == 16);

// An allocation unit: one piece of memory from the C heap.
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
  // Resizes the memory in place or moves it.
  void* Realloc(size_t size);
  // What the destructor does, leaving the unit without memory: the memory
  // goes back, and a spent reserve is taken again.
  void FreeData();

  size_t ul_Size = 0;       // the size asked for
  void* pv_Data = nullptr;  // null while the unit has no memory
  BnSto* po_Store = nullptr;  // the store whose lock and heap gate apply

 private:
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
  ct_Entry* GetEntry() const { return pv_CurEntry; }  // null when ended
  uint32_t GetUnit();
  size_t GetLength();  // usable bytes
  int HasData();       // 1 while the block is in use
  void* GetData();

  int HeapOK();
  int PointerOK(const void* block);
  void* SearchData(void* address);  // the block that holds the address
  void Print() {}
  size_t UnitCount();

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
  ct_Entry* pv_Free[16] = {};
  ct_UnitList* pco_Units = nullptr;
  uint32_t u_CurUnit = 0;
  ct_Entry* pv_CurEntry = nullptr;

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
  KB_BIN_LOCAL ct_Entry* FindMem(unsigned order);
  KB_BIN_LOCAL ct_Entry* TakeLast(unsigned order);
  KB_BIN_LOCAL void TakeOut(ct_Entry* block, unsigned order);
  KB_BIN_LOCAL void Append(ct_Entry* block, unsigned order);
  KB_BIN_LOCAL void Concat(ct_Entry* block);
  KB_BIN_LOCAL void Release(ct_Entry* block);
  KB_BIN_LOCAL ct_Entry* CheckedEntry(void* block, int badLine);
  KB_BIN_LOCAL bool EntryValid(const ct_Entry* entry) const;
  KB_BIN_LOCAL ct_AU* LiveUnit(uint32_t index) const;
  KB_BIN_LOCAL ct_AU& UnitAt(uint32_t index);
  KB_BIN_LOCAL uint32_t NewUnit(size_t size, bool zeroed);
  KB_BIN_LOCAL void DeleteUnit(uint32_t index);
  KB_BIN_LOCAL void GrowUnitList();
  KB_BIN_LOCAL void FreeAllLocked();
  KB_BIN_LOCAL int HeapOKLocked();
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
