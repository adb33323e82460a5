// The searchable memory: reference units (source, translation, where they
// come from) with an inverted index over their tokens. A search ranks the
// units by match value without scoring most of them: every unit that shares
// a token with the query gets an upper bound of its match value from the
// shared-token counts alone, candidates are scored best bound first, and the
// search stops once no remaining bound can reach the results.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/vesk/tokens.h"

namespace vesk {

struct Unit {
  std::string s_Source{};  // segment text without its marker, trimmed
  std::string s_Target{};
  uint32_t u_File = 0;     // index into the memory's files
  uint16_t u_Seg = 0;
  uint16_t u_State = 0;    // of the target segment
  int64_t i_Mtime = 0;     // of the target file, nanoseconds
  bool b_Stored = false;   // its file is gone: only the memory holds it
};

struct File {
  std::string s_Target{};  // absolute path of the target file
  std::string s_Doc{};     // path without extension: the document
};

struct Hit {
  uint32_t u_Unit = 0;
  int16_t i_Match = 0;
};

struct SearchOptions {
  std::size_t u_Limit = 50;
  int16_t i_Threshold = 50;
  int64_t i_Exclude = -1;   // a unit never returned: the query's own segment
  std::string s_Doc{};      // the query's document, for 101
  // The query's neighbouring sources, when known, for 101 in other documents.
  const std::string* ps_Prev = nullptr;
  const std::string* ps_Next = nullptr;
};

class Memory {
 public:
  // The patterns the queries' tags are found with (not owned; null: none).
  void SetTagPatterns(TagPatterns* tags) { po_Tags = tags; }
  // The file's index; a file already known by its path keeps its index.
  uint32_t AddFile(const File& file);
  uint32_t Add(Unit unit, const TokenKeys& keys);
  void Clear();
  // The units of a file leave the memory (they are only skipped from then
  // on; DeadCount tells when a rebuild is due).
  void RemoveFile(const std::string& target);
  // The units of a file whose pair is gone stay as stored units.
  void MarkStored(const std::string& target);
  uint32_t DeadCount() const { return u_Dead; }

  std::vector<Hit> Search(const std::string& text, int16_t langType, const SearchOptions& options) const;
  // Every unit scored; the reference the index must agree with.
  std::vector<Hit> BruteForce(const std::string& text, int16_t langType, const SearchOptions& options) const;

  const Unit& GetUnit(uint32_t i) const { return ao_Units[i]; }
  const File& GetFile(uint32_t i) const { return ao_Files[i]; }
  uint32_t UnitCount() const { return static_cast<uint32_t>(ao_Units.size()); }
  // The unit of (file, segment), or -1.
  int64_t Find(uint32_t file, uint16_t seg) const;
  // The unit of a document's segment, or -1.
  int64_t FindInDoc(const std::string& doc, uint16_t seg) const;
  // The number of units the last search scored exactly.
  uint32_t LastScored() const { return u_LastScored; }

 private:
  struct Shape {
    uint16_t u_Words = 0, u_Nums = 0, u_Tags = 0;
    uint32_t u_Weight = 0;
  };
  struct Posting {
    uint32_t u_Unit = 0;
    uint16_t u_Count = 0;
  };
  struct QueryInfo {
    std::string s_Text{};
    std::vector<Token> tokens{};
    Shape shape{};
  };

  QueryInfo Prepare(const std::string& text, int16_t langType) const;
  int16_t Score(const QueryInfo& q, uint32_t unit, const SearchOptions& options) const;
  bool Before(const QueryInfo& q, const Hit& a, const Hit& b) const;
  void Rank(const QueryInfo& q, std::vector<Hit>& hits, std::size_t limit) const;
  static int16_t Bound(const Shape& q, const Shape& c, uint32_t words, uint32_t nums, uint32_t tags);

  std::vector<File> ao_Files{};
  std::vector<Unit> ao_Units{};
  std::vector<Shape> ao_Shapes{};
  std::vector<uint32_t> au_TokenStart{};  // per unit, into au_Tokens
  std::vector<Token> ao_Tokens{};
  Vocabulary o_Vocabulary{};
  std::vector<std::vector<Posting>> ao_Postings{};  // by token id
  std::map<std::tuple<uint16_t, uint16_t, uint16_t, uint32_t>, std::vector<uint32_t>> o_ByShape{};
  std::map<std::pair<uint32_t, uint16_t>, uint32_t> o_BySegment{};
  std::multimap<std::string, uint32_t> o_FilesByDoc{};
  std::map<std::string, uint32_t> o_FileByPath{};
  std::vector<std::vector<uint32_t>> aau_UnitsOfFile{};
  std::vector<uint8_t> ab_Dead{};
  uint32_t u_Dead = 0;

  TagPatterns* po_Tags = nullptr;

  // Scratch of one search.
  mutable std::vector<uint32_t> au_Stamp{};
  mutable uint32_t u_Epoch = 0;
  mutable std::vector<uint16_t> au_Common{};  // three per unit: words, numbers, tags
  mutable std::vector<std::vector<uint32_t>> aau_Buckets{};
  mutable uint32_t u_LastScored = 0;
};

}  // namespace vesk
