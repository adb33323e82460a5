// A walk of edits over a text loaded from outside: "flags text NUL steps".
// flags bit 0 makes both languages of the text double-byte (code page
// 932). Three words place held positions; then each step takes an operation and its positions
// from the input: inserting and deleting characters, deleting one
// character, changing case, inserting, removing and checking segment
// markers, replacing a segment's text, undo and redo.
//
// Checks: after every step the text holds exactly the bytes of a shadow
// copy that each operation changes as it is meant to; undo and redo walk
// between the states the steps left; the segments, states and attributes
// are those a fresh parse of the same bytes gives; every held position is a
// position of the text.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kelbrin/charstr.h"
#include "text_support.h"
#include "engine/txtedit_shadow.h"

namespace {

struct Walk {
  Walk(ct_TxtFile& t, fuzz::Input& input, int16_t script) : text(t), in(input), i_Script(script) {
    opener = text.u_CtrlMode ? engine::kCtrlMarkerOpen : engine::kMarkerOpen;
    closer = text.u_CtrlMode ? engine::kCtrlMarkerClose : engine::kMarkerClose;
    shadow = fuzz::Bytes(text);
    states.push_back(shadow);
    for (int i = 0; i < 3; ++i) marks.push_back(SetTextMark(text.o_Marks, 0, PosOf(Pick(shadow.size()))));
  }
  ~Walk() {
    for (uint16_t m : marks) text.o_Marks.Delete(m);
  }

  size_t Pick(size_t n) { return n == 0 ? 0 : in.Word() % n; }

  ct_TextPos PosOf(size_t off) const { return edit_shadow::PosOf(text, off); }
  size_t OffOf(uint16_t seg) const { return edit_shadow::OffOf(text, seg); }
  size_t PairStart(size_t off) const { return edit_shadow::PairStart(text, shadow, off); }
  bool Lead(char c) const { return i_Script > 0 && IsDBCSLeadByte(c, i_Script); }

  std::string Chars() {
    static const char kAlphabet[] = "abcXYZ <>.,19\x82\xA0\xE4";
    std::string out;
    for (size_t n = 1 + Pick(4); n > 0; --n) {
      const uint8_t b = in.Byte();
      if (b & 0x80) out += engine::kAltLanguage;
      out += kAlphabet[(b & 0x7F) % (sizeof kAlphabet - 1)];
    }
    return out;
  }

  // The case change of the stretch [first, end) of one segment, as the
  // editor walks it: a lead byte takes its trail byte along unchanged.
  void ChangeCase(std::string& t, size_t first, size_t end, bool upper) const {
    const auto convert = [upper](char c, int script) { return upper ? ToDBCSUpper(c, script) : ToDBCSLower(c, script); };
    for (size_t col = first; col < end; ++col) {
      if (t[col] == engine::kAltLanguage && col + 1 < end) ++col;
      const bool pair = Lead(t[col]) && col + 1 < end;
      t[col] = convert(t[col], i_Script);
      if (pair) ++col;
    }
  }

  void Step() {
    text.u_ProtectedMask = in.Byte() % 8 == 0 ? 0 : engine::kAttrMarker | engine::kAttrTag;
    const size_t total = shadow.size();
    const uint16_t segs = text.GetSegCount();
    const uint16_t groups = text.o_Undo.GetCurrentGroup();
    std::string expected = shadow;
    std::string alternative;  // a second result the operation may give
    int16_t done = 0;
    op = in.Byte() % 12;
    switch (op) {
      case 0:
      case 1: {
        const size_t off = Pick(total);
        const std::string chars = Chars();
        expected.insert(PairStart(off), chars);
        done = text.Insert(PosOf(off), chars.data(), static_cast<uint16_t>(chars.size()), 1, 0);
        break;
      }
      case 2: {
        const size_t a = Pick(total);
        const size_t b = std::min(total - 1, a + Pick(10));
        const size_t from = PairStart(a), to = PairStart(b);
        if (to > from) expected.erase(from, to - from);
        done = text.Delete(PosOf(a), PosOf(b), 0);
        break;
      }
      case 3: {
        const size_t off = Pick(total);
        const size_t from = PairStart(off);
        const ct_TextPos p = PosOf(off);
        const size_t rowEnd = OffOf(p.u_Seg) + text.o_Rows[p.u_Seg].GetLen();
        // A lead byte takes its trail byte along; the text's final LF is
        // never a trail byte, and a line feed in the text may or may not be
        // taken as one.
        size_t count = off - from + 1;
        const bool pair = Lead(shadow[off]) && off + 1 < rowEnd && off + 1 < total - 1;
        if (pair && shadow[off + 1] == '\n') {
          alternative = expected;
          alternative.erase(from, count + 1);
        } else if (pair) {
          ++count;
        }
        expected.erase(from, count);
        done = text.DeleteChar(p);
        break;
      }
      case 4: {
        const size_t a = Pick(total);
        const size_t b = std::min(total - 1, a + Pick(10));
        const bool upper = in.Byte() & 1;
        done = upper ? text.ToUpper(PosOf(a), PosOf(b)) : text.ToLower(PosOf(a), PosOf(b));
        for (uint16_t s = PosOf(a).u_Seg; s <= PosOf(b).u_Seg; ++s) {
          const size_t start = OffOf(s), end = start + text.o_Rows[s].GetLen();
          ChangeCase(expected, std::max(start, a), std::min(end, b), upper);
        }
        break;
      }
      case 5:
      case 6: {
        static const char* const kStates[] = {"", "*", "~", "!", "+"};
        const size_t off = Pick(total);
        const char* state = kStates[in.Byte() % 5];
        const ct_TextPos p = PosOf(off);
        done = text.InsertSegMark(p, 0, state);
        edit_shadow::InsertMarker(expected, off, p.u_Seg, state, opener, closer);
        break;
      }
      case 7: {
        if (segs < 2) return;
        const auto s = static_cast<uint16_t>(1 + Pick(segs - 1));
        done = text.RemoveSegMark(s, 0);
        edit_shadow::RemoveMarker(expected, s, opener, closer);
        break;
      }
      case 8: {
        if (segs < 2) return;
        const auto s = static_cast<uint16_t>(1 + Pick(segs - 1));
        const char runOpen = text.u_CtrlMode ? engine::kCtrlRunOpen : engine::kRunOpen;
        const char runClose = text.u_CtrlMode ? engine::kCtrlRunClose : engine::kRunClose;
        // The row as it stands before the command.
        edit_shadow::MarkState(expected, s, text.o_Rows[s], runOpen, runClose, opener, closer);
        done = text.SetSegStateMark(s);
        break;
      }
      case 9: {
        if (segs < 2) return;
        const auto s = static_cast<uint16_t>(1 + Pick(segs - 1));
        std::string with = Chars();
        if (in.Byte() % 5 == 0) with.clear();
        if (with.find_first_of("<>") != std::string::npos) return;  // a tag would be refused
        done = text.ReplaceSegText(s, with.c_str());
        edit_shadow::ReplaceText(expected, s, with, opener, closer);
        break;
      }
      default:
        UndoOrRedo();
        return;
    }
    text.EndEditStep();
    if (done && text.o_Undo.GetCurrentGroup() != groups) {
      const std::string now = fuzz::Bytes(text);
      if (now != expected && (alternative.empty() || now != alternative))
        std::fprintf(stderr, "fuzz: operation %d of step %d left other bytes\n", op, steps);
      FUZZ_CHECK(now == expected || (!alternative.empty() && now == alternative));
      shadow = now;
      states.resize(current + 1);
      states.push_back(shadow);
      ++current;
    }
    FUZZ_CHECK(fuzz::Bytes(text) == shadow);
    Check();
  }

  void UndoOrRedo() {
    op = 11;
    ct_TextPos out{};
    bool replayed = false;
    if (in.Byte() & 1) {
      const int16_t r = text.Undo(out);
      FUZZ_CHECK((r != 0) == (current > 0));
      replayed = r != 0;
      if (r) --current;
    } else {
      const int16_t r = text.Redo(out);
      FUZZ_CHECK((r != 0) == (current + 1 < states.size()));
      replayed = r != 0;
      if (r) ++current;
    }
    text.EndEditStep();
    shadow = states[current];
    FUZZ_CHECK(fuzz::Bytes(text) == shadow);
    if (replayed) FUZZ_CHECK(text.IsValidPos(out));
    Check();
  }

  // The rows are those a fresh parse of the same bytes gives, row by row,
  // and every held position lies in the text.
  void Check() {
    ++steps;
    auto fresh = fuzz::OpenText(fuzz::ScratchDir() + "/unsaved", true, engine::MarkerKind::kPair, i_Script, i_Script);
    fresh->u_CtrlMode = text.u_CtrlMode;
    fresh->po_MarkerExpr = text.po_MarkerExpr;
    fresh->SetTagRegExprs(text.o_TagExprs);
    const uint16_t last = text.GetSegCount();
    for (uint16_t s = 1; s <= last; ++s) {
      const ct_Row& row = text.o_Rows[s];
      std::string seg(row.GetText(), row.GetLen());
      if (s == last) seg.pop_back();
      if (!seg.empty())
        fresh->InsertRow(static_cast<uint16_t>(fresh->GetSegCount() - 1), seg.data(), static_cast<uint16_t>(seg.size()));
    }
    FUZZ_CHECK(fuzz::Rows(*fresh) == fuzz::Rows(text));
    for (auto h = text.o_Marks.First(); h != 0; h = text.o_Marks.Next(h)) FUZZ_CHECK(text.IsValidPos(text.o_Marks[h]));
  }

  ct_TxtFile& text;
  fuzz::Input& in;
  int16_t i_Script = 0;
  char opener = engine::kMarkerOpen;
  char closer = engine::kMarkerClose;
  std::string shadow{};
  std::vector<std::string> states{};
  size_t current = 0;
  std::vector<uint16_t> marks{};
  int op = 0;     // the operation of the step being checked
  int steps = 0;  // steps checked so far
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  const int16_t script = flags & 1 ? 1 : 0;
  const std::string bytes = in.Until('\0');
  fuzz::ClearScratch();
  const std::string path = fuzz::ScratchDir() + "/TEXT.DEU";
  fuzz::WriteFile(path, bytes);
  dusmora::RecordingFileErrors errors;
  auto text = fuzz::OpenText(path, true, engine::MarkerKind::kPair, script, script);
  text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  text->Load();
  if (!errors.shown.empty()) return 0;
  Walk walk(*text, in, script);
  for (int steps = 0; !in.Empty() && steps < 400; ++steps) walk.Step();
  // Back to the loaded text and forward again to the last state.
  ct_TextPos out{};
  for (size_t k = walk.current; k > 0; --k) {
    FUZZ_CHECK(text->Undo(out) != 0);
    FUZZ_CHECK(fuzz::Bytes(*text) == walk.states[k - 1]);
  }
  FUZZ_CHECK(text->Undo(out) == 0);
  for (size_t k = 1; k < walk.states.size(); ++k) {
    FUZZ_CHECK(text->Redo(out) != 0);
    FUZZ_CHECK(fuzz::Bytes(*text) == walk.states[k]);
  }
  text->EndEditStep();
  walk.Check();
  return 0;
}
