/*
 * Keeps text units with their tokens and finds the ones most like a query. Add interns the tokens
 * and enters the unit in several indexes: postings by token, units by shape, by file and segment,
 * and by file. Search counts shared tokens through the postings, turns the counts into an upper
 * bound for the score, and runs the costly Score from the highest bound down; BruteForce scores
 * each live unit without those indexes. A unit's number is its position in several parallel
 * arrays, so removal only flags it in ab_Dead. Search is const but writes shared scratch arrays,
 * so searches on one Memory must not overlap.
 */
#include "platform/vesk/memory.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace vesk {

namespace {

// One above the ordinary full match of 100, and also the highest bucket number in Search.
constexpr int16_t kSameContext = 101;

// The cheapest cost of a and b leftover tokens of one class: 1 for each that can be paired, 2 for
// each beyond that. Part(3, 1) = 1 + 2 * 2 = 5.
uint32_t Part(uint32_t a, uint32_t b) { return std::min(a, b) + 2u * (a > b ? a - b : b - a); }

int StateRank(uint16_t state) { return state == 16 ? 0 : state == 8 ? 1 : 2; }

}  // namespace

uint32_t Memory::AddFile(const File& file) {
  auto known = o_FileByPath.find(file.s_Target);
  // A known target keeps its first entry; the other fields of the new File are ignored.
  if (known != o_FileByPath.end()) return known->second;
  const auto index = static_cast<uint32_t>(ao_Files.size());
  // Several files may share a document name. One without a name cannot be found by FindInDoc.
  if (!file.s_Doc.empty()) o_FilesByDoc.emplace(file.s_Doc, index);
  o_FileByPath.emplace(file.s_Target, index);
  ao_Files.push_back(file);
  aau_UnitsOfFile.emplace_back();
  return index;
}

void Memory::RemoveFile(const std::string& target) {
  auto known = o_FileByPath.find(target);
  if (known == o_FileByPath.end()) return;
  for (uint32_t u : aau_UnitsOfFile[known->second]) {
    if (ab_Dead[u]) continue;
    // Tokens, postings and shape entries stay behind; searches skip the unit by this flag. The
    // file entry stays too, so adding the target again gives the same index.
    ab_Dead[u] = 1;
    ++u_Dead;
    o_BySegment.erase({ao_Units[u].u_File, ao_Units[u].u_Seg});
  }
  aau_UnitsOfFile[known->second].clear();
}

void Memory::MarkStored(const std::string& target) {
  auto known = o_FileByPath.find(target);
  if (known == o_FileByPath.end()) return;
  for (uint32_t u : aau_UnitsOfFile[known->second]) ao_Units[u].b_Stored = true;
}

// unit.u_File must be an index returned by AddFile, since it is used unchecked below.
uint32_t Memory::Add(Unit unit, const TokenKeys& keys) {
  const auto index = static_cast<uint32_t>(ao_Units.size());
  const std::vector<Token> tokens = o_Vocabulary.Intern(keys);
  Shape shape;
  for (const Token& t : tokens) {
    if (t.e_Class == TokenClass::kWord) ++shape.u_Words;
    if (t.e_Class == TokenClass::kNum) ++shape.u_Nums;
    if (t.e_Class == TokenClass::kTag) ++shape.u_Tags;
  }
  shape.u_Weight = WeightOf(tokens);
  // Taken before the tokens are appended. No end is stored: a unit's tokens run up to the next
  // unit's start.
  au_TokenStart.push_back(static_cast<uint32_t>(ao_Tokens.size()));
  ao_Tokens.insert(ao_Tokens.end(), tokens.begin(), tokens.end());
  ao_Shapes.push_back(shape);
  // Intern may have created new ids, and each needs a slot before the postings are written.
  if (ao_Postings.size() < o_Vocabulary.Size()) ao_Postings.resize(o_Vocabulary.Size());
  std::unordered_map<uint32_t, uint16_t> counts;
  for (const Token& t : tokens) {
    uint16_t& c = counts[t.u_Id];
    // Stops at 65535 instead of wrapping to 0.
    if (c < UINT16_MAX) ++c;
  }
  // One posting per distinct token: a token that occurs twice gives a single entry with count 2.
  for (const auto& [id, count] : counts) ao_Postings[id].push_back({index, count});
  o_ByShape[{shape.u_Words, shape.u_Nums, shape.u_Tags, shape.u_Weight}].push_back(index);
  o_BySegment[{unit.u_File, unit.u_Seg}] = index;
  aau_UnitsOfFile[unit.u_File].push_back(index);
  ab_Dead.push_back(0);
  // Moved last, because the index entries above still read the unit's fields.
  ao_Units.push_back(std::move(unit));
  return index;
}

void Memory::Clear() {
  // The tag patterns are the one setting that survives the reset.
  TagPatterns* tags = po_Tags;
  *this = Memory();
  po_Tags = tags;
}

int64_t Memory::Find(uint32_t file, uint16_t seg) const {
  auto it = o_BySegment.find({file, seg});
  return it == o_BySegment.end() ? -1 : int64_t{it->second};
}

int64_t Memory::FindInDoc(const std::string& doc, uint16_t seg) const {
  // The first file of the document that has a live unit for the segment wins; RemoveFile has
  // already taken dead ones out of the index.
  const auto [from, to] = o_FilesByDoc.equal_range(doc);
  for (auto it = from; it != to; ++it) {
    const int64_t unit = Find(it->second, seg);
    if (unit >= 0) return unit;
  }
  return -1;
}

Memory::QueryInfo Memory::Prepare(const std::string& text, int16_t langType) const {
  QueryInfo q;
  q.s_Text = text;
  q.tokens = o_Vocabulary.Find(KeysOf(text, langType, po_Tags));
  for (const Token& t : q.tokens) {
    if (t.e_Class == TokenClass::kWord) ++q.shape.u_Words;
    if (t.e_Class == TokenClass::kNum) ++q.shape.u_Nums;
    if (t.e_Class == TokenClass::kTag) ++q.shape.u_Tags;
  }
  q.shape.u_Weight = WeightOf(q.tokens);
  return q;
}

// No alignment can do better than to pair every shared token; each word
// left over on the larger side costs at least 4, each number or tag left
// over at least 1 when paired with another of its class, else 2.
int16_t Memory::Bound(const Shape& q, const Shape& c, uint32_t words, uint32_t nums, uint32_t tags) {
  // Example without numbers or tags: 5 words against 6 with 4 shared gives d = 4 * (6 - 4) = 8; if
  // the larger weight is 24, the bound is 100 * 16 / 24 = 66. The shared counts must not exceed
  // either side's count, or the unsigned subtractions wrap.
  const uint32_t d = 4u * (std::max<uint32_t>(q.u_Words, c.u_Words) - words) +
                     Part(q.u_Nums - nums, c.u_Nums - nums) + Part(q.u_Tags - tags, c.u_Tags - tags);
  // 101 and not 100, because Score may raise a full match to 101 and the bound must not lie below
  // the score.
  if (d == 0) return kSameContext;
  const uint32_t m = std::max(q.u_Weight, c.u_Weight);
  // Also covers m == 0, so the division below never sees a zero.
  if (d >= m) return 0;
  return static_cast<int16_t>(std::min<uint32_t>(100u * (m - d) / m, 99));
}

int16_t Memory::Score(const QueryInfo& q, uint32_t index, const SearchOptions& options) const {
  const Unit& unit = ao_Units[index];
  const uint32_t start = au_TokenStart[index];
  // The last unit has no successor, so its tokens end with the array.
  const uint32_t end = index + 1 < au_TokenStart.size() ? au_TokenStart[index + 1] : ao_Tokens.size();
  const uint32_t d = Distance(q.tokens, ao_Tokens.data() + start, end - start);
  const int16_t match = MatchOf(d, q.shape.u_Weight, ao_Shapes[index].u_Weight);
  // Only a full match with identical text can rise to 101: either the unit comes from the query's
  // own document, or both neighbouring segments exist and equal the given texts.
  if (match != 100 || unit.s_Source != q.s_Text) return match;
  if (!options.s_Doc.empty() && ao_Files[unit.u_File].s_Doc == options.s_Doc) return kSameContext;
  if (options.ps_Prev && options.ps_Next) {
    const int64_t prev = Find(unit.u_File, static_cast<uint16_t>(unit.u_Seg - 1));
    const int64_t next = Find(unit.u_File, static_cast<uint16_t>(unit.u_Seg + 1));
    if (prev >= 0 && next >= 0 && ao_Units[prev].s_Source == *options.ps_Prev &&
        ao_Units[next].s_Source == *options.ps_Next)
      return kSameContext;
  }
  return match;
}

// Match value, then checked and translated segments, then newer files, then
// the length nearest the query's, then file and segment.
bool Memory::Before(const QueryInfo& q, const Hit& a, const Hit& b) const {
  if (a.i_Match != b.i_Match) return a.i_Match > b.i_Match;
  const Unit& ua = ao_Units[a.u_Unit];
  const Unit& ub = ao_Units[b.u_Unit];
  if (StateRank(ua.u_State) != StateRank(ub.u_State)) return StateRank(ua.u_State) < StateRank(ub.u_State);
  if (ua.i_Mtime != ub.i_Mtime) return ua.i_Mtime > ub.i_Mtime;
  const auto qlen = static_cast<int64_t>(q.s_Text.size());
  const int64_t da = std::llabs(static_cast<int64_t>(ua.s_Source.size()) - qlen);
  const int64_t db = std::llabs(static_cast<int64_t>(ub.s_Source.size()) - qlen);
  if (da != db) return da < db;
  const int byFile = ao_Files[ua.u_File].s_Target.compare(ao_Files[ub.u_File].s_Target);
  if (byFile != 0) return byFile < 0;
  if (ua.u_Seg != ub.u_Seg) return ua.u_Seg < ub.u_Seg;
  // The unit number settles what is left, so the order does not depend on how the hits were
  // collected.
  return a.u_Unit < b.u_Unit;
}

void Memory::Rank(const QueryInfo& q, std::vector<Hit>& hits, std::size_t limit) const {
  std::sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) { return Before(q, a, b); });
  if (hits.size() > limit) hits.resize(limit);
}

std::vector<Hit> Memory::BruteForce(const std::string& text, int16_t langType, const SearchOptions& options) const {
  const QueryInfo q = Prepare(text, langType);
  std::vector<Hit> hits;
  for (uint32_t i = 0; i < ao_Units.size(); ++i) {
    // Compared as signed 64-bit, so a negative i_Exclude excludes nothing.
    if (static_cast<int64_t>(i) == options.i_Exclude || ab_Dead[i]) continue;
    const int16_t match = Score(q, i, options);
    if (match >= options.i_Threshold) hits.push_back({i, match});
  }
  Rank(q, hits, options.u_Limit);
  return hits;
}

std::vector<Hit> Memory::Search(const std::string& text, int16_t langType, const SearchOptions& options) const {
  const QueryInfo q = Prepare(text, langType);
  const std::size_t n = ao_Units.size();
  // The scratch arrays follow the number of units: one stamp and three counts (words, numbers,
  // tags) for each.
  if (au_Stamp.size() != n) {
    au_Stamp.assign(n, 0);
    au_Common.assign(3 * n, 0);
    u_Epoch = 0;
  }
  // A unit's counts are valid only while its stamp equals the current epoch, which saves clearing
  // them for each search. When the epoch wraps to 0 the stamps are cleared, since an old one could
  // otherwise look current.
  if (++u_Epoch == 0) {
    std::fill(au_Stamp.begin(), au_Stamp.end(), 0);
    u_Epoch = 1;
  }
  aau_Buckets.resize(kSameContext + 1);
  for (auto& b : aau_Buckets) b.clear();

  // Shared-token counts of every unit that shares a token.
  std::unordered_map<uint32_t, uint16_t> wanted;
  for (const Token& t : q.tokens) ++wanted[t.u_Id];
  std::vector<uint32_t> touched;
  for (const auto& [id, qcount] : wanted) {
    // Add keeps a slot for each interned id, so an id beyond the end occurs in no stored unit.
    if (id >= ao_Postings.size()) continue;
    // The class is used as an offset into the three counts, so its values must follow the order in
    // which Bound is given them: words, numbers, tags.
    const auto cls = static_cast<std::size_t>(
        std::find_if(q.tokens.begin(), q.tokens.end(), [id = id](const Token& t) { return t.u_Id == id; })->e_Class);
    for (const Posting& p : ao_Postings[id]) {
      if (au_Stamp[p.u_Unit] != u_Epoch) {
        au_Stamp[p.u_Unit] = u_Epoch;
        au_Common[3 * p.u_Unit] = au_Common[3 * p.u_Unit + 1] = au_Common[3 * p.u_Unit + 2] = 0;
        touched.push_back(p.u_Unit);
      }
      // Only as many copies can pair as both sides have: 3 in the query and 2 in the unit add 2.
      au_Common[3 * p.u_Unit + cls] = static_cast<uint16_t>(au_Common[3 * p.u_Unit + cls] + std::min(qcount, p.u_Count));
    }
  }
  const int16_t floor = options.i_Threshold;
  for (uint32_t u : touched) {
    if (ab_Dead[u]) continue;
    const int16_t b = Bound(q.shape, ao_Shapes[u], au_Common[3 * u], au_Common[3 * u + 1], au_Common[3 * u + 2]);
    if (b >= floor) aau_Buckets[b].push_back(u);
  }
  // Units sharing nothing are bounded by their shape alone; rarely any can
  // reach the threshold (a query of numbers and tags only).
  for (const auto& [key, units] : o_ByShape) {
    const Shape s{std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)};
    // Units of one shape share this bound, so it is worked out once per shape. The stamp test
    // below leaves out units already placed through the postings.
    const int16_t b = Bound(q.shape, s, 0, 0, 0);
    if (b < floor) continue;
    for (uint32_t u : units)
      if (au_Stamp[u] != u_Epoch && !ab_Dead[u]) aau_Buckets[b].push_back(u);
  }

  std::vector<Hit> hits;
  uint32_t counts[kSameContext + 1] = {};
  u_LastScored = 0;
  // The b >= 0 test keeps the index valid when the threshold is negative.
  for (int b = kSameContext; b >= floor && b >= 0; --b) {
    std::size_t above = 0;
    for (int m = b + 1; m <= kSameContext; ++m) above += counts[m];
    // Units from here on score at most b, so they cannot displace u_Limit hits that score more.
    // With a limit of 5 and five hits at 90 or above, the loop stops before bucket 89. Hits equal
    // to b do not count, because a unit still to come could tie with them and win in Before. This
    // relies on Bound never being lower than Score.
    if (above >= options.u_Limit) break;
    for (uint32_t u : aau_Buckets[b]) {
      if (static_cast<int64_t>(u) == options.i_Exclude) continue;
      ++u_LastScored;
      const int16_t match = Score(q, u, options);
      if (match < options.i_Threshold) continue;
      hits.push_back({u, match});
      ++counts[match];
    }
  }
  Rank(q, hits, options.u_Limit);
  return hits;
}

}  // namespace vesk
