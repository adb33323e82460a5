// The character stream of a text: one current position, shared by everyone
// who walks the text's characters, that steps over what a reader sees as one
// character (a 0x1C prefix with its character, a double-byte character, a
// base character with its combining marks) and passes over characters the
// display filters hide and over hidden segments. On the steps: character
// classes, words, attribute runs, text collection, search and the edits at
// the stream.
//
// The position is a registered mark of the text, so every edit moves it like
// any other held position. A text has one stream: every user places it with
// SetPos before stepping it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/txtfile.h"

namespace engine {

// Character classes of the stream's character.
enum : int16_t {
  kClassWord = 0,     // letter or digit of its script
  kClassBlank = 1,    // tab, LF, space
  kClassOther = 2,    // anything else
  kClassMarkup = 3,   // marker or tag-pattern character
  kClassMarkupOpen = 4,  // first character of a marker or match that is a bar, a quote, "<SP" or "<Tab"
  kClassLead = 5,     // lead byte of a double-byte script
};

// GetText stops collecting at this many characters.
inline constexpr unsigned kStreamTextCap = 0xFFF0;

}  // namespace engine

class ct_TxtStrm : public ct_TxtFile {
 public:
  // The text of ct_TxtFile; the stream stands at (1, 0).
  ct_TxtStrm(const char* name, int16_t segmented);
  // The list of marks frees the stream's entry with the text.
  ~ct_TxtStrm() override;

  // The base layers' operations of the same names stay reachable.
  using ct_TxtBase::Advance;
  using ct_TxtEdit::DeleteChar;

  // ---- navigation ----
  // Places the stream on pos (normalised onto a character) and clears the
  // end flag; returns where it stood before.
  ct_TextPos SetPos(const ct_TextPos& pos, int16_t prefix);
  // The stream's position, as the text's marks hold it.
  ct_TextPos GetPos() const { return o_Marks[u_StreamMark]; }
  // 1 when the stream already stands on a shown character (with prefix set,
  // not on a 0x1C); otherwise steps to the next one and returns 0.
  int16_t Normalize(int16_t prefix);
  // From an alternate character back onto its 0x1C: 1; otherwise 0.
  int16_t AlignToCharStart();
  // To the next shown character; 1 when it lies in another segment.
  int16_t Next(int16_t prefix);
  // n bytes on within the segment, else to the start of the next shown
  // segment (then 1).
  int16_t Advance(int16_t n);
  // One shown byte back, across segments.
  void Prev();
  // One character back: pairs, double-byte characters and clusters whole.
  void PrevChar();
  void SkipBlanks();
  // One of the engine::kClass* values for the character at the stream.
  int16_t CharClass() const;
  void WordLeft(int16_t ignoreGaps);
  void WordEndRight(int16_t ignoreGaps);
  // 1 when blanks were crossed or the text ended.
  int16_t WordRight(int16_t ignoreGaps);
  // 1 when a run of another class starts at the stream.
  int16_t IsWordEnd();
  // 1 when a word ends right before the stream.
  int16_t IsWordStart();
  // Forward within the segment to a character with one of the bits.
  int16_t FindAttr(uint8_t mask);
  // Forward over characters with one of the bits; anyRun stops on the
  // first character of a following run.
  int16_t SkipTag(uint8_t mask, int16_t anyRun);
  // Back to the first character of the run under the stream.
  int16_t ToTagStart(uint8_t mask);
  // Forward over one run of the bits: stops at the first character without
  // them, or at the first character (0x80) of the next run of the same bits,
  // so adjacent runs stay apart (SkipTag passes them, or stops at a run of
  // any kind). 0 when the segment ended on the way.
  int16_t SkipOneRun(uint8_t mask);
  // Opens a filter level with these filters whatever the filters were (the
  // nesting of PushFilters: only the first level sets them); PopFilters
  // closes it.
  void RaiseFilters(uint8_t markerFilter, uint8_t tagFilter) { PushFiltersAs(markerFilter, tagFilter); }

  // ---- text, search and edits at the stream ----
  // Appends the shown characters between the stream and end to out; the
  // stream stays where it is. 1 when the whole range was collected, 0 when
  // the collection stopped at engine::kStreamTextCap characters.
  int16_t GetText(ct_TextPos end, Text& out, int16_t lendFilters, int16_t keepPrefix);
  // The next word of the stream's segment, its start and whether a full
  // stop follows it; 0 when the segment has none.
  int16_t GetWord(ct_TextPos& start, Text& word, int16_t& dot);
  // 1 when pattern occurs where a run starts in the stream's segment.
  int16_t Search(const Text& pattern, ct_TextPos& found, int16_t matchCase, int16_t alternate);
  int16_t TypeChar(char ch);
  // The character at the stream, a whole cluster in the mark scripts.
  int16_t DeleteChar();
  int16_t UpperChar();
  int16_t LowerChar();
  int16_t ToggleCase();
  // Range operations: from the smaller of the stream and p to the larger,
  // the larger excluded.
  int16_t IsRangeFree(const ct_TextPos& p);
  // 1 done, 0 refused.
  int16_t DeleteRange(const ct_TextPos& p);
  int16_t UpperRange(const ct_TextPos& p);
  int16_t LowerRange(const ct_TextPos& p);
  void FillAttrRange(const ct_TextPos& p, uint8_t value, int16_t first);
  // p must be a valid position.
  void SetAttrRange(const ct_TextPos& p, uint8_t mask, int16_t first);
  void ClearAttrRange(const ct_TextPos& p, uint8_t mask);

  uint16_t u_StreamMark = 0;  // handle of the stream's entry in o_Marks
  uint16_t u_EndFlag = 0;     // 1 after a forward step met the text's end

 protected:
  // Saves the stream's position and end flag and puts both back.
  class StreamKeeper {
   public:
    explicit StreamKeeper(ct_TxtStrm& text)
        : r_Text(text), tp_Saved(text.GetPos()), u_SavedEnd(text.u_EndFlag) {}
    ~StreamKeeper() {
      if (!b_Released) Restore();
    }
    StreamKeeper(const StreamKeeper&) = delete;
    StreamKeeper& operator=(const StreamKeeper&) = delete;
    void Restore() {
      r_Text.Pos() = tp_Saved;
      r_Text.u_EndFlag = u_SavedEnd;
    }
    // The operation leaves the stream where it ends.
    void Release() { b_Released = true; }

   private:
    ct_TxtStrm& r_Text;
    ct_TextPos tp_Saved{};
    uint16_t u_SavedEnd = 0;
    bool b_Released = false;
  };
  // A combining mark of one of the two scripts whose clusters carry marks.
  static bool IsMarkOf(int16_t script, uint8_t ch);

 private:
  ct_TextPos& Pos() { return o_Marks[u_StreamMark]; }
  const ct_TextPos& Pos() const { return o_Marks[u_StreamMark]; }

  // The byte and attribute at p; 0 outside the rows.
  uint8_t ByteAt(ct_TextPos p) const;
  uint8_t AttrAt(ct_TextPos p) const;
  // The character at p follows a 0x1C of its segment.
  bool IsAltChar(ct_TextPos p) const;
  int16_t ScriptOf(bool alternate) const { return alternate ? i_AltScript : i_MainScript; }
  int16_t ScriptAt(ct_TextPos p) const { return ScriptOf(IsAltChar(p)); }
  // The column of the character's first byte (its 0x1C for a pair).
  int16_t FirstCol(ct_TextPos p) const { return IsAltChar(p) ? static_cast<int16_t>(p.i_Col - 1) : p.i_Col; }
  // Script kinds that PrevChar cannot step back over byte by byte.
  bool HasMultiByteChars() const;
  // The stream is on a valid, shown character of a shown segment.
  bool OnShownChar() const;
  // From an invalid position or a hidden segment to column 0 of the next
  // shown segment; false (the stream at the text's end) when there is none.
  bool ToNextShownSeg();
  // Onto the text's final character, with the end flag.
  void ToTextEnd();
  // Opens a filter level with these filters, as PushFilters does, but
  // whatever the filters were; PopFilters closes it.
  void PushFiltersAs(uint8_t markerFilter, uint8_t tagFilter);
  // Search: pattern byte b against the character at the stream.
  bool Fits(uint8_t b, int16_t script, bool byLanguage, int16_t matchCase) const;
  // GetText: appends the character at the stream with its trail byte or its
  // marks.
  void AppendChar(std::string& out);
};
