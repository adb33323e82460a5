/*
 * Keeps a term base in one SQLite file: an entry row groups term rows, and their language tells
 * the source term from its targets. Open comes first; it makes the missing tables and reads the
 * languages that the later queries filter by. Each query takes its statement from Prepared, which
 * compiles it at first use and keeps it until Close, and a ct_Reset frees it for the next call.
 * Searches go by the normalised form stored beside each text. Failed writes leave their reason in
 * error_.
 */
#include "vandelix/termbase.h"

#include <sqlite3.h>

#include <ctime>

#include "vandelix/normalise.h"

namespace vandelix {

namespace {

// Runs at each Open, hence IF NOT EXISTS. Texts and their normalised forms are BLOBs, so they are
// compared byte by byte whatever the code page. norm and first_word are derived when a term is
// stored; if NormaliseTerm changes, rows already written keep the old form and are no longer
// found.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entry(id INTEGER PRIMARY KEY, reference TEXT, created TEXT,"
    " complete INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS term(id INTEGER PRIMARY KEY,"
    " entry_id INTEGER NOT NULL REFERENCES entry(id), lang TEXT NOT NULL, text BLOB NOT NULL,"
    " norm BLOB NOT NULL, first_word BLOB NOT NULL, info BLOB, note BLOB, rank INTEGER DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS term_norm ON term(lang, norm);"
    "CREATE INDEX IF NOT EXISTS term_first_word ON term(lang, first_word);"
    "CREATE INDEX IF NOT EXISTS term_entry ON term(entry_id);"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);";

// The source term is the entry's term in the source language; the others
// are its targets.
constexpr const char* kSql[] = {
    /* kAddEntry */ "INSERT INTO entry(reference, created, complete) VALUES(?1, ?2, ?3)",
    /* kAddTerm */
    "INSERT INTO term(entry_id, lang, text, norm, first_word, info, note) VALUES(?1,?2,?3,?4,?5,?6,?7)",
    /* kFindEntry */ "SELECT entry_id FROM term WHERE lang = ?1 AND norm = ?2 ORDER BY entry_id LIMIT 1",
    /* kHasPair */
    "SELECT 1 FROM term s JOIN term t ON t.entry_id = s.entry_id WHERE s.lang = ?1 AND s.norm = ?2"
    " AND t.lang = ?3 AND t.text = ?4 LIMIT 1",
    /* kTranslations */
    "SELECT t.entry_id, t.text, t.info, t.note, t.rank FROM term s JOIN term t ON t.entry_id = s.entry_id"
    " WHERE s.lang = ?1 AND s.norm = ?2 AND t.lang = ?3 ORDER BY t.rank DESC, t.entry_id, t.id",
    /* kByFirstWord */ "SELECT entry_id, norm FROM term WHERE lang = ?1 AND first_word = ?2",
    /* kHasSource */ "SELECT 1 FROM term WHERE lang = ?1 AND norm = ?2 LIMIT 1",
    /* kEntries */ "SELECT id FROM entry ORDER BY id",
    /* kTermsOf */ "SELECT lang, text, info, note, rank FROM term WHERE entry_id = ?1 ORDER BY id",
    /* kCountEntries */ "SELECT count(*) FROM entry",
    /* kGetMeta */ "SELECT value FROM meta WHERE key = ?1",
    /* kSetMeta */ "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)",
    /* kByFirstWords */
    "SELECT entry_id, norm FROM term WHERE lang = ?1 AND first_word IN (?2, ?3, ?4, ?5, ?6, ?7)",
    /* kSetComplete */ "UPDATE entry SET complete = 1 WHERE id = ?1",
};
// Prepared uses the Stmt value as index, so the table must follow the order of that enum. The
// assertion catches a wrong count, not a wrong order.
static_assert(sizeof kSql / sizeof kSql[0] == 14);

void BindText(sqlite3_stmt* s, int i, std::string_view v) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the result of Now() may
  // be bound.
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
// SQLite holds a BLOB and a TEXT value unequal even when their bytes agree, so a column written
// with this has to be searched with this too.
void BindBlob(sqlite3_stmt* s, int i, std::string_view v) {
  sqlite3_bind_blob(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
void BindOptionalBlob(sqlite3_stmt* s, int i, std::string_view v) {
  // Stored as NULL, which Column reads back as an empty string.
  if (v.empty()) sqlite3_bind_null(s, i);
  else BindBlob(s, i, v);
}
std::string Column(sqlite3_stmt* s, int i) {
  // The blob is fetched before its length, the order SQLite asks for; using the length keeps NUL
  // bytes inside a value.
  const void* p = sqlite3_column_blob(s, i);
  const int n = sqlite3_column_bytes(s, i);
  return p == nullptr ? std::string() : std::string(static_cast<const char*>(p), static_cast<std::size_t>(n));
}

// Resets the statement when the caller is done with it.
struct ct_Reset {
  sqlite3_stmt* s = nullptr;
  // The reset ends the read that a query stopped at its first row would hold open. Clearing the
  // bindings keeps values of one call out of the next, which SourcesStartingWithAny relies on.
  ~ct_Reset() {
    if (s != nullptr) {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  }
};

// The time is UTC in a fixed width, so the stored texts sort in order of time.
std::string Now() {
  char buf[32] = {};
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

ct_TermBase::~ct_TermBase() { Close(); }

// Returns false so that callers can write "step succeeded || Fail(...)". It must follow the failed
// call directly, as the next SQLite call may replace the message.
bool ct_TermBase::Fail(const char* what) {
  error_ = std::string(what) + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "no database");
  return false;
}

bool ct_TermBase::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error_ = message != nullptr ? message : "error";
  sqlite3_free(message);
  return false;
}

bool ct_TermBase::Open(const std::string& path, bool create) {
  Close();
  path_ = path;
  // Without create a missing file is an error, and SQLITE_OPEN_NOFOLLOW refuses a path that is a
  // symbolic link.
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails: the message is read from it
    // first, then Close releases it.
    Fail("cannot open");
    Close();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  // The list command may write while the program reads the same file.
  sqlite3_busy_timeout(db_, 2000);
  // A file that is no database fails here, before anything is written.
  if (!Exec("PRAGMA foreign_keys = ON") || !Exec(kSchema)) {
    error_ = "not a term base: " + error_;
    Close();
    return false;
  }
  const std::string src = Meta("source_lang");
  const std::string tgt = Meta("target_lang");
  // A base that names no languages keeps the ones the object already has.
  if (!src.empty()) sourceLang_ = src;
  if (!tgt.empty()) targetLang_ = tgt;
  return true;
}

void ct_TermBase::Close() {
  // Statements go first, because sqlite3_close refuses a connection that still has some.
  // Finalising a null one does nothing, so Close may be called repeatedly.
  for (sqlite3_stmt*& s : stmts_) {
    sqlite3_finalize(s);
    s = nullptr;
  }
  if (db_ != nullptr) {
    // A transaction still open here is given up, not committed.
    if (inTransaction_) Exec("ROLLBACK");
    sqlite3_close(db_);
  }
  db_ = nullptr;
  inTransaction_ = false;
}

sqlite3_stmt* ct_TermBase::Prepared(Stmt which) {
  if (db_ == nullptr) return nullptr;
  // Compiled once and then shared by later calls, so a caller must be done with a statement before
  // the same one is used again.
  if (stmts_[which] == nullptr &&
      sqlite3_prepare_v3(db_, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[which], nullptr) != SQLITE_OK) {
    Fail("prepare");
    return nullptr;
  }
  return stmts_[which];
}

bool ct_TermBase::Begin() {
  // Transactions do not nest: a second Begin joins the open one, and the first Commit or Rollback
  // ends it for both.
  if (inTransaction_) return true;
  // IMMEDIATE takes the write lock now, so waiting for another writer, up to the 2000 ms set in
  // Open, happens here and not at the first insert.
  inTransaction_ = Exec("BEGIN IMMEDIATE");
  return inTransaction_;
}

bool ct_TermBase::Commit() {
  if (!inTransaction_) return true;
  // After a failure the transaction still counts as open, so the caller can roll it back, as
  // ImportEnd does.
  if (!Exec("COMMIT")) return false;
  inTransaction_ = false;
  return true;
}

void ct_TermBase::Rollback() {
  if (!inTransaction_) return;
  Exec("ROLLBACK");
  // Cleared even if ROLLBACK fails, since SQLite ends a transaction by itself after some errors
  // and then has nothing to roll back.
  inTransaction_ = false;
}

bool ct_TermBase::AddTerm(int64_t entryId, std::string_view lang, std::string_view text, std::string_view note,
                          std::string_view info) {
  sqlite3_stmt* s = Prepared(kAddTerm);
  if (s == nullptr) return false;
  ct_Reset reset{s};
  // Derived here for sources and targets alike, so the search columns agree with the text stored
  // beside them.
  const std::string norm = NormaliseTerm(text);
  sqlite3_bind_int64(s, 1, entryId);
  BindText(s, 2, lang);
  BindBlob(s, 3, text);
  BindBlob(s, 4, norm);
  BindBlob(s, 5, FirstWord(norm));
  BindOptionalBlob(s, 6, info);
  BindOptionalBlob(s, 7, note);
  return sqlite3_step(s) == SQLITE_DONE || Fail("add term");
}

int64_t ct_TermBase::AddEntry(std::string_view source, std::string_view reference, bool complete,
                              std::string_view sourceNote) {
  // A term that normalises to nothing could not be found again. The result 0 can mean failure
  // because SQLite numbers new rows from 1.
  if (NormaliseTerm(source).empty()) {
    error_ = "empty source term";
    return 0;
  }
  sqlite3_stmt* s = Prepared(kAddEntry);
  if (s == nullptr) return 0;
  int64_t id = 0;
  {
    // The inner block ends the insert before AddTerm runs its own.
    ct_Reset reset{s};
    if (reference.empty()) sqlite3_bind_null(s, 1);
    else BindText(s, 1, reference);
    BindText(s, 2, Now());
    sqlite3_bind_int(s, 3, complete ? 1 : 0);
    if (sqlite3_step(s) != SQLITE_DONE) return Fail("add entry"), 0;
    // Read before AddTerm, whose insert into term would replace the value.
    id = sqlite3_last_insert_rowid(db_);
  }
  return AddTerm(id, sourceLang_, source, sourceNote, {}) ? id : 0;
}

bool ct_TermBase::AddTarget(int64_t entryId, std::string_view target, std::string_view note, std::string_view info) {
  // The term goes in first, so an entry is marked complete only once a target is stored. An
  // imported entry starts with complete = 0 and gets 1 with its first target.
  if (!AddTerm(entryId, targetLang_, target, note, info)) return false;
  sqlite3_stmt* s = Prepared(kSetComplete);
  if (s == nullptr) return false;
  ct_Reset reset{s};
  sqlite3_bind_int64(s, 1, entryId);
  return sqlite3_step(s) == SQLITE_DONE || Fail("complete entry");
}

// When several entries share the form, the one with the lowest id is taken; 0 means none.
int64_t ct_TermBase::FindEntry(std::string_view norm) {
  sqlite3_stmt* s = Prepared(kFindEntry);
  if (s == nullptr) return 0;
  ct_Reset reset{s};
  BindText(s, 1, sourceLang_);
  BindBlob(s, 2, norm);
  return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
}

// The source is compared by its normalised form but the target byte for byte, so "Netzkabel" and
// "netzkabel" count as two targets.
bool ct_TermBase::HasPair(std::string_view sourceNorm, std::string_view target) {
  sqlite3_stmt* s = Prepared(kHasPair);
  if (s == nullptr) return false;
  ct_Reset reset{s};
  BindText(s, 1, sourceLang_);
  BindBlob(s, 2, sourceNorm);
  BindText(s, 3, targetLang_);
  BindBlob(s, 4, target);
  return sqlite3_step(s) == SQLITE_ROW;
}

// Gathers the targets of all entries that share this source form, highest rank first, then by
// entry id. Equal texts from different entries are not merged.
std::vector<ct_Translation> ct_TermBase::Translations(std::string_view norm) {
  std::vector<ct_Translation> out;
  sqlite3_stmt* s = Prepared(kTranslations);
  if (s == nullptr) return out;
  ct_Reset reset{s};
  BindText(s, 1, sourceLang_);
  BindBlob(s, 2, norm);
  BindText(s, 3, targetLang_);
  while (sqlite3_step(s) == SQLITE_ROW)
    out.push_back({sqlite3_column_int64(s, 0), Column(s, 1), Column(s, 2), Column(s, 3), sqlite3_column_int(s, 4)});
  return out;
}

// Gives candidates only: for "power" it returns "power cable" as well as other terms starting with
// that word, and the caller has to compare the rest.
std::vector<ct_SourceTerm> ct_TermBase::SourcesStartingWith(std::string_view firstWord) {
  std::vector<ct_SourceTerm> out;
  sqlite3_stmt* s = Prepared(kByFirstWord);
  if (s == nullptr) return out;
  ct_Reset reset{s};
  BindText(s, 1, sourceLang_);
  BindBlob(s, 2, firstWord);
  while (sqlite3_step(s) == SQLITE_ROW) out.push_back({sqlite3_column_int64(s, 0), Column(s, 1)});
  return out;
}

void ct_TermBase::SourcesStartingWithAny(const std::vector<std::string>& firstWords,
                                         std::vector<ct_SourceTerm>& out) {
  sqlite3_stmt* s = Prepared(kByFirstWords);
  if (s == nullptr) return;
  // kMaxFirstWords has to match the six places ?2 to ?7 of the query. Eight words then take two
  // rounds, the second with four places left NULL. Results are appended to out; a word repeated in
  // another round brings its terms twice.
  for (std::size_t from = 0; from < firstWords.size(); from += kMaxFirstWords) {
    // Inside the loop, so that a short last round does not keep words of the round before.
    ct_Reset reset{s};
    BindText(s, 1, sourceLang_);
    for (int i = 0; i < kMaxFirstWords; ++i) {
      // An unbound parameter is NULL, which equals nothing.
      if (from + i < firstWords.size()) BindBlob(s, i + 2, firstWords[from + i]);
    }
    while (sqlite3_step(s) == SQLITE_ROW) out.push_back({sqlite3_column_int64(s, 0), Column(s, 1)});
  }
}

bool ct_TermBase::HasSource(std::string_view norm) {
  sqlite3_stmt* s = Prepared(kHasSource);
  if (s == nullptr) return false;
  ct_Reset reset{s};
  BindText(s, 1, sourceLang_);
  BindBlob(s, 2, norm);
  return sqlite3_step(s) == SQLITE_ROW;
}

// The visitor runs while the entry query is still being stepped, so it must not call ForEachEntry
// itself: both would share one statement.
bool ct_TermBase::ForEachEntry(const std::function<void(const ct_ExportEntry&)>& visit) {
  sqlite3_stmt* entries = Prepared(kEntries);
  sqlite3_stmt* terms = Prepared(kTermsOf);
  if (entries == nullptr || terms == nullptr) return false;
  ct_Reset resetEntries{entries};
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(entries)) == SQLITE_ROW) {
    ct_ExportEntry e;
    e.entryId = sqlite3_column_int64(entries, 0);
    ct_Reset resetTerms{terms};
    sqlite3_bind_int64(terms, 1, e.entryId);
    bool haveSource = false;
    while (sqlite3_step(terms) == SQLITE_ROW) {
      const std::string lang = Column(terms, 0);
      // The first term in the source language becomes the source; further ones are left out.
      if (!haveSource && lang == sourceLang_) {
        e.source = Column(terms, 1);
        e.sourceNote = Column(terms, 3);
        haveSource = true;
      } else if (lang == targetLang_) {
        e.targets.push_back({e.entryId, Column(terms, 1), Column(terms, 2), Column(terms, 3), sqlite3_column_int(terms, 4)});
      }
    }
    // An entry without a source term is passed over.
    if (haveSource) visit(e);
  }
  // Tells a finished walk from one broken off by an error; entries visited before the error have
  // already been handed over.
  return rc == SQLITE_DONE || Fail("read entries");
}

int64_t ct_TermBase::CountEntries() {
  sqlite3_stmt* s = Prepared(kCountEntries);
  if (s == nullptr) return 0;
  ct_Reset reset{s};
  return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
}

bool ct_TermBase::SetLanguages(std::string_view source, std::string_view target) {
  // Naming the languages already set succeeds even on a filled base.
  if (source == sourceLang_ && target == targetLang_) return true;
  if (source.empty() || target.empty() || source == target) {
    error_ = "two different language codes needed";
    return false;
  }
  // Stored terms carry their language code, so changing the codes later would leave them where no
  // query looks.
  if (CountEntries() != 0) {
    error_ = "the base already holds terms of " + sourceLang_ + " and " + targetLang_;
    return false;
  }
  return SetMeta("source_lang", source) && SetMeta("target_lang", target);
}

std::string ct_TermBase::Meta(std::string_view key) {
  sqlite3_stmt* s = Prepared(kGetMeta);
  if (s == nullptr) return {};
  ct_Reset reset{s};
  BindText(s, 1, key);
  return sqlite3_step(s) == SQLITE_ROW ? Column(s, 0) : std::string();
}

bool ct_TermBase::SetMeta(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = Prepared(kSetMeta);
  if (s == nullptr) return false;
  ct_Reset reset{s};
  BindText(s, 1, key);
  BindText(s, 2, value);
  if (sqlite3_step(s) != SQLITE_DONE) return Fail("set meta");
  // The members change only after the row is written, so a failed write leaves the languages in
  // use as they were.
  if (key == "source_lang") sourceLang_ = value;
  if (key == "target_lang") targetLang_ = value;
  return true;
}

}  // namespace vandelix
