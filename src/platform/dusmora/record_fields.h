// Typed fields of a record bound to entries of its file. A record lists its
// fields once, in VisitFields(visitor), and the same list reads, writes and
// names them: a value that does not fit its field keeps the field's default
// and is reported with its key and line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dusmora/record_file.h"
#include "platform/win/types.h"

namespace dusmora {

// Colours are written "r,g,b".
std::string ColorText(COLORREF color);
bool ParseColor(const std::string& text, COLORREF& color);
bool ParseNumber(const std::string& text, int64_t min, int64_t max, int64_t& value);

class FieldReader {
 public:
  explicit FieldReader(const RecordFile& file) : r_File(file) {}

  template <class T>
  void Int(const char* section, const char* key, T& field, int64_t min, int64_t max) {
    if (const RecordEntry* e = Take(section, key)) {
      int64_t value = 0;
      if (ParseNumber(e->value, min, max, value))
        field = static_cast<T>(value);
      else
        Bad(*e);
    }
  }
  void Text(const char* section, const char* key, std::string& field, std::size_t maxLen);
  // A language or profile code: letters only, minLen to maxLen of them
  // (codes are kept as written); an empty value is allowed when minLen is 0.
  void Code(const char* section, const char* key, char* field, std::size_t minLen, std::size_t maxLen);
  void Color(const char* section, const char* key, COLORREF& field);

  // "key (line n)" for every value that kept its default.
  std::vector<std::string> bad{};

 private:
  const RecordEntry* Take(const char* section, const char* key) { return r_File.Find(section, key); }
  void Bad(const RecordEntry& e) { bad.push_back(e.key + " (line " + std::to_string(e.line) + ")"); }
  const RecordFile& r_File;
};

class FieldWriter {
 public:
  explicit FieldWriter(RecordFile& file) : r_File(file) {}

  template <class T>
  void Int(const char* section, const char* key, T& field, int64_t, int64_t) {
    Put(section, key, std::to_string(static_cast<int64_t>(field)));
  }
  void Text(const char* section, const char* key, std::string& field, std::size_t) { Put(section, key, field); }
  void Code(const char* section, const char* key, char* field, std::size_t, std::size_t) { Put(section, key, field); }
  void Color(const char* section, const char* key, COLORREF& field) { Put(section, key, ColorText(field)); }

  bool failed = false;  // a value that cannot stand on one line

 private:
  void Put(const char* section, const char* key, const std::string& value) {
    if (!r_File.Set(section, key, value)) failed = true;
  }
  RecordFile& r_File;
};

// Names every field: section and key, for tests that walk all of them.
struct FieldName {
  std::string section{};
  std::string key{};
  enum Kind { kInt, kText, kCode, kColor } kind = kInt;
  int64_t min = 0;
  int64_t max = 0;
  std::size_t maxLen = 0;
};

class FieldLister {
 public:
  template <class T>
  void Int(const char* section, const char* key, T&, int64_t min, int64_t max) {
    names.push_back({section, key, FieldName::kInt, min, max, 0});
  }
  void Text(const char* section, const char* key, std::string&, std::size_t maxLen) {
    names.push_back({section, key, FieldName::kText, 0, 0, maxLen});
  }
  void Code(const char* section, const char* key, char*, std::size_t minLen, std::size_t maxLen) {
    names.push_back({section, key, FieldName::kCode, static_cast<int64_t>(minLen), 0, maxLen});
  }
  void Color(const char* section, const char* key, COLORREF&) { names.push_back({section, key, FieldName::kColor}); }
  std::vector<FieldName> names{};
};

}  // namespace dusmora
