// One dictionary of the terminology program: an SQLite file (".vlq") of
// entries, each with its source term and any number of target terms, a
// reference and notes. Texts are bytes in the code page of their language
// and are never converted. Every statement is prepared once with bound
// parameters: terms come from documents and from the editor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vandelix {

// A target term as a lookup returns it.
struct ct_Translation {
  int64_t entryId = 0;
  std::string text;
  std::string info;
  std::string note;
  int rank = 0;
};

// A source term whose first word matched, for the marking.
struct ct_SourceTerm {
  int64_t entryId = 0;
  std::string norm;
};

// One entry for export: its source term and targets in the order stored.
struct ct_ExportEntry {
  int64_t entryId = 0;
  std::string source;
  std::string sourceNote;
  std::vector<ct_Translation> targets;
};

class ct_TermBase {
 public:
  ct_TermBase() = default;
  ~ct_TermBase();
  ct_TermBase(const ct_TermBase&) = delete;
  ct_TermBase& operator=(const ct_TermBase&) = delete;

  // Opens path, creating the file and its schema when create is set. False
  // with Error() saying why.
  bool Open(const std::string& path, bool create);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

  bool Begin();
  bool Commit();
  void Rollback();
  bool InTransaction() const { return inTransaction_; }

  // A new entry with its source term; 0 on a write error.
  int64_t AddEntry(std::string_view source, std::string_view reference, bool complete,
                   std::string_view sourceNote = {});
  // A target term of an entry; marks the entry complete.
  bool AddTarget(int64_t entryId, std::string_view target, std::string_view note = {},
                 std::string_view info = {});
  // The first entry whose source term normalises to norm, 0 for none.
  int64_t FindEntry(std::string_view norm);
  bool HasPair(std::string_view sourceNorm, std::string_view target);

  // Target terms of the entries whose source term normalises to norm, by
  // rank (highest first), then entry and term order.
  std::vector<ct_Translation> Translations(std::string_view norm);
  // Source terms whose first word (normalised) is firstWord.
  std::vector<ct_SourceTerm> SourcesStartingWith(std::string_view firstWord);
  // The same for up to kMaxFirstWords first words in one query, appended.
  static constexpr int kMaxFirstWords = 6;
  void SourcesStartingWithAny(const std::vector<std::string>& firstWords, std::vector<ct_SourceTerm>& out);
  bool HasSource(std::string_view norm);

  // Every entry in id order.
  bool ForEachEntry(const std::function<void(const ct_ExportEntry&)>& visit);
  int64_t CountEntries();

  // The language codes its terms are stored under ("SRC"/"TGT" until set).
  const std::string& SourceLang() const { return sourceLang_; }
  const std::string& TargetLang() const { return targetLang_; }
  // Sets both codes; refused once the base holds entries (their terms
  // would no longer be found).
  bool SetLanguages(std::string_view source, std::string_view target);

  std::string Meta(std::string_view key);
  bool SetMeta(std::string_view key, std::string_view value);

 private:
  enum Stmt : int {
    kAddEntry, kAddTerm, kFindEntry, kHasPair, kTranslations, kByFirstWord, kHasSource,
    kEntries, kTermsOf, kCountEntries, kGetMeta, kSetMeta, kByFirstWords, kSetComplete, kStmtCount
  };
  sqlite3_stmt* Prepared(Stmt which);
  bool Exec(const char* sql);
  bool Fail(const char* what);
  bool AddTerm(int64_t entryId, std::string_view lang, std::string_view text, std::string_view note,
               std::string_view info);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmts_[kStmtCount] = {};
  std::string path_;
  std::string error_;
  std::string sourceLang_ = "SRC";
  std::string targetLang_ = "TGT";
  bool inTransaction_ = false;
};

}  // namespace vandelix
