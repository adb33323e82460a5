// Generated sequences of the window's editing commands, replayed against a
// shadow model of the text's bytes: after every command the text must hold
// exactly the bytes the model predicts, and undo and redo must walk back and
// forth between the states the commands left. The model knows the protection
// rule from the bytes alone (a marker's bytes are never deleted, nothing goes
// in inside a marker) and, in the double-byte text, where each character
// begins.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../engine/txtedit_shadow.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/clipboard.h"
#include "winedit_helpers.h"

namespace {

using winedit::EditTest;
using winedit::Pos;

// The model: the bytes, the clipboard, and the states to undo back to.
struct Model {
  std::string bytes{};
  std::string clip{};
  std::vector<std::string> undo{};
  std::vector<std::string> redo{};
  bool pairText = true;  // markers «n» protected; else a double-byte line text
  bool overwrite = false;
  int script = 0;

  // [start, end) of every marker.
  std::vector<std::pair<size_t, size_t>> Markers() const {
    std::vector<std::pair<size_t, size_t>> out;
    if (!pairText) return out;
    for (const edit_shadow::ModelSeg& s : edit_shadow::Segments(bytes, '\xAB', '\xBB'))
      if (s.markStart != std::string::npos) out.push_back({s.markStart, s.end});
    return out;
  }
  bool MayInsertAt(size_t at) const {
    for (auto [a, b] : Markers())
      if (at > a && at < b) return false;
    return true;
  }
  // The text's final line feed never goes; a marker's bytes neither.
  bool MayDelete(size_t from, size_t to) const {
    if (to >= bytes.size()) return false;
    for (auto [a, b] : Markers())
      if (from < b && a < to) return false;
    return true;
  }
  // The bytes of the character that starts at at.
  size_t CharLen(size_t at) const {
    if (script > 0 && at + 1 < bytes.size() && IsDBCSLeadByte(bytes[at], script) && bytes[at + 1] != '\n') return 2;
    return 1;
  }
  // Where the character before at begins.
  size_t CharBefore(size_t at) const {
    size_t start = 0;
    for (size_t i = 0; i < at; i += CharLen(i)) start = i;
    return start;
  }
  // A command changed the bytes from before, or typed over a character
  // with itself: one undo step.
  void Changed(const std::string& before, bool edited) {
    if (before == bytes && !edited) return;
    undo.push_back(before);
    redo.clear();
  }
};

class EditModelTest : public EditTest {
 protected:
  static size_t Offset(const ct_TxtRows& text, ct_TextPos p) { return edit_shadow::OffOf(text, p.u_Seg) + p.i_Col; }
  static size_t CursorOffset(ct_WinText* w) { return Offset(*w->CursorText(), At(w)); }

  // One generated command: run on the window, predicted on the model.
  void Step(ct_WinText* w, Model& m, std::mt19937& rng) {
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::string before = m.bytes;
    bool edited = false;
    const ct_TxtRows& text = *w->CursorText();
    const int what = pick(100);
    if (what < 30) {
      static const UINT moves[] = {UM_CURSORLEFT,  UM_CURSORRIGHT, UM_CURSORUP,    UM_CURSORDOWN,     UM_WORDLEFT,
                                   UM_WORDRIGHT,   UM_WORDEND,     UM_LINESTART,   UM_LINEEND,        UM_SEGMENTSTART,
                                   UM_SEGMENTEND,  UM_TEXTSTART,   UM_TEXTEND,     UM_SEGMENTENDTEXT, UM_PAGEDOWN};
      const UINT move = moves[pick(static_cast<int>(std::size(moves)))];
      for (int n = pick(3) + 1; n > 0; --n) Command(w, move);
      trace += " move";
    } else if (what < 50) {
      const size_t at = CursorOffset(w);
      std::string typed(1, "abcdefgh ijklmn"[pick(15)]);
      // A double-byte character: lead and trail byte as two messages.
      if (m.script > 0 && pick(3) == 0) typed = {'\x82', static_cast<char>(0xA0 + 2 * pick(40))};
      Type(w, typed);
      if (m.MayInsertAt(at)) {
        m.bytes.insert(at, typed);
        edited = true;
        // Overwriting takes the character behind the typed one, if it may.
        const size_t next = at + typed.size();
        if (m.overwrite && m.MayDelete(next, next + m.CharLen(next))) m.bytes.erase(next, m.CharLen(next));
      }
      trace += m.overwrite ? " overtype" : " type";
    } else if (what < 53) {
      size_t at = CursorOffset(w);
      w->InsertTab();
      w->UpdateAfterCommand(0);
      // Overwriting deletes first and puts the tab where the character was.
      if (m.overwrite && m.MayDelete(at, at + m.CharLen(at))) m.bytes.erase(at, m.CharLen(at));
      if (m.MayInsertAt(at)) {
        m.bytes.insert(at, 1, '\t');
        edited = true;
      }
      trace += m.overwrite ? " overtab" : " tab";
    } else if (what < 55) {
      m.overwrite = !m.overwrite;
      w->SetOverwrite(m.overwrite ? 1 : 0);
      trace += " mode";
    } else if (what < 60) {
      const size_t at = CursorOffset(w);
      const LRESULT r = Command(w, UM_BACKSPACE);
      if (at > 0) {
        const size_t from = m.CharBefore(at);
        if (m.MayDelete(from, at)) m.bytes.erase(from, at - from);
      }
      EXPECT_EQ(r != 0, m.bytes != before);
      trace += " backspace";
    } else if (what < 70) {
      const size_t at = CursorOffset(w);
      const LRESULT r = Command(w, UM_DELETECHAR);
      const size_t len = m.CharLen(at);
      if (m.MayDelete(at, at + len)) m.bytes.erase(at, len);
      EXPECT_EQ(r != 0, m.bytes != before);
      trace += " delete";
    } else if (what < 80) {
      // Mark a block by keys and do something with it.
      Command(w, UM_STARTMARKING);
      for (int n = pick(8) + 1; n > 0; --n) Command(w, pick(4) == 0 ? UM_CURSORDOWN : UM_CURSORRIGHT);
      Command(w, UM_STOPMARKING);
      const size_t a = Offset(text, w->o_Block.o_Anchor.GetTextPos());
      const size_t b = Offset(text, w->o_Block.o_End.GetTextPos());
      const size_t from = std::min(a, b), to = std::max(a, b);
      const int action = pick(3);
      if (action == 0) {
        Command(w, UM_COPY);
        m.clip = m.bytes.substr(from, to - from);
        trace += " copy";
      } else if (action == 1) {
        Command(w, UM_CUT);
        m.clip = m.bytes.substr(from, to - from);
        if (m.MayDelete(from, to)) m.bytes.erase(from, to - from);
        trace += " cut";
      } else {
        Command(w, UM_DELETEBLOCK);
        if (m.MayDelete(from, to)) m.bytes.erase(from, to - from);
        trace += " delete-block";
      }
      if (w->o_Block.u_State == engine::kSelRange) Command(w, UM_CLEARBLOCK);
    } else if (what < 86) {
      // Clipboard texts with markers would make segments of their own.
      if (m.clip.find_first_of("\xAB\xBB") == std::string::npos) {
        size_t at = CursorOffset(w);
        Command(w, UM_PASTE);
        if (!m.clip.empty() && m.MayInsertAt(at)) m.bytes.insert(at, m.clip);
        trace += " paste";
      }
    } else if (what < 94) {
      if (Command(w, UM_UNDO) != 0) {
        ASSERT_FALSE(m.undo.empty()) << trace;
        m.redo.push_back(m.bytes);
        m.bytes = m.undo.back();
        m.undo.pop_back();
      } else {
        EXPECT_TRUE(m.undo.empty()) << trace;
      }
      trace += " undo";
      EXPECT_EQ(TextBytes(w), m.bytes) << trace;
      return;
    } else {
      if (Command(w, UM_REDO) != 0) {
        ASSERT_FALSE(m.redo.empty()) << trace;
        m.undo.push_back(m.bytes);
        m.bytes = m.redo.back();
        m.redo.pop_back();
      } else {
        EXPECT_TRUE(m.redo.empty()) << trace;
      }
      trace += " redo";
      EXPECT_EQ(TextBytes(w), m.bytes) << trace;
      return;
    }
    m.Changed(before, edited);
    ASSERT_EQ(TextBytes(w), m.bytes) << trace;
    ASSERT_NE(text.IsValidPos(At(w)), 0) << trace;
  }

  void Replay(ct_WinText* w, Model& m, unsigned seed, int steps) {
    std::mt19937 rng(seed);
    trace.clear();
    m.bytes = TextBytes(w);
    // Each sequence starts with a history of its own.
    w->CursorText()->o_Undo.Clear();
    const ct_Clipboard::Text empty;
    GetClipboard().PutText(&empty, w->HWindow);
    w->SetOverwrite(0);
    for (int i = 0; i < steps && !HasFatalFailure(); ++i) Step(w, m, rng);
  }

  std::string trace{};
};

TEST_F(EditModelTest, ATargetTextWithProtectedMarkersFollowsItsModel) {
  OpenOwnPair("eins\xAB" "1\xBB" "zwei drei\xAB" "2\xBB" "vier\xAB" "3\xBB",
              "one\xAB" "1\xBB" "two three\xAB" "2\xBB" "four\xAB" "3\xBB");
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    Model m;
    Replay(dst, m, seed, 250);
  }
}

TEST_F(EditModelTest, ADoubleByteTextFollowsItsModelByWholeCharacters) {
  ct_WinSet* w = OpenText("MODEL.JPN", "\x82\xA0\x82\xA2 ab\r\n\x82\xA4x\r\n");
  ASSERT_NE(w, nullptr);
  for (unsigned seed : {7u, 8u, 9u}) {
    SCOPED_TRACE(seed);
    Model m;
    m.pairText = false;
    m.script = w->CursorText()->i_MainScript;
    ASSERT_EQ(m.script, 1);
    Replay(w, m, seed, 250);
  }
}

}  // namespace
