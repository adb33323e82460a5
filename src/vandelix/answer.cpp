/*
 * Builds the byte block that answers a lookup and splits received blocks and import lines into
 * their fields. On the way out BuildLookupAnswer calls AnswerString for each translation, which
 * cleans every part before it adds the marks, so a mark in the result is a separator and not text.
 * On the way in ParseNewEntry and ParsePair walk a block with ReadBlockString, handing the next
 * offset of one read to the following one. The functions share no state.
 */
#include "vandelix/answer.h"

#include <algorithm>
#include <cstring>

namespace vandelix {

namespace {
bool IsHitLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

std::string CleanForAnswer(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') out += ' ';
    else if (c != '\0' && c != kInfoMark && c != kNoteMark) out += c;
  }
  // Taking out one "[X]" may join the pieces of another: until none is left.
  for (std::size_t i = 0; i + 2 < out.size();) {
    if (out[i] == '[' && IsHitLetter(out[i + 1]) && out[i + 2] == ']') {
      out.erase(i, 3);
      // Two steps back are enough, since a newly joined hit must begin at most two characters
      // before the cut. In "[[A]B]" the cut at 1 leaves "[B]", and i goes back to 0, where it is
      // found.
      i = i >= 2 ? i - 2 : 0;
    } else {
      ++i;
    }
  }
  return out;
}

std::string AnswerString(const ct_Translation& t) {
  std::string s = CleanForAnswer(t.text);
  const std::string info = CleanForAnswer(t.info);
  const std::string note = CleanForAnswer(t.note);
  if (!info.empty()) s += kInfoMark + info;
  if (!note.empty()) s += kNoteMark + note;
  return s;
}

ct_Answer BuildLookupAnswer(const std::vector<ct_Translation>& translations, std::size_t capacity) {
  ct_Answer a;
  for (std::size_t i = 0; i < translations.size(); ++i) {
    std::string s = AnswerString(translations[i]);
    // An empty string would end the answer early.
    if (s.empty()) s = " ";
    // The 2 stands for this string's NUL and the closing one. With capacity 10, "abc" brings bytes
    // to 4, and "defg" still fits exactly: 4 + 4 + 2 = 10.
    if (a.bytes.size() + s.size() + 2 > capacity) {
      // Shorter strings further on are not tried, so left counts this one and all behind it.
      a.left = translations.size() - i;
      break;
    }
    a.bytes += s;
    a.bytes += '\0';
    ++a.strings;
  }
  a.bytes += '\0';
  return a;
}

std::string_view ReadBlockString(std::span<const uint8_t> block, std::size_t offset, std::size_t& next) {
  if (offset >= block.size()) {
    // One past the end, so a caller that reads on gets an empty string again.
    next = block.size() + 1;
    return {};
  }
  const char* start = reinterpret_cast<const char*>(block.data()) + offset;
  const std::size_t room = block.size() - offset;
  const void* nul = std::memchr(start, 0, room);
  const std::size_t len = nul != nullptr ? static_cast<const char*>(nul) - start : room;
  next = offset + len + 1;
  return {start, len};
}

ct_NewEntryText ParseNewEntry(std::span<const uint8_t> block) {
  ct_NewEntryText e;
  if (block.empty()) return e;
  std::size_t at = 0;
  int count = 1;
  // Any other first byte already belongs to the text, so the single string is read from offset 0.
  if (block[0] == 0x02 || block[0] == 0x01) {
    count = block[0] == 0x02 ? 3 : 2;
    at = 1;
  }
  std::string* fields[] = {&e.source, &e.target, &e.reference};
  for (int i = 0; i < count; ++i) {
    std::size_t next = 0;
    *fields[i] = std::string(ReadBlockString(block, at, next));
    at = next;
  }
  e.count = count;
  return e;
}

ct_PairText ParsePair(std::span<const uint8_t> block) {
  ct_PairText p;
  std::size_t at = 0;
  std::size_t next = 0;
  p.source = std::string(ReadBlockString(block, at, next));
  at = next;
  p.target = std::string(ReadBlockString(block, at, next));
  at = next;
  p.reference = std::string(ReadBlockString(block, at, next));
  return p;
}

ct_ImportLine ParseImportLine(std::string_view line) {
  ct_ImportLine r;
  const std::size_t first = line.find(';');
  // At most nine digits, so index stays at or below 999999999 and cannot overflow a 32-bit long.
  if (first == std::string_view::npos || first == 0 || first > 9) return r;
  long index = 0;
  for (std::size_t i = 0; i < first; ++i) {
    if (line[i] < '0' || line[i] > '9') return r;
    index = index * 10 + (line[i] - '0');
  }
  const std::size_t second = line.find(';', first + 1);
  if (second == std::string_view::npos) return r;
  const std::string_view lang = line.substr(first + 1, second - first - 1);
  // The size is tested first because front and back need a character to look at.
  if (lang.size() < 2 || lang.front() != '[' || lang.back() != ']') return r;
  std::string_view term = line.substr(second + 1);
  while (!term.empty() && term.back() == ';') term.remove_suffix(1);
  r.ok = true;
  r.index = index;
  r.lang = std::string(lang.substr(1, lang.size() - 2));
  r.term = std::string(term);
  return r;
}

// The result is a view into the caller's characters and lives no longer than they do.
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace vandelix
