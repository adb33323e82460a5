// The memory's file: an SQLite database of the language pairs indexed so
// far and their units. Every statement is prepared with bound parameters.
#pragma once

#include <cstdint>
#include <string>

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

  // The number of pairs the last Refresh read, and that it found gone.
  uint32_t LastRead() const { return u_LastRead; }
  uint32_t LastGone() const { return u_LastGone; }

 private:
  bool Exec(const char* sql);
  bool IndexPair(int64_t pairId, const std::string& sourcePath, const std::string& targetPath, int64_t mtime);

  sqlite3* po_Db = nullptr;
  uint32_t u_LastRead = 0;
  uint32_t u_LastGone = 0;
};

}  // namespace vesk
