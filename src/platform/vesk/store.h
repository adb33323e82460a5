// The memory's file: an SQLite database of the language pairs indexed so
// far and their units. Every statement is prepared with bound parameters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vesk/tokens.h"

struct sqlite3;

namespace vesk {

class Memory;

class Store {
 public:
  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return po_Db != nullptr; }

  // Indexes again every pair X.<source> / X.<target> of the directory whose
  // files changed, and marks the pairs whose files are gone, so that their
  // units remain as stored units.
  bool Refresh(const std::string& directory, const std::string& sourceCode, const std::string& targetCode);
  // Every unit of the language pair into the memory.
  bool LoadInto(Memory& memory, const std::string& sourceCode, const std::string& targetCode, int16_t langType,
                TagPatterns* tags = nullptr);
  // A unit kept without a file (a translation stored in the memory).
  bool AddStoredUnit(const std::string& sourceCode, const std::string& targetCode, const std::string& source,
                     const std::string& target, uint16_t state);

  // Only the units of the given pairs (see ChangedPairs).
  bool LoadPairsInto(Memory& memory, const std::vector<int64_t>& pairs, int16_t langType, TagPatterns* tags);

  // The number of pairs the last Refresh read, and that it found gone.
  uint32_t LastRead() const { return u_LastRead; }
  uint32_t LastGone() const { return u_LastGone; }
  // The pairs the last Refresh read, and the target files it found gone.
  const std::vector<int64_t>& ChangedPairs() const { return ai_Changed; }
  const std::vector<std::string>& ChangedTargets() const { return as_ChangedTargets; }
  const std::vector<std::string>& GoneTargets() const { return as_Gone; }

 private:
  bool Exec(const char* sql);
  bool IndexPair(int64_t pairId, const std::string& sourcePath, const std::string& targetPath, int64_t mtime);

  sqlite3* po_Db = nullptr;
  uint32_t u_LastRead = 0;
  uint32_t u_LastGone = 0;
  std::vector<int64_t> ai_Changed{};
  std::vector<std::string> as_ChangedTargets{};
  std::vector<std::string> as_Gone{};
};

}  // namespace vesk
