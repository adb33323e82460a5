/*
 * Tallies characters and words of text segments and writes the sums as a tab-separated table.
 * AddSegment scans a segment once through Count, lets the break script replace the word figures
 * where needed, and adds the result to the counters of the segment's state. Finish derives the
 * totals from those counters, so it has to run after the last segment and before WriteLog, which
 * only reads them.
 */
#include "platform/dusmora/wordcount.h"

#include <cstring>
#include <string>

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/record_file.h"
#include "platform/dusmora/scripts.h"
#include "platform/dusmora/settings.h"

namespace {

constexpr uint8_t kAttrMarker = 1;
constexpr uint8_t kAttrTag = 2;
constexpr uint8_t kAltFontPrefix = 0x1C;

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDoubleByteScript(int16_t script) { return script >= 1 && script <= 4; }
bool IsLeadByte(uint8_t c) { return c >= 0x81 && c != 0xFF; }

struct Tally {
  uint32_t charsTags = 0, wordsTags = 0, chars = 0, words = 0;
};

// One pass over the characters, with tags and without at once: a word with
// tags is any run of counted characters; without tags, a tag character ends
// a word as a blank does.
Tally Count(const uint8_t* attrs, const char* text, std::size_t n, int16_t script) {
  Tally t;
  bool inWordTags = false, inWord = false;
  // Read as unsigned bytes, since a plain char may be signed and values from 0x80 up would then
  // fail the range tests.
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    const uint8_t a = attrs != nullptr ? attrs[i] : 0;
    // Skipped characters do not end a word: "ab", a marker and "cd" count as one word of four
    // characters.
    if ((a & kAttrMarker) != 0 || c == kAltFontPrefix) continue;
    if (c < 0x20 && !IsBlank(c)) continue;
    if (IsBlank(c)) {
      inWordTags = inWord = false;
      continue;
    }
    std::size_t width = 1;
    // A lead byte at the very end has no partner and is counted as a single character, so the scan
    // stays inside the text.
    if (IsDoubleByteScript(script) && IsLeadByte(c) && i + 1 < n) width = 2;
    const bool tag = (a & kAttrTag) != 0;
    // A two-byte character is a word of its own and also closes the word before it. "ab", one such
    // character and "cd" give 5 characters and 3 words.
    const bool eachIsWord = width == 2;
    ++t.charsTags;
    if (!inWordTags || eachIsWord) ++t.wordsTags;
    inWordTags = !eachIsWord;
    if (tag) {
      // For "a<b>c" with "<b>" marked as tag this gives 5 characters and 1 word with tags, 2
      // characters and 2 words without.
      inWord = false;
    } else {
      ++t.chars;
      if (!inWord || eachIsWord) ++t.words;
      inWord = !eachIsWord;
    }
    i += width - 1;
  }
  return t;
}

// The break script writes no blanks between words: its word breaking gives
// the words of a run of its characters.
uint32_t BreakScriptWords(const char* text, std::size_t n) {
  // Control characters become blanks one for one, so the lengths from NextLength still match
  // positions in the copy.
  std::string copy(text, n);
  for (char& c : copy)
    if (static_cast<uint8_t>(c) < 0x20) c = ' ';
  ct_BreakScript& script = GetBreakScript();
  script.BreakWords(copy.c_str());
  uint32_t words = 0;
  std::size_t at = 0;
  // The pieces follow one another through the text until a length of 0 ends them. A piece made
  // only of blanks moves the position on but is not a word.
  for (int8_t len = script.NextLength(); len != 0; len = script.NextLength()) {
    bool any = false;
    for (std::size_t i = at; i < at + static_cast<std::size_t>(len) && i < copy.size(); ++i)
      any = any || !IsBlank(static_cast<uint8_t>(copy[i]));
    if (any) ++words;
    at += static_cast<std::size_t>(len);
  }
  return words;
}

}  // namespace

void ct_WordCount::AddSegment(const uint8_t* attrs, const char* chars, uint16_t state) {
  AddSegment(attrs, chars, chars != nullptr ? std::strlen(chars) : 0, state);
}

void ct_WordCount::AddSegment(const uint8_t* attrs, const char* chars, std::size_t length, uint16_t state) {
  if (chars == nullptr) return;
  Tally t = Count(attrs, chars, length, i_MainScript);
  // Only the word figures are replaced for this script; the character figures from Count stand.
  if (i_MainScript == -1) {
    // Word breaking sees the text without its markers and tags.
    std::string plain, all;
    for (std::size_t i = 0; i < length; ++i) {
      const uint8_t a = attrs != nullptr ? attrs[i] : 0;
      if ((a & kAttrMarker) != 0) continue;
      all += chars[i];
      // Each tag character becomes a blank, so text on both sides of a tag does not merge into one
      // word: "a<b>c" is passed as "a   c".
      plain += (a & kAttrTag) != 0 ? ' ' : chars[i];
    }
    t.wordsTags = BreakScriptWords(all.data(), all.size());
    t.words = BreakScriptWords(plain.data(), plain.size());
  }
  const uint16_t s = state & 0x1FFF;
  // The states are values, not bits: 31 (no marker) holds every low bit.
  const int base = s == 8 || s == 16 ? 0 : s == 2 || s == 4 ? 2 : 4;
  // The counters without tags lie 6 after those with tags. State 4 gives base 2 and so adds to
  // counters 2, 3, 8 and 9.
  au_Counts[base] += t.charsTags;
  au_Counts[base + 1] += t.wordsTags;
  au_Counts[base + 6] += t.chars;
  au_Counts[base + 7] += t.words;
  ++u_Segments;
}

// The totals are assigned, not added to, so calling this again after more segments gives correct
// sums.
void ct_WordCount::Finish() {
  using namespace dusmora;
  au_Counts[kCharsTotalTags] = au_Counts[kCharsCompleteTags] + au_Counts[kCharsPartialTags] + au_Counts[kCharsNotTags];
  au_Counts[kWordsTotalTags] = au_Counts[kWordsCompleteTags] + au_Counts[kWordsPartialTags] + au_Counts[kWordsNotTags];
  au_Counts[kCharsTotal] = au_Counts[kCharsComplete] + au_Counts[kCharsPartial] + au_Counts[kCharsNot];
  au_Counts[kWordsTotal] = au_Counts[kWordsComplete] + au_Counts[kWordsPartial] + au_Counts[kWordsNot];
}

namespace {

struct LogTexts {
  const char* title;
  const char* segments;
  const char* columns;
  const char* rows[4];
};

// The literals are split after \xFC because the "be" that follows would be read as more hex digits
// of the escape.
constexpr LogTexts kGerman{"Wortz\xE4hlung", "Segmente", "Zeichen\tW\xF6rter\tZeichen mit Tags\tW\xF6rter mit Tags",
                           {"Nicht \xFC" "bersetzt", "Teilweise \xFC" "bersetzt", "Vollst\xE4ndig \xFC" "bersetzt", "Gesamt"}};
constexpr LogTexts kEnglish{"Word count", "Segments", "Characters\tWords\tCharacters with tags\tWords with tags",
                            {"Not translated", "Partially translated", "Completely translated", "Total"}};
constexpr LogTexts kFrench{"Comptage des mots", "Segments", "Caract\xE8res\tMots\tCaract\xE8res avec balises\tMots avec balises",
                           {"Non traduit", "Partiellement traduit", "Enti\xE8rement traduit", "Total"}};

}  // namespace

int ct_WordCount::WriteLog(const char* name, int /*flags*/) {
  using namespace dusmora;
  // A missing or empty name answers 0 without showing an error.
  if (name == nullptr || *name == '\0') return 0;
  const int base = GetSettings().i_UiBase;
  // Any interface language other than German and French gets the English texts.
  const LogTexts& t = base == kUiGerman ? kGerman : base == kUiFrench ? kFrench : kEnglish;
  std::string out = std::string(t.title) + "\r\n" + t.segments + "\t" + std::to_string(u_Segments) + "\r\n\r\n\t" +
                    t.columns + "\r\n";
  // Rows in the order the dialog shows them: not, partially, completely, total.
  const int firsts[4] = {kCharsNotTags, kCharsPartialTags, kCharsCompleteTags, kCharsTotalTags};
  for (int r = 0; r < 4; ++r) {
    const int withTags = firsts[r];
    // The totals break the distance of 6: they lie at 12 and 13 with tags and at 14 and 15
    // without, so the last row needs its own index.
    const int without = r == 3 ? static_cast<int>(kCharsTotal) : withTags + 6;
    out += std::string(t.rows[r]) + "\t" + std::to_string(au_Counts[without]) + "\t" +
           std::to_string(au_Counts[without + 1]) + "\t" + std::to_string(au_Counts[withTags]) + "\t" +
           std::to_string(au_Counts[withTags + 1]) + "\r\n";
  }
  if (!WriteFileSafely(name, out)) {
    GetErrorBox().FileError(4, name, 0);
    return 0;
  }
  return 1;
}
