// The alignment's access to an engine text: its edits are ordinary edits of
// the text, markers renumbered, each taken back by one undo.
#include "align/txtaccess.h"

#include <string>
#include <vector>

#include "align/alignment.h"
#include "align_run_support.h"
#include "engine/txtedit_helpers.h"

namespace {

using edittest::Bytes;
using edittest::EditText;
using Strings = std::vector<std::string>;

// "One.«1»Two.«2»..." from the segment texts.
std::string Marked(const Strings& texts) {
  // Markers are numbered from 1 and follow their segment, so the text ends with a marker and no
  // segment stands open behind it.
  std::string bytes;
  for (size_t i = 0; i < texts.size(); ++i) bytes += texts[i] + "\xAB" + std::to_string(i + 1) + "\xBB";
  return bytes;
}

Strings Segments(const ct_TxtEdit& text) {
  // SegTexts also returns the closing segment. Dropping it lets the result be compared with a
  // plain list, but needs a text that has at least that one.
  Strings out = txttest::SegTexts(text);
  out.pop_back();  // the final line feed
  return out;
}

TEST(TxtEditAccess, EditsRenumberTheMarkersAndOneUndoTakesEachBack) {
  struct Case {
    const char* name;
    void (*edit)(ct_TxtEditAccess&);
    Strings after;
  };
  // Split puts an empty segment, a bare marker, in front of segment 2 and shifts the rest up. A
  // moved segment lands behind the one that had the second number before the move: (1, 3) puts A
  // behind C, and (4, 1) puts D behind A, not in front of it.
  const Case cases[] = {
      {"join", [](ct_TxtEditAccess& a) { a.JoinSegmentAt(2); },
       {"A.\xAB" "1\xBB", "B.C.\xAB" "2\xBB", "D.\xAB" "3\xBB"}},
      {"split", [](ct_TxtEditAccess& a) { a.SplitSegmentAt(2); },
       {"A.\xAB" "1\xBB", "\xAB" "2\xBB", "B.\xAB" "3\xBB", "C.\xAB" "4\xBB", "D.\xAB" "5\xBB"}},
      {"delete", [](ct_TxtEditAccess& a) { a.DeleteSegment(2); },
       {"A.\xAB" "1\xBB", "C.\xAB" "2\xBB", "D.\xAB" "3\xBB"}},
      {"move forward", [](ct_TxtEditAccess& a) { a.MoveSegment(1, 3); },
       {"B.\xAB" "1\xBB", "C.\xAB" "2\xBB", "A.\xAB" "3\xBB", "D.\xAB" "4\xBB"}},
      {"move back", [](ct_TxtEditAccess& a) { a.MoveSegment(4, 1); },
       {"A.\xAB" "1\xBB", "D.\xAB" "2\xBB", "B.\xAB" "3\xBB", "C.\xAB" "4\xBB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own text, so the single undo below can take back nothing but that case's
    // edit, renumbering included.
    EditText text(Marked({"A.", "B.", "C.", "D."}));
    const std::string before = Bytes(text);
    ct_TxtEditAccess access(text, "ENG");
    c.edit(access);
    EXPECT_EQ(Segments(text), c.after);
    edittest::ExpectConsistent(text, c.name);
    ct_TextPos out{};
    EXPECT_NE(text.Undo(out), engine::kReplayNothing);
    EXPECT_EQ(Bytes(text), before);
  }
}

TEST(TxtEditAccess, ReadsOfferTheSegmentsButTheLast) {
  EditText text(Marked({"<b>Bold</b> text.", "Plain."}));
  ct_TxtEditAccess access(text, "ENG");
  // The count includes the closing segment, yet reading number 3 gives null, just as number 0
  // does. A loop over the segments has to stop one short of the count.
  EXPECT_EQ(access.SegmentCount(), 3);
  EXPECT_STREQ(access.SegmentRecord(1), "<b>Bold</b> text.\xAB" "1\xBB");
  EXPECT_STREQ(access.SegmentText(2), "Plain.");
  EXPECT_EQ(access.SegmentRecord(3), nullptr);
  EXPECT_EQ(access.SegmentText(0), nullptr);
  access.DeleteSegment(3);  // not the run's to delete
  EXPECT_EQ(access.SegmentCount(), 3);
  // A read-only text loses a segment all the same, and stays editable.
  text.u_ReadOnly = 1;
  access.DeleteSegment(1);
  EXPECT_EQ(access.SegmentCount(), 2);
  // The deletion clears the flag and does not put it back.
  EXPECT_EQ(text.u_ReadOnly, 0);
}

class TxtEditRun : public aligntest::AlignTest {};

TEST_F(TxtEditRun, ARunJoinsInTheTextAndUndoRestoresItByteForByte) {
  Settings(aligntest::RunIni());
  Strings tgt = aligntest::LakeTarget();
  tgt[3] = "Die Boote fahren um 9:30 ab.";
  // The extra sentence becomes the fifth segment, so the target is one longer than before and the
  // run has to join it to the fourth.
  tgt.insert(tgt.begin() + 4, "Um 14:00 faehrt ein zweites Boot.");
  EditText source(Marked(aligntest::LakeSource())), target(Marked(tgt));
  const std::string targetBefore = Bytes(target);
  ct_TxtEditAccess src(source, "ENG"), dst(target, "DEU");
  aligntest::ScriptUser user;
  ct_Alignment run(src, dst, user, dir);
  // Step does the work and reports the end with a negative value, so the loop needs no body.
  while (run.Step() >= 0) {
  }
  EXPECT_EQ(user.events, Strings{"Join segments?"});
  EXPECT_EQ(target.GetSegCount(), source.GetSegCount());
  // The texts are joined without a blank between them, and the first one's marker is gone.
  EXPECT_EQ(txttest::SegText(target, 4), "Die Boote fahren um 9:30 ab.Um 14:00 faehrt ein zweites Boot.\xAB" "4\xBB");
  edittest::ExpectConsistent(target, "after the run");
  ct_TextPos out{};
  // A single undo is enough because the join was the run's one edit of the target.
  EXPECT_EQ(target.Undo(out), engine::kReplayStructure);
  EXPECT_EQ(Bytes(target), targetBefore);
}

}  // namespace
