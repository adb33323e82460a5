// Text from the stream: the shown characters up to a position, the next
// word of a segment, and the search for a string where a run starts.
#include <string>

#include "engine/segmarker.h"
#include "engine/txtstrm.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/scripts.h"

using namespace engine;

namespace {

constexpr uint8_t kAlt = static_cast<uint8_t>(kAltLanguage);

}  // namespace

void ct_TxtStrm::PushFiltersAs(uint8_t markerFilter, uint8_t tagFilter) {
  if (i_FilterNesting++ != 0) return;
  u_SavedMarkerFilter = u_MarkerFilter;
  u_SavedTagFilter = u_TagFilter;
  u_MarkerFilter = markerFilter;
  u_TagFilter = tagFilter;
}

void ct_TxtStrm::AppendChar(std::string& out) {
  const ct_TextPos at = Pos();
  const uint8_t ch = ByteAt(at);
  out += static_cast<char>(ch);
  const int16_t script = ScriptAt(at);
  if (script > 0 && IsDBCSLeadByte(static_cast<char>(ch), script)) {
    const ct_TextPos trail = ct_TxtBase::Advance(at, 1);
    if (trail != at) out += static_cast<char>(ByteAt(trail));
  } else if ((script == -1 || script == -10) && ch != '\n') {
    // Back onto the base character afterwards: the caller's step passes
    // the marks.
    const StreamKeeper keep(*this);
    Advance(1);
    while (!u_EndFlag && IsMarkOf(script, ByteAt(Pos()))) {
      out += static_cast<char>(ByteAt(Pos()));
      Advance(1);
    }
  }
}

int16_t ct_TxtStrm::GetText(ct_TextPos end, Text& out, int16_t lendFilters, int16_t keepPrefix) {
  const StreamKeeper keep(*this);
  const ct_TextPos saved = Pos();
  if (lendFilters) PushFilters();
  if (Pos() > end) {
    Pos() = end;
    end = saved;
  }
  Normalize(0);
  u_EndFlag = 0;
  AlignToCharStart();
  // Collected apart and appended once: the string grows by exact sizes.
  std::string collected;
  const std::size_t room = out.GetLen() < kStreamTextCap ? kStreamTextCap - out.GetLen() : 0;
  bool complete = true;
  while (Pos() < end) {
    if (collected.size() >= room) {
      complete = false;
      break;
    }
    const bool pair = ByteAt(Pos()) == kAlt;
    if (pair) {
      Advance(1);
      if (!(Pos() < end)) break;
      if (keepPrefix) collected += static_cast<char>(kAlt);
    }
    AppendChar(collected);
    Next(0);
    if (u_EndFlag) break;  // the text's final character was the last one
  }
  // A character's trail byte or marks may go beyond the cap, never beyond
  // what a string holds.
  const std::size_t fits = Text::kMaxSize - 1 - out.GetLen();
  if (collected.size() > fits) {
    collected.resize(fits);
    complete = false;
  }
  if (!collected.empty()) out.Append(collected.data(), static_cast<unsigned>(collected.size()));
  if (lendFilters) PopFilters();
  return complete ? 1 : 0;
}

int16_t ct_TxtStrm::GetWord(ct_TextPos& start, Text& word, int16_t& dot) {
  word.Assign("");
  dot = 0;
  PushFiltersAs(kAttrMarker, kAttrTag);  // every character shown
  start = Pos();
  const uint16_t s = start.u_Seg;
  while (CharClass() != kClassWord) {
    Next(1);
    if (u_EndFlag || Pos().u_Seg != s) {
      PopFilters();
      return 0;
    }
  }
  start = Pos();
  int16_t c = kClassWord;
  do {
    if (c == kClassWord || c == kClassOther) word.Append(static_cast<char>(ByteAt(Pos())));
    Next(1);
    c = CharClass();
  } while (c != kClassBlank && c != kClassMarkupOpen && Pos().u_Seg == s && !u_EndFlag);
  PopFilters();
  // Markers and tag-pattern characters hidden: trailing punctuation and a
  // full stop are judged by the characters a reader sees.
  PushFiltersAs(0xFE, 0xFD);
  Normalize(1);
  PrevChar();
  while (CharClass() == kClassOther && word.GetLen() > 1 && start < Pos()) {
    word.Delete(word.GetLen() - 1, 1);
    PrevChar();
  }
  Next(1);
  if (ByteAt(Pos()) == '.') {
    word.Append('.');
    Next(1);
    dot = 1;
  }
  PrevChar();
  PopFilters();
  Next(1);
  return 1;
}

bool ct_TxtStrm::Fits(uint8_t b, int16_t script, bool byLanguage, int16_t matchCase) const {
  const bool alternate = IsAltChar(Pos());
  if (byLanguage ? (b >= 0x80) != alternate : alternate) return false;
  const char ch = static_cast<char>(ByteAt(Pos()));
  if (matchCase) return ch == static_cast<char>(b);
  return ToDBCSUpper(ch, script) == ToDBCSUpper(static_cast<char>(b), script);
}

int16_t ct_TxtStrm::Search(const Text& pattern, ct_TextPos& found, int16_t matchCase, int16_t alternate) {
  const int16_t script = alternate ? i_AltScript : i_MainScript;
  const bool byLanguage = alternate != 0 && i_MainScript != i_AltScript;
  const unsigned length = pattern.GetLen();
  if (length == 0) return 0;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pattern.GetStr());
  const ct_TextPos start = Pos();
  found = start;
  for (;;) {
    // A candidate: the first byte fits where a run starts, in the start's
    // segment.
    for (;;) {
      if (Pos().u_Seg != start.u_Seg) {
        SetPos(start, 1);
        return 0;
      }
      if (Fits(bytes[0], script, byLanguage, matchCase) && IsWordEnd()) break;
      Next(1);
      if (u_EndFlag) {
        SetPos(start, 1);
        return 0;
      }
    }
    const ct_TextPos m = Pos();
    bool match = true;
    for (unsigned i = 1; match && i < length;) {
      const int16_t own = ScriptAt(Pos());
      if (own > 0 && IsDBCSLeadByte(static_cast<char>(ByteAt(Pos())), own)) {
        const ct_TextPos trail{Pos().u_Seg, static_cast<int16_t>(Pos().i_Col + 1)};
        match = ByteAt(trail) == bytes[i];
        if (!match || ++i == length) break;
      }
      Next(1);
      // Nothing lies beyond the text's final character.
      match = !u_EndFlag && Fits(bytes[i], script, byLanguage, matchCase);
      ++i;
    }
    if (match) {
      found = m;
      return 1;
    }
    SetPos(m, 1);
    Next(1);
    if (u_EndFlag) return 0;
  }
}
