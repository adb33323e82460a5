/*
 * Keeps the units of language pairs in SQLite and fills a Memory from them. Refresh compares the
 * file stamps of a directory's pairs with the recorded ones and has IndexPair replace the units of
 * those that differ, all in one transaction. LoadInto and LoadPairsInto then read units back
 * through AddUnits, which makes the tokens anew, as only texts and a hash are stored. The column
 * present links the two sides: Refresh and AddStoredUnit write it, and loading turns 0 into
 * b_Stored. Open must have succeeded first; without a connection these calls return false.
 */
#include "platform/vesk/store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "platform/vesk/memory.h"
#include "platform/vesk/pairs.h"

namespace vesk {

namespace {

// The ids are SQLite's row ids, which is why sqlite3_last_insert_rowid gives the id of a new pair.
// The index on pair_id serves both the delete in IndexPair and the loading by pair.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS pairfile("
    " id INTEGER PRIMARY KEY, src_path TEXT NOT NULL, tgt_path TEXT NOT NULL,"
    " src_lang TEXT NOT NULL, tgt_lang TEXT NOT NULL,"
    " src_mtime INTEGER NOT NULL, src_size INTEGER NOT NULL,"
    " tgt_mtime INTEGER NOT NULL, tgt_size INTEGER NOT NULL,"
    " present INTEGER NOT NULL, UNIQUE(src_path, tgt_path));"
    "CREATE TABLE IF NOT EXISTS unit("
    " id INTEGER PRIMARY KEY, pair_id INTEGER NOT NULL, src BLOB NOT NULL, tgt BLOB NOT NULL,"
    " norm_hash INTEGER NOT NULL, file TEXT NOT NULL, seg INTEGER NOT NULL,"
    " state INTEGER NOT NULL, mtime INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS unit_pair ON unit(pair_id);";

// A prepared statement that finalises itself.
class Stmt {
 public:
  // A failed prepare or bind leaves ok false for the object's whole life, so a chain of Bind calls
  // needs no checks between them: Step then reports SQLITE_ERROR without running anything.
  // Statements live as locals inside the Store methods, so they are finalised before Close, which
  // sqlite3_close needs to succeed.
  Stmt(sqlite3* db, const char* sql) { ok = sqlite3_prepare_v2(db, sql, -1, &po_Stmt, nullptr) == SQLITE_OK; }
  ~Stmt() { sqlite3_finalize(po_Stmt); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(int i, int64_t v) {
    ok = ok && sqlite3_bind_int64(po_Stmt, i, v) == SQLITE_OK;
    return *this;
  }
  Stmt& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary such as the result of
    // Upper may be bound and be gone before Step.
    ok = ok && sqlite3_bind_text(po_Stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  Stmt& BindBlob(int i, const std::string& v) {
    // For an empty string data() is still not null, so an empty translation is bound as a blob of
    // length 0 and not as NULL, which the NOT NULL columns would refuse.
    ok = ok && sqlite3_bind_blob(po_Stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE, or an error.
  int Step() { return ok ? sqlite3_step(po_Stmt) : SQLITE_ERROR; }
  bool Run() {
    const bool done = Step() == SQLITE_DONE;
    // SQLite refuses new bindings on a statement that was stepped and not reset, so this is what
    // lets a loop run the same statement again.
    sqlite3_reset(po_Stmt);
    sqlite3_clear_bindings(po_Stmt);
    return done;
  }
  void Reset() {
    sqlite3_reset(po_Stmt);
    sqlite3_clear_bindings(po_Stmt);
  }
  int64_t Int(int c) const { return sqlite3_column_int64(po_Stmt, c); }
  std::string Bytes(int c) const {
    const void* p = sqlite3_column_blob(po_Stmt, c);
    const int n = sqlite3_column_bytes(po_Stmt, c);
    // SQLite returns a null pointer for a blob of length 0 as well as for NULL; both become an
    // empty string.
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
  }
  bool ok = false;

 private:
  sqlite3_stmt* po_Stmt = nullptr;
};

struct FileStamp {
  bool b_Exists = false;
  int64_t i_Mtime = 0;
  int64_t i_Size = 0;
};

// Anything but a regular file gives the empty stamp with b_Exists false. The time is in
// nanoseconds: 5 s and 20 ns give 5000000020.
FileStamp StampOf(const std::string& path) {
  struct stat st = {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {true, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec, int64_t{st.st_size}};
}

std::string Upper(std::string s) {
  // The cast to unsigned char matters for bytes from 0x80 on: std::toupper is undefined for
  // negative values other than EOF.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Mixes in the key bytes in order by xor and multiplication, with overflow wrapping as unsigned
// arithmetic does. The 0xFF after each key makes its end count, so the keys WA and WB feed in
// other bytes than a single key WAWB.
uint64_t NormHash(const TokenKeys& keys) {
  uint64_t h = 1469598103934665603ull;
  for (const std::string& k : keys.keys) {
    for (char c : k) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ 0xFF) * 1099511628211ull;
  }
  return h;
}

// The folder stays and only the last extension goes: /a/X.enu becomes /a/X, so source and target
// of a pair name the same document.
std::string DocOf(const std::string& path) {
  const std::filesystem::path p(path);
  return (p.parent_path() / p.stem()).string();
}

}  // namespace

Store::~Store() { Close(); }

bool Store::Open(const std::string& path) {
  Close();
  // Even a failed open can leave a handle behind, which is why the failure path goes through Close
  // too.
  if (sqlite3_open_v2(path.c_str(), &po_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Close();
    return false;
  }
  sqlite3_busy_timeout(po_Db, 2000);
  // The index can always be built again from the pairs: no sync per commit.
  Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
  if (!Exec(kSchema)) {
    Close();
    return false;
  }
  return true;
}

void Store::Close() {
  if (po_Db) sqlite3_close(po_Db);
  po_Db = nullptr;
}

bool Store::Exec(const char* sql) { return sqlite3_exec(po_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Replaces all units of one pair. The delete comes before the check of read, so a pair that became
// unreadable loses its old units as well. Refresh calls this inside its transaction, so a failed
// insert also takes the delete back.
bool Store::IndexPair(int64_t pairId, const std::string& sourcePath, const std::string& targetPath, int64_t mtime) {
  std::vector<PairSegment> segments;
  const bool read = ReadPair(sourcePath, targetPath, segments);
  Stmt drop(po_Db, "DELETE FROM unit WHERE pair_id = ?1");
  if (!drop.Bind(1, pairId).Run()) return false;
  if (!read) return true;  // an unreadable pair offers nothing until it changes
  Stmt add(po_Db,
           "INSERT INTO unit(pair_id, src, tgt, norm_hash, file, seg, state, mtime)"
           " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  for (const PairSegment& s : segments) {
    // Language type 0 and no tag patterns, whatever a later load uses, so equal sources get equal
    // hashes in the database. The cast is needed because SQLite integers are signed.
    const auto hash = static_cast<int64_t>(NormHash(KeysOf(s.s_Source, 0)));
    add.Bind(1, pairId).BindBlob(2, s.s_Source).BindBlob(3, s.s_Target).Bind(4, hash).Bind(5, targetPath);
    if (!add.Bind(6, s.u_Seg).Bind(7, s.u_State).Bind(8, mtime).Run()) return false;
  }
  ++u_LastRead;
  return true;
}

bool Store::Refresh(const std::string& directory, const std::string& sourceCode, const std::string& targetCode) {
  if (!po_Db) return false;
  u_LastRead = 0;
  u_LastGone = 0;
  ai_Changed.clear();
  as_ChangedTargets.clear();
  as_Gone.clear();
  const std::string src = Upper(sourceCode);
  const std::string tgt = Upper(targetCode);
  namespace fs = std::filesystem;
  std::error_code ec;
  // One spelling for the directory, however it was given: the paths built from it are the key by
  // which pairfile rows are found again.
  const fs::path dir = fs::weakly_canonical(fs::absolute(directory.empty() ? "." : directory, ec), ec);
  if (ec) return false;
  // Names by their upper-case spelling, so X.deu pairs with X.ENU.
  std::map<std::string, std::string> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names[Upper(it->path().filename().string())] = it->path().filename().string();
  if (ec) return false;
  // Takes the write lock at the start, so waiting for another writer happens here, up to the busy
  // timeout, and not halfway through the work.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  std::set<int64_t> seen;
  Stmt find(po_Db,
            "SELECT id, src_mtime, src_size, tgt_mtime, tgt_size, present FROM pairfile"
            " WHERE src_path = ?1 AND tgt_path = ?2");
  Stmt insert(po_Db,
              "INSERT INTO pairfile(src_path, tgt_path, src_lang, tgt_lang, src_mtime, src_size, tgt_mtime,"
              " tgt_size, present) VALUES(?1, ?2, ?3, ?4, 0, -1, 0, -1, 1)");
  Stmt update(po_Db,
              "UPDATE pairfile SET src_mtime = ?2, src_size = ?3, tgt_mtime = ?4, tgt_size = ?5, present = 1"
              " WHERE id = ?1");
  for (const auto& [upper, name] : names) {
    if (!ok) break;
    const std::string suffix = "." + src;
    // With source DEU the suffix is .DEU: X.DEU has the stem X and looks for X.ENU, while a file
    // named just .DEU has no stem and is passed over.
    if (upper.size() <= suffix.size() || upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string stem = upper.substr(0, upper.size() - suffix.size());
    auto target = names.find(stem + "." + tgt);
    if (target == names.end()) continue;
    const std::string sourcePath = (dir / name).string();
    const std::string targetPath = (dir / target->second).string();
    // The stamps are taken before the files are read. If a file changes during the reading, the
    // older stamp is recorded and the next Refresh sees a difference.
    const FileStamp s = StampOf(sourcePath), t = StampOf(targetPath);
    find.Bind(1, sourcePath).Bind(2, targetPath);
    int64_t id = -1;
    bool same = false;
    if (find.Step() == SQLITE_ROW) {
      id = find.Int(0);
      // A pair marked as gone is never the same, even with its old stamps, so its return indexes
      // it again and sets present back to 1.
      same = find.Int(1) == s.i_Mtime && find.Int(2) == s.i_Size && find.Int(3) == t.i_Mtime &&
             find.Int(4) == t.i_Size && find.Int(5) == 1;
    }
    find.Reset();
    if (id < 0) {
      ok = insert.Bind(1, sourcePath).Bind(2, targetPath).Bind(3, src).Bind(4, tgt).Run();
      id = sqlite3_last_insert_rowid(po_Db);
    }
    // Unchanged pairs must be entered too, since the search for gone pairs below looks only at ids
    // missing from this set.
    seen.insert(id);
    if (!ok || same) continue;
    ai_Changed.push_back(id);
    as_ChangedTargets.push_back(targetPath);
    ok = IndexPair(id, sourcePath, targetPath, t.i_Mtime) &&
         update.Bind(1, id).Bind(2, s.i_Mtime).Bind(3, s.i_Size).Bind(4, t.i_Mtime).Bind(5, t.i_Size).Run();
  }
  // Pairs not met here whose files are gone keep their units as stored ones.
  if (ok) {
    // Pairs of other directories turn up here as well, so an id not seen is not enough: one of its
    // files must be missing. The ids are collected first and marked afterwards, so the table is
    // not changed while it is being read.
    Stmt all(po_Db, "SELECT id, src_path, tgt_path FROM pairfile WHERE src_lang = ?1 AND tgt_lang = ?2 AND present = 1");
    all.Bind(1, src).Bind(2, tgt);
    std::vector<int64_t> gone;
    while (all.Step() == SQLITE_ROW)
      if (!seen.count(all.Int(0)) && (!StampOf(all.Bytes(1)).b_Exists || !StampOf(all.Bytes(2)).b_Exists))
      {
        gone.push_back(all.Int(0));
        as_Gone.push_back(all.Bytes(2));
      }
    Stmt mark(po_Db, "UPDATE pairfile SET present = 0 WHERE id = ?1");
    for (int64_t id : gone) ok = ok && mark.Bind(1, id).Run();
    u_LastGone = static_cast<uint32_t>(gone.size());
  }
  // The second ok keeps the result false after a rollback that itself succeeded.
  ok = Exec(ok ? "COMMIT" : "ROLLBACK") && ok;
  return ok;
}

bool Store::AddStoredUnit(const std::string& sourceCode, const std::string& targetCode, const std::string& source,
                          const std::string& target, uint16_t state) {
  if (!po_Db) return false;
  // Stored units hang on a pair record without files of their own.
  const std::string src = Upper(sourceCode), tgt = Upper(targetCode);
  Stmt find(po_Db, "SELECT id FROM pairfile WHERE src_path = '' AND tgt_path = ?1");
  // With an empty src_path the unique key rests on tgt_path, which holds the language pair, such
  // as DEU/ENU. One record thus serves all stored units of that pair, and its present of 0 keeps
  // it out of the search for gone pairs.
  const std::string key = src + "/" + tgt;
  find.Bind(1, key);
  int64_t id = -1;
  if (find.Step() == SQLITE_ROW) id = find.Int(0);
  find.Reset();
  if (id < 0) {
    Stmt insert(po_Db,
                "INSERT INTO pairfile(src_path, tgt_path, src_lang, tgt_lang, src_mtime, src_size, tgt_mtime,"
                " tgt_size, present) VALUES('', ?1, ?2, ?3, 0, 0, 0, 0, 0)");
    if (!insert.Bind(1, key).Bind(2, src).Bind(3, tgt).Run()) return false;
    id = sqlite3_last_insert_rowid(po_Db);
  }
  Stmt add(po_Db,
           "INSERT INTO unit(pair_id, src, tgt, norm_hash, file, seg, state, mtime)"
           " VALUES(?1, ?2, ?3, ?4, '', 0, ?5, 0)");
  const auto hash = static_cast<int64_t>(NormHash(KeysOf(source, 0)));
  // Nothing looks for an equal unit first, so storing the same translation twice gives two units.
  // Segment 0 lies outside the numbers ReadPair gives, which start at 1.
  return add.Bind(1, id).BindBlob(2, source).BindBlob(3, target).Bind(4, hash).Bind(5, state).Run();
}

namespace {

// Units of a query whose columns are src, tgt, file, seg, state, mtime,
// present.
int AddUnits(Stmt& all, Memory& memory, int16_t langType, TagPatterns* tags) {
  int rc = SQLITE_ROW;
  while ((rc = all.Step()) == SQLITE_ROW) {
    const std::string path = all.Bytes(2);
    const uint32_t file = memory.AddFile({path, path.empty() ? "" : DocOf(path)});
    Unit unit;
    unit.s_Source = all.Bytes(0);
    unit.s_Target = all.Bytes(1);
    unit.u_File = file;
    unit.u_Seg = static_cast<uint16_t>(all.Int(3));
    unit.u_State = static_cast<uint16_t>(all.Int(4));
    unit.i_Mtime = all.Int(5);
    unit.b_Stored = all.Int(6) == 0;
    // The keys must be made before the unit is moved into the memory, as the move may take
    // s_Source away.
    const TokenKeys keys = KeysOf(unit.s_Source, langType, tags);
    memory.Add(std::move(unit), keys);
  }
  // SQLITE_DONE means all rows arrived; after any other code the memory holds the units added up
  // to then.
  return rc;
}

}  // namespace

bool Store::LoadInto(Memory& memory, const std::string& sourceCode, const std::string& targetCode, int16_t langType,
                     TagPatterns* tags) {
  if (!po_Db) return false;
  memory.Clear();
  Stmt all(po_Db,
           "SELECT u.src, u.tgt, u.file, u.seg, u.state, u.mtime, p.present FROM unit u"
           " JOIN pairfile p ON u.pair_id = p.id WHERE p.src_lang = ?1 AND p.tgt_lang = ?2"
           " ORDER BY u.file, u.seg, u.id");
  all.Bind(1, Upper(sourceCode)).Bind(2, Upper(targetCode));
  return AddUnits(all, memory, langType, tags) == SQLITE_DONE;
}

// Adds to the memory without clearing it. Units already loaded for these pairs stay in place, so
// they have to be taken out with Memory::RemoveFile first or they appear twice.
bool Store::LoadPairsInto(Memory& memory, const std::vector<int64_t>& pairs, int16_t langType, TagPatterns* tags) {
  if (!po_Db) return false;
  Stmt some(po_Db,
            "SELECT u.src, u.tgt, u.file, u.seg, u.state, u.mtime, p.present FROM unit u"
            " JOIN pairfile p ON u.pair_id = p.id WHERE p.id = ?1 ORDER BY u.seg, u.id");
  for (int64_t id : pairs) {
    some.Bind(1, id);
    const int rc = AddUnits(some, memory, langType, tags);
    some.Reset();
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

}  // namespace vesk
