#include "platform/dusmora/scripts.h"

#include <cstring>

namespace {

constexpr std::size_t kMaxWord = 127;

bool IsBlank(uint8_t b) { return b == ' ' || b == '\t'; }
// The vowels written before the consonant they follow in speech.
bool IsLeadingVowel(uint8_t b) { return b >= 0xE0 && b <= 0xE4; }

// Combining marks of the two scripts (code pages 874 and 1258).
bool IsBreakScriptMark(uint8_t b) { return b == 0xD1 || (b >= 0xD4 && b <= 0xDA) || (b >= 0xE7 && b <= 0xEE); }
bool IsMarkScriptMark(uint8_t b) { return b == 0xCC || b == 0xEC || b == 0xD2 || b == 0xDE || b == 0xF2; }

// The end of the cluster that starts at i: a leading vowel, a base
// character, and the marks behind it.
std::size_t ClusterEnd(const uint8_t* p, std::size_t n, std::size_t i) {
  if (IsLeadingVowel(p[i]) && i + 1 < n) ++i;
  ++i;
  while (i < n && IsBreakScriptMark(p[i])) ++i;
  return i;
}

bool IsClusterStart(const uint8_t* p, std::size_t j) {
  return !IsBreakScriptMark(p[j]) && !IsLeadingVowel(p[j - 1]);
}

}  // namespace

// Without a dictionary, a word is a run of ASCII non-blanks, or one cluster
// of the script; the blanks after it belong to it. A word longer than a
// signed byte is cut at its last cluster start within the limit.
void ct_BreakScript::BreakWords(const char* text) {
  ai_Lengths.clear();
  u_ReadIndex = 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text != nullptr ? text : "");
  const std::size_t n = std::strlen(reinterpret_cast<const char*>(p));
  std::size_t i = 0;
  while (i < n) {
    std::size_t start = i;
    if (!IsBlank(p[i])) {
      if (p[i] < 0x80) {
        while (i < n && p[i] < 0x80 && !IsBlank(p[i])) i = ClusterEnd(p, n, i);
      } else {
        i = ClusterEnd(p, n, i);
      }
    }
    while (i < n && IsBlank(p[i])) ++i;
    while (i - start > kMaxWord) {
      std::size_t cut = start + kMaxWord;
      while (cut > start + 1 && !IsClusterStart(p, cut)) --cut;
      if (!IsClusterStart(p, cut)) cut = start + kMaxWord;
      ai_Lengths.push_back(static_cast<int8_t>(cut - start));
      start = cut;
    }
    ai_Lengths.push_back(static_cast<int8_t>(i - start));
  }
  ai_Lengths.push_back(0);
}

int8_t ct_BreakScript::NextLength() {
  const int8_t length = ai_Lengths[u_ReadIndex];
  if (length != 0) ++u_ReadIndex;
  return length;
}

int ct_BreakScript::IsMark(uint8_t ch) const { return IsBreakScriptMark(ch) ? 1 : 0; }

int ct_BreakScript::CheckInput(uint8_t before, uint8_t typed) const {
  return pf_Check != nullptr ? pf_Check(before, typed) : 1;
}

dusmora::InputCheck ct_BreakScript::SetInputCheck(dusmora::InputCheck check) {
  const dusmora::InputCheck previous = pf_Check;
  pf_Check = check;
  return previous;
}

int ct_MarkScript::IsMark(uint8_t ch) const { return IsMarkScriptMark(ch) ? 1 : 0; }

int ct_MarkScript::CheckInput(uint8_t before, uint8_t typed) const {
  return pf_Check != nullptr ? pf_Check(before, typed) : 1;
}

dusmora::InputCheck ct_MarkScript::SetInputCheck(dusmora::InputCheck check) {
  const dusmora::InputCheck previous = pf_Check;
  pf_Check = check;
  return previous;
}

ct_BreakScript& GetBreakScript() {
  static ct_BreakScript script;
  return script;
}

ct_MarkScript& GetMarkScript() {
  static ct_MarkScript script;
  return script;
}
