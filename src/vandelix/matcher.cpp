/*
 * Finds the terms of the open dictionaries in normalised text, marks them in flat rows and looks
 * up their translations. MarkFlatRow normalises a row, lets FindTerms locate the terms and maps
 * each hit back to row columns. At each word start FindTerms gathers source terms from all bases
 * through Candidates, keeps the longest that MatchesAt accepts and goes on behind it. Lookup takes
 * off the endings that marking allows. The searches share variants_ as scratch space, so two of
 * them must not run on one object at the same time.
 */
#include "vandelix/matcher.h"

#include <algorithm>

#include "vandelix/normalise.h"

namespace vandelix {

namespace {

// Together 0x70; in MarkFlatRow any one of these bits keeps the run-start bit of its column.
constexpr uint8_t kCompareMarks = 0x10 | 0x20 | 0x40;
constexpr std::size_t kLongestEnding = 3;

bool AtWordStart(std::string_view text, std::size_t pos) {
  return pos < text.size() && IsWordChar(text[pos]) && (pos == 0 || !IsWordChar(text[pos - 1]));
}

// Duplicates are dropped so that the bases are not asked twice for one first word. The linear
// search is enough, as Candidates adds at most 4 + 4 + 1 = 9 variants.
void AddVariant(std::vector<std::string>& variants, std::string_view v) {
  if (v.empty()) return;
  for (const std::string& have : variants)
    if (have == v) return;
  variants.emplace_back(v);
}

// The word as it stands and with up to three letters taken off its end.
void AddWithEndings(std::vector<std::string>& variants, std::string_view word) {
  AddVariant(variants, word);
  for (std::size_t cut = 1; cut <= kLongestEnding && word.size() > cut; ++cut) {
    const std::string_view stem = word.substr(0, word.size() - cut);
    // Stops at the first character that is no letter or digit and keeps at least three characters:
    // "houses" also gives "house", "hous" and "hou", but "cats" only "cat".
    if (!IsWordChar(word[word.size() - cut]) || stem.size() <= 2) break;
    AddVariant(variants, stem);
  }
}

}  // namespace

// Counts the positions MatchesAt tests, the one right behind the term included: 4 positions allow
// an ending of 0 to 3 characters, 1 position allows none.
std::size_t EndingAllowance(std::size_t termLength) { return termLength <= 2 ? 1 : kLongestEnding + 1; }

bool MatchesAt(std::string_view text, std::size_t pos, std::string_view norm) {
  // pos is compared with the size before the subtraction, which would wrap around otherwise.
  if (norm.empty() || pos > text.size() || text.size() - pos < norm.size()) return false;
  if (text.compare(pos, norm.size(), norm) != 0) return false;
  // Refuses a start inside a word, such as "art" in "cart".
  if (pos > 0 && IsWordChar(text[pos - 1]) && IsWordChar(norm.front())) return false;
  // A term that ends in a letter or digit must end a word, perhaps after an
  // ending: the first of the next n characters that is no letter or digit
  // (or the text's end) accepts it.
  if (!IsWordChar(norm.back())) return true;
  const std::size_t n = EndingAllowance(norm.size());
  // "house" is accepted in "houses", where the second position is the text's end, but not in
  // "housekeeper", where all four positions hold letters.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = pos + norm.size() + i;
    if (at >= text.size() || !IsWordChar(text[at])) return true;
  }
  return false;
}

bool ct_Dictionaries::Add(const std::string& path, bool create, std::string& error) {
  auto base = std::make_unique<ct_TermBase>();
  if (!base->Open(path, create)) {
    error = path + ": " + base->Error();
    return false;
  }
  // Appended only once it is open, so a failed Add leaves the list as it was.
  bases_.push_back(std::move(base));
  return true;
}

// The base stays owned here. The pointer survives later Adds, which may move the unique_ptr but
// not the base, and ends with Clear.
ct_TermBase* ct_Dictionaries::Find(const std::string& path) {
  for (auto& b : bases_)
    if (b->Path() == path) return b.get();
  return nullptr;
}

// The source terms that may start at pos: their first word is the text's
// word there, the same with its punctuation, or either without an ending.
void ct_Dictionaries::Candidates(std::string_view text, std::size_t pos, std::vector<ct_SourceTerm>& out) {
  variants_.clear();
  std::size_t alnumEnd = pos;
  while (alnumEnd < text.size() && IsWordChar(text[alnumEnd])) ++alnumEnd;
  // For "e-mail," with '-' and ',' as no word characters, the three ends give "e", "e-mail" and
  // "e-mail,". The first two also go in without endings, the last only as it stands.
  std::size_t tokenEnd = alnumEnd;
  while (tokenEnd < text.size() && text[tokenEnd] != ' ') ++tokenEnd;
  std::size_t trimmedEnd = tokenEnd;
  while (trimmedEnd > alnumEnd && !IsWordChar(text[trimmedEnd - 1])) --trimmedEnd;
  AddWithEndings(variants_, text.substr(pos, alnumEnd - pos));
  if (trimmedEnd != alnumEnd) AddWithEndings(variants_, text.substr(pos, trimmedEnd - pos));
  if (tokenEnd != trimmedEnd) AddVariant(variants_, text.substr(pos, tokenEnd - pos));
  for (auto& b : bases_) b->SourcesStartingWithAny(variants_, out);
}

std::vector<ct_TermMatch> ct_Dictionaries::FindTerms(std::string_view text) {
  std::vector<ct_TermMatch> found;
  std::vector<ct_SourceTerm> candidates;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!AtWordStart(text, pos)) {
      ++pos;
      continue;
    }
    candidates.clear();
    Candidates(text, pos, candidates);
    // Points into candidates, so the string has to be copied into found before the next clear.
    // Only a strictly longer term replaces it, so of equal ones the first stays.
    const std::string* best = nullptr;
    for (const ct_SourceTerm& c : candidates)
      if ((best == nullptr || c.norm.size() > best->size()) && MatchesAt(text, pos, c.norm)) best = &c.norm;
    if (best == nullptr) {
      ++pos;
      continue;
    }
    found.push_back({pos, pos + best->size(), *best});
    // Goes on behind the term, not behind its ending. What is left of the word is passed over,
    // because AtWordStart does not accept a position inside a word.
    pos += best->size();
  }
  return found;
}

ct_MarkResult ct_Dictionaries::MarkFlatRow(uint8_t* record, std::size_t blockBytes) {
  ct_MarkResult result;
  // Must come before the header is used and before any write, since the offsets below are computed
  // from the record's own fields.
  result.check = engine::CheckFlatRecord(record, blockBytes);
  if (result.check != engine::FlatCheck::kOk) return result;
  const engine::ct_FlatHeader h = engine::ReadFlatHeader(record);
  char* chars = reinterpret_cast<char*>(record + engine::kFlatHeaderBytes);
  // The capacity covers characters and attributes in equal halves, so column i has its attribute
  // at attrs[i].
  uint8_t* attrs = record + engine::kFlatHeaderBytes + h.u_Capacity / 2;
  // Old term runs go: bit 4 everywhere, and the run-start bit where no
  // marker, tag, delimited run or compare mark owns it.
  constexpr uint8_t kOwners = engine::kAttrMarker | engine::kAttrTag | engine::kAttrRun | kCompareMarks;
  for (uint16_t i = 0; i < h.u_Length; ++i) {
    attrs[i] &= static_cast<uint8_t>(~engine::kAttrHit);
    if ((attrs[i] & kOwners) == 0) attrs[i] &= static_cast<uint8_t>(~engine::kAttrFirst);
  }
  const ct_NormalText normal = NormaliseRow(chars, attrs, h.u_Length);
  for (const ct_TermMatch& m : FindTerms(normal.text)) {
    // end is exclusive and a match is never empty, so end - 1 is a valid index. The columns
    // between may hold markers and tags that the normal text lacks; the loop passes over markers
    // only.
    const uint16_t first = normal.column[m.begin];
    const uint16_t last = normal.column[m.end - 1];
    for (uint16_t col = first; col <= last; ++col)
      if ((attrs[col] & engine::kAttrMarker) == 0) attrs[col] |= engine::kAttrHit;
    attrs[first] |= engine::kAttrFirst;
    ++result.terms;
  }
  // The searched flag is set even when no term was found, which tells such a row from one not yet
  // searched.
  uint16_t flags = static_cast<uint16_t>(h.u_Flags | engine::kRowSearched);
  if (result.terms > 0) flags |= engine::kRowHasHits;
  else flags &= static_cast<uint16_t>(~engine::kRowHasHits);
  engine::PutFlatU16(record, flags);
  return result;
}

std::vector<ct_Translation> ct_Dictionaries::Lookup(std::string_view word) {
  const std::string norm = NormaliseTerm(word);
  std::vector<ct_Translation> out;
  if (norm.empty()) return out;
  for (auto& b : bases_) {
    std::vector<ct_Translation> t = b->Translations(norm);
    out.insert(out.end(), t.begin(), t.end());
  }
  // No exact entry: the word may carry an ending that the marking allowed.
  if (out.empty() && norm.size() > 2 && IsWordChar(norm.back())) {
    // The shortest cut with an entry in any base wins: "boxes" tries "boxe", then "box". The size
    // stays above 2, so the subtraction cannot wrap.
    for (std::size_t cut = 1; cut <= kLongestEnding && norm.size() - cut > 2; ++cut) {
      if (!IsWordChar(norm[norm.size() - cut])) break;
      const std::string_view stem(norm.data(), norm.size() - cut);
      for (auto& b : bases_) {
        std::vector<ct_Translation> t = b->Translations(stem);
        out.insert(out.end(), t.begin(), t.end());
      }
      if (!out.empty()) break;
    }
  }
  // Stable, so translations of equal rank keep the order of the dictionaries.
  std::stable_sort(out.begin(), out.end(), [](const ct_Translation& a, const ct_Translation& b) {
    return a.rank > b.rank;
  });
  return out;
}

}  // namespace vandelix
