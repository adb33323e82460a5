// Finding the terms of the open dictionaries in a text: left to right, the
// longest term first, no two overlapping, each at a word start and ending
// at a word end or with an ending of up to three letters (a term of at most
// two characters only as a whole word).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rowitems.h"
#include "vandelix/termbase.h"

namespace vandelix {

// A found term: [begin, end) in the normalised text, the ending not included.
struct ct_TermMatch {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string norm;
};

// What marking a flat row did.
struct ct_MarkResult {
  engine::FlatCheck check = engine::FlatCheck::kOk;
  int terms = 0;
};

// The characters a term may carry behind it as an ending, by term length.
std::size_t EndingAllowance(std::size_t termLength);
// Whether norm matches text at pos with the boundary and ending rules.
bool MatchesAt(std::string_view text, std::size_t pos, std::string_view norm);

class ct_Dictionaries {
 public:
  // Opens a dictionary and adds it behind the others; the first one takes
  // new entries. False with error set.
  bool Add(const std::string& path, bool create, std::string& error);
  void Clear() { bases_.clear(); }
  bool Empty() const { return bases_.empty(); }
  std::size_t Count() const { return bases_.size(); }
  ct_TermBase* First() { return bases_.empty() ? nullptr : bases_.front().get(); }
  ct_TermBase* At(std::size_t i) { return i < bases_.size() ? bases_[i].get() : nullptr; }
  ct_TermBase* Find(const std::string& path);

  std::vector<ct_TermMatch> FindTerms(std::string_view normText);
  // Marks the terms of a flat row in place: old term runs cleared, attribute
  // 4 on each found term and 0x80 on its first character, flags 0x8000 and
  // 0x4000 when found; nothing else of the row changes. A record that does
  // not check out is left untouched.
  ct_MarkResult MarkFlatRow(uint8_t* record, std::size_t blockBytes);
  // Translations of a word or term: exact, else with an ending taken off.
  std::vector<ct_Translation> Lookup(std::string_view word);

 private:
  void Candidates(std::string_view normText, std::size_t pos, std::vector<ct_SourceTerm>& out);

  std::vector<std::unique_ptr<ct_TermBase>> bases_;
  std::vector<std::string> variants_;
};

}  // namespace vandelix
