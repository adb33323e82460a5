// Random commands against a shadow copy of the text's bytes, with undo and
// redo walking back and forth between the states each command left.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/txtedit.h"
#include "kelbrin/charstr.h"
#include "txtedit_helpers.h"
#include "txtedit_shadow.h"

using edittest::Bytes;
using edittest::EditText;
using edittest::ExpectConsistent;

namespace {

const std::string kStart =
    "Heat the <b>oven</b>.\xAB" "1\xBB"
    " Mix \x1C" "f\x1Cl\x1Co\x1Cu\x1Cr well.\xAB" "2+\xBB\n"
    "Add \x9Bsome salt\x8B then.\xAB" "3~\xBB\n"
    "Bake it.\xAB" "4*\xBB\n"
    "Let it cool.\xAB" "5!\xBB\n"
    "Serve.\xAB" "6\xBB" "\n";

// Between steps shadow, Bytes(text) and states[current] hold the same bytes. A command is first
// worked out on a copy of shadow, and the copy is adopted only when the text reports a change and
// a new undo group, so a refused command must leave the text as it was.
struct Model {
  explicit Model(unsigned seed) : rng(seed) {
    text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    txttest::Fill(text, kStart);
    shadow = Bytes(text);
    // states[0] is the filled text, which no undo can go behind.
    states.push_back(shadow);
    for (int i = 0; i < 4; ++i) marks.push_back(SetTextMark(text.o_Marks, 0, PosOf(Pick(shadow.size()))));
  }
  ~Model() {
    // Runs before the members are destroyed, so text is still there to give up its marks.
    for (uint16_t m : marks) text.o_Marks.Delete(m);
  }

  // Bounds are inclusive, giving 0 to n - 1. n must not be 0: n - 1 would wrap to the largest
  // size_t.
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

  ct_TextPos PosOf(std::size_t off) const { return edit_shadow::PosOf(text, off); }
  // Reads shadow along with text, so it holds only while the two agree, that is before the command
  // runs.
  std::size_t PairStart(std::size_t off) const { return edit_shadow::PairStart(text, shadow, off); }

  std::string RandomChars() {
    static const char kAlphabet[] = "abcXYZ <>.,19";
    std::string out;
    const std::size_t n = 1 + Pick(4);
    for (std::size_t i = 0; i < n; ++i) {
      if (Chance(10)) out += engine::kAltLanguage;
      // The - 1 leaves out the terminating zero of the array.
      out += kAlphabet[Pick(sizeof kAlphabet - 1)];
    }
    return out;
  }

  // A case that returns early has run no command, so it is neither compared nor counted as a step.
  void Step() {
    text.u_ProtectedMask = Chance(15) ? 0 : engine::kAttrMarker | engine::kAttrTag;
    const std::size_t total = shadow.size();
    const uint16_t segs = text.GetSegCount();
    // Taken before the command, to tell afterwards whether it left something to undo.
    const uint16_t groups = text.o_Undo.GetCurrentGroup();
    std::string expected = shadow;
    int16_t done = 0;
    // Of twelve equal draws, 0 to 9 edit and the remaining two, 10 and 11, undo or redo.
    switch (Pick(12)) {
      case 0:
      case 1: {
        const std::size_t off = Pick(total);
        const std::string chars = RandomChars();
        // The shadow moves the offset back to the start of a pair, while the text gets the raw
        // position and has to do the same itself.
        expected.insert(PairStart(off), chars);
        done = text.Insert(PosOf(off), chars.data(), static_cast<uint16_t>(chars.size()), 1, 0);
        break;
      }
      case 2: {
        const std::size_t a = Pick(total);
        // The end is exclusive and capped at the last byte, which a range therefore never takes:
        // with total 50, a = 45 and a draw of 9, b is 49 and bytes 45 to 48 go.
        const std::size_t b = std::min(total - 1, a + Pick(10));
        const std::size_t from = PairStart(a), to = PairStart(b);
        if (to > from) expected.erase(from, to - from);
        done = text.Delete(PosOf(a), PosOf(b), 0);
        break;
      }
      case 3: {
        const std::size_t off = Pick(total);
        const std::size_t from = PairStart(off);
        // On the second byte of a pair both go: off 7 with from 6 erases two bytes, off 7 with
        // from 7 erases one.
        expected.erase(from, off - from + 1);
        done = text.DeleteChar(PosOf(off));
        break;
      }
      case 4: {
        const std::size_t a = Pick(total);
        const std::size_t b = std::min(total - 1, a + Pick(10));
        const bool upper = Chance(50);
        done = upper ? text.ToUpper(PosOf(a), PosOf(b)) : text.ToLower(PosOf(a), PosOf(b));
        for (std::size_t i = a; i < b; ++i) expected[i] = upper ? ToDBCSUpper(expected[i], 0) : ToDBCSLower(expected[i], 0);
        break;
      }
      case 5:
      case 6: {
        static const char* const kStates[] = {"", "*", "~", "!", "+"};
        const std::size_t off = Pick(total);
        const char* state = kStates[Pick(5)];
        const ct_TextPos p = PosOf(off);
        done = text.InsertSegMark(p, 0, state);
        edit_shadow::InsertMarker(expected, off, p.u_Seg, state, engine::kMarkerOpen, engine::kMarkerClose);
        break;
      }
      case 7: {
        if (segs < 2) return;
        // Draws 1 to segs - 1, so with 5 segments number 5 is never chosen. The check above keeps
        // Pick from getting 0.
        const auto s = static_cast<uint16_t>(1 + Pick(segs - 1));
        done = text.RemoveSegMark(s, 0);
        edit_shadow::RemoveMarker(expected, s, engine::kMarkerOpen, engine::kMarkerClose);
        break;
      }
      case 8: {
        if (segs < 2) return;
        const auto s = static_cast<uint16_t>(1 + Pick(segs - 1));
        // The row as it stands before the command.
        edit_shadow::MarkState(expected, s, text.o_Rows[s], engine::kRunOpen, engine::kRunClose, engine::kMarkerOpen,
                               engine::kMarkerClose);
        done = text.SetSegStateMark(s);
        break;
      }
      case 9: {
        if (segs < 2) return;
        const auto s = static_cast<uint16_t>(1 + Pick(segs - 1));
        const std::string with = Chance(20) ? "" : RandomChars();
        if (with.find_first_of("<>") != std::string::npos) return;  // keeps tags out of the refusal count
        done = text.ReplaceSegText(s, with.c_str());
        edit_shadow::ReplaceText(expected, s, with, engine::kMarkerOpen, engine::kMarkerClose);
        break;
      }
      default:
        UndoOrRedo();
        return;
    }
    text.EndEditStep();
    if (done && text.o_Undo.GetCurrentGroup() != groups) {
      shadow = expected;
      // A new command drops the states that could still be redone: with six states and current 3,
      // four stay, the new one becomes states[4] and current 4.
      states.resize(current + 1);
      states.push_back(shadow);
      ++current;
    }
    ASSERT_EQ(Bytes(text), shadow) << "step " << steps;
    Check();
  }

  void UndoOrRedo() {
    ct_TextPos out{};
    bool replayed = false;
    if (Chance(50)) {
      const int16_t r = text.Undo(out);
      // Undo must succeed exactly when an earlier state exists, and redo below exactly when a
      // later one does.
      ASSERT_EQ(r != 0, current > 0);
      replayed = r != 0;
      if (r) --current;
    } else {
      const int16_t r = text.Redo(out);
      ASSERT_EQ(r != 0, current + 1 < states.size());
      replayed = r != 0;
      if (r) ++current;
    }
    text.EndEditStep();
    shadow = states[current];
    ASSERT_EQ(Bytes(text), shadow) << "step " << steps;
    // out is looked at only after a replay, since a refused call has no position to report.
    if (replayed && !text.IsValidPos(out)) ADD_FAILURE() << "replay ended outside the text, step " << steps;
    Check();
  }

  void Check() {
    // Counted after the byte comparison, so a failure there names a number one lower than the
    // consistency check of the same step.
    ++steps;
    ExpectConsistent(text, "step " + std::to_string(steps));
  }

  EditText text;
  std::mt19937 rng;
  std::string shadow;
  std::vector<std::string> states;  // the bytes after each command still in the history
  std::size_t current = 0;          // the state the text is in
  std::vector<uint16_t> marks;
  int steps = 0;
};

TEST(TxtEditModel, RandomEditsUndoAndRedo) {
  // Fixed seeds make a failing run repeatable with the same standard library.
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Model model(seed);
    // A failed ASSERT leaves only the function it stands in, so the loop has to ask before each
    // step.
    for (int i = 0; i < 600 && !testing::Test::HasFatalFailure(); ++i) model.Step();
    if (testing::Test::HasFatalFailure()) return;
    ct_TextPos out{};
    // Starts at current, not at the newest state, because the random walk may have ended in the
    // middle of the history.
    for (std::size_t k = model.current; k > 0; --k) {
      ASSERT_NE(model.text.Undo(out), 0);
      ASSERT_EQ(Bytes(model.text), model.states[k - 1]) << "undo to state " << k - 1;
    }
    EXPECT_EQ(model.text.Undo(out), 0);
    // The filled text holds one line feed more than kStart.
    EXPECT_EQ(Bytes(model.text), kStart + "\n");
    EXPECT_EQ(model.text.u_Modified, 0);
    EXPECT_EQ(model.text.u_ModifiedSinceAutosave, 0);
    // Goes to the newest state, past the point where the random walk stopped, so redo steps still
    // pending then are replayed too.
    for (std::size_t k = 1; k < model.states.size(); ++k) {
      ASSERT_NE(model.text.Redo(out), 0);
      ASSERT_EQ(Bytes(model.text), model.states[k]) << "redo to state " << k;
    }
    EXPECT_EQ(model.text.Redo(out), 0);
    EXPECT_EQ(Bytes(model.text), model.states.back());
    model.text.EndEditStep();
    ExpectConsistent(model.text, "redone");
  }
}

}  // namespace
