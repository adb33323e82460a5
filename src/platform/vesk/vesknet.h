// The associative network: the translation memory behind the network
// windows. It holds the segments of the language pairs in the project's
// working directory and the units stored in its file, and answers a lookup
// with the most similar source segments and their translations.
//
// Match values: 101 the same source bytes in the same context (the same
// document, or the same neighbouring segments), 100 the same compare items
// after folding case and blanks, below 100 by the weighted item distance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kelbrin/filename.h"
#include "kelbrin/str.h"
#include "platform/vesk/memory.h"
#include "platform/vesk/store.h"

class TWindow;

class ct_VeskNet {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  // NextHit and GetTarget statuses.
  static constexpr int16_t kPassOver = 0;
  static constexpr int16_t kFileHit = 1;
  static constexpr int16_t kNoMoreHits = 6;
  static constexpr int16_t kStoredUnit = 31;
  static constexpr int16_t kLoaded = 4;

  // Read by the windows: the state (4 and above: loaded) and the request
  // for a new Attach before the next search.
  int16_t i_State = 0;
  int16_t i_Reattach = 0;

  // Settings of the network.
  int16_t i_Threshold = 50;
  uint16_t u_MaxHits = 50;

  // Opens the network file (creating it) and indexes again every pair of
  // the working directory whose files changed. State 4 on success, else 1.
  // Loading the same network again when nothing changed keeps what is in
  // memory.
  void Load(const char* networkFile, const char* sourceCode, const char* targetCode);
  void Attach(TWindow* window);
  // Searches the text; the network text's name tells the query's document,
  // ownSegment (when not 0) its segment, which is never a hit. The number
  // of hits, 0 when none or not loaded.
  int16_t BeginSearch(const char* text, const ct_FileName* networkText, uint16_t ownSegment = 0);
  int16_t NextHit(Text* oldSource, ct_FileName* hitFile, int16_t* hitKey, int16_t* hitSegment, int16_t* match);
  int16_t GetTarget(Text* translation, int16_t* hitKey, int16_t* hitSegment);
  void Reset();

  // Where the pairs lie; empty: the current directory (the working
  // directory of the project).
  void SetPairDirectory(const std::string& directory) { s_PairDir = directory; }
  // The project's tag patterns (the system's expression syntax, case
  // sensitive or not); they take effect from the next Load.
  void SetTagPatterns(const std::vector<std::string>& patterns, int caseSensitive);
  // Keeps a translation in the network file; it is found from the next Load.
  bool StoreUnit(const std::string& source, const std::string& target, uint16_t state);

  TWindow* GetWindow() const { return po_Window; }
  // Pairs the last Load read from their files.
  uint32_t LastPairsRead() const { return u_PairsRead; }
  const vesk::Memory& GetMemory() const { return o_Memory; }

 private:
  bool UpdateMemory();

  vesk::Store o_Store{};
  vesk::Memory o_Memory{};
  std::vector<vesk::Hit> ao_Hits{};
  std::size_t u_Next = 0;
  TWindow* po_Window = nullptr;
  std::string s_PairDir{};
  std::string s_SourceCode{};
  std::string s_TargetCode{};
  int16_t i_LangType = 0;
  vesk::TagPatterns ao_TagPatterns{};
  std::string s_LoadedKey{};  // what the memory was loaded from
  bool b_Dirty = false;       // the memory misses a stored unit or new tag patterns
  uint32_t u_PairsRead = 0;
};

// The one network of the program.
ct_VeskNet* GetVeskNet();
