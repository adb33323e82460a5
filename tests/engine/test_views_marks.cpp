// No position leaks a mark: random sequences of cursor moves, selections,
// copies, edits and part changes, checked after every step against the
// holders of marks and a shadow model of the characters.
#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/cursor.h"
#include "engine/selection.h"
#include "view_test_helpers.h"

namespace {

// Every character of a text gets an identity; edits change the shadow
// exactly as they change the rows.
struct Shadow {
  explicit Shadow(const ct_TxtRows& text) {
    segs.resize(text.GetSegCount() + 1);
    for (uint16_t s = 1; s <= text.GetSegCount(); ++s)
      for (uint16_t c = 0; c < text.GetRow(s).GetLen(); ++c) segs[s].push_back(next++);
  }
  int At(ct_TextPos p) const { return segs.at(p.u_Seg).at(static_cast<size_t>(p.i_Col)); }

  std::vector<std::vector<int>> segs;
  int next = 1;
};

// A copied position and the character it stood on when it was made.
struct Copy {
  Copy(const ct_ViewTP& from, int id) : tp(from), i_Id(id) {}
  ct_ViewTP tp;
  int i_Id = 0;
};

class MarkModel {
 public:
  explicit MarkModel(unsigned seed) : rng(seed) {}

  void Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      const int op = Pick(0, 99);
      SCOPED_TRACE(testing::Message() << "step " << i << " op " << op);
      if (op < 35)
        Move();
      else if (op < 50)
        Select();
      else if (op < 60) {
        copies.emplace_back(cur, ShadowOf(cur.GetText()).At(cur.GetTextPos()));
        ++copiesMade;
      }
      else if (op < 65 && !copies.empty())
        copies.erase(std::next(copies.begin(), Pick(0, static_cast<int>(copies.size()) - 1)));
      else if (op < 80)
        InsertChars();
      else if (op < 95)
        DeleteChars();
      else
        CycleSecondPart();
      Check();
      if (testing::Test::HasFailure()) return;
    }
    // The sequence did edit around held positions.
    EXPECT_GT(edits, steps / 10);
    EXPECT_GT(copiesMade, steps / 20);
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  Shadow& ShadowOf(const ct_TxtRows* text) { return text == a.get() ? sa : sb; }
  uint16_t Held(const ct_ViewTP& p, const ct_TxtRows* text) const {
    return p.u_Mark != 0 && p.po_View == &view && p.GetText() == text;
  }

  void Move() {
    const auto n = static_cast<uint16_t>(Pick(1, 4));
    switch (Pick(0, 12)) {
      case 0: cur.CharsRight(n); break;
      case 1: cur.CharsLeft(n); break;
      case 2: cur.ViewLinesDown(n); break;
      case 3: cur.ViewLinesUp(n); break;
      case 4: cur.WordsRight(n); break;
      case 5: cur.WordsLeft(n); break;
      case 6: cur.WordEndsRight(n); break;
      case 7: cur.NextSeg(); break;
      case 8: cur.PrevVisibleSeg(); break;
      case 9: cur.SkipBlanks(static_cast<uint16_t>(Pick(0, 1))); break;
      case 10: cur.GoLine(static_cast<uint32_t>(Pick(1, 40)), static_cast<int16_t>(Pick(0, 30))); break;
      case 11: {  // a scratch cursor moved on, then taken over
        ct_Cursor scratch(cur);
        scratch.ViewLinesDown(n);
        cur = scratch;
        break;
      }
      default: Pick(0, 1) ? cur.GoViewEnd() : cur.GoViewStart(); break;
    }
  }

  void Select() {
    switch (Pick(0, 6)) {
      case 0: sel.Start(cur); break;
      case 6: (void)sel.Contains(cur.u_Part, cur.GetTextPos()); break;
      case 1: sel.Set(cur); break;
      case 2: sel.Extend(cur); break;
      case 3: sel.ExtendKeep(cur); break;
      case 4:
        if (sel.u_State == engine::kSelRange) sel.Swap();
        break;
      default: sel.Clear(); break;
    }
  }

  // A random segment of either text that is still in the view.
  ct_TxtRows* RandomText() { return (pb != 0 && Pick(0, 1)) ? b.get() : a.get(); }

  void InsertChars() {
    ct_TxtRows* text = RandomText();
    const auto s = static_cast<uint16_t>(Pick(1, text->GetSegCount()));
    const auto c = static_cast<int16_t>(Pick(0, text->GetRow(s).GetLen() - 1));
    const std::string chars(static_cast<size_t>(Pick(1, 3)), static_cast<char>('a' + Pick(0, 25)));
    if (text->Insert(ct_TextPos{s, c}, chars.c_str(), static_cast<uint16_t>(chars.size()), 1, 0) == 1) {
      Shadow& sh = ShadowOf(text);
      for (size_t i = 0; i < chars.size(); ++i) sh.segs[s].insert(sh.segs[s].begin() + c, sh.next++);
      ++edits;
    }
    EndEdit(*text);
  }

  // Within one segment, never its line feed: the segments stay as they are.
  void DeleteChars() {
    ct_TxtRows* text = RandomText();
    const auto s = static_cast<uint16_t>(Pick(1, text->GetSegCount()));
    const int last = text->GetRow(s).GetLen() - 1;
    if (last < 1) return;
    const int from = Pick(0, last - 1);
    const int to = Pick(from + 1, last);
    const ct_TextPos p{s, static_cast<int16_t>(from)};
    const ct_TextPos q{s, static_cast<int16_t>(to)};
    if (text->Delete(p, q, 0) == 1) {
      Shadow& sh = ShadowOf(text);
      // Copies on deleted characters are dropped: their holders let them go.
      std::erase_if(copies, [&](const Copy& cp) {
        if (cp.tp.GetText() != text) return false;
        for (int k = from; k < to; ++k)
          if (sh.segs[s][static_cast<size_t>(k)] == cp.i_Id) return true;
        return false;
      });
      sh.segs[s].erase(sh.segs[s].begin() + from, sh.segs[s].begin() + to);
      ++edits;
    }
    EndEdit(*text);
  }

  void EndEdit(ct_TxtRows& text) {
    text.EndEditStep();
    cur.Normalize();  // the window does this after every edit
  }

  // The second text leaves the view and comes back: the owner clears a
  // selection that touches it, and its positions are given up.
  void CycleSecondPart() {
    if (pb == 0) {
      pb = view.Add(b.get());
      return;
    }
    if (sel.o_Anchor.u_Part == pb || sel.o_End.u_Part == pb) sel.Clear();
    std::erase_if(copies, [&](const Copy& cp) { return cp.tp.u_Part == pb; });
    const bool cursorThere = cur.u_Part == pb;
    view.Remove(b.get());
    pb = 0;
    EXPECT_EQ(viewtest::HeldMarks(*b), 0);
    if (cursorThere) cur.GoViewStart();
  }

  void Check() {
    for (const ct_TxtRows* text : {a.get(), b.get()}) {
      uint16_t holders = Held(cur, text) + Held(sel.o_Anchor, text) + Held(sel.o_End, text);
      for (const Copy& cp : copies) holders += Held(cp.tp, text);
      EXPECT_EQ(viewtest::HeldMarks(*text), holders) << (text == a.get() ? "first" : "second") << " text";
    }
    for (const Copy& cp : copies) {
      const ct_TextPos at = cp.tp.GetTextPos();
      EXPECT_EQ(ShadowOf(cp.tp.GetText()).At(at), cp.i_Id) << at.u_Seg << "," << at.i_Col;
    }
    EXPECT_NE(cur.u_Mark, 0);
  }

  std::mt19937 rng;
  std::unique_ptr<ct_TxtRows> a = viewtest::LineText(
      {"The device restarts", "within thirty seconds.", "", "Do not   switch it off."});
  std::unique_ptr<ct_TxtRows> b = viewtest::LineText({"Warning: hot surface!", "See chapter seven."});
  Shadow sa{*a};
  Shadow sb{*b};
  ct_Views view{a.get()};
  uint16_t pb = view.Add(b.get());
  ct_Cursor cur{view};
  ct_Selection sel{view};
  std::list<Copy> copies;  // a list: its elements never move
  int edits = 0;
  int copiesMade = 0;
};

TEST(ViewsMarks, RandomSequencesLeakNoMarkAndCopiesKeepTheirCharacters) {
  for (unsigned seed : {1u, 7u, 42u, 2027u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    MarkModel model(seed);
    model.Run(600);
  }
}

}  // namespace
