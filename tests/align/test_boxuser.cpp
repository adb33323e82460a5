// The run's questions as the program shows them: boxes owned by the target
// window, the position shown first, the hourglass during the step.
#include "align/boxuser.h"

#include <string>
#include <vector>

#include "align/alignment.h"
#include "align/listaccess.h"
#include "align_run_support.h"
#include "platform/win/user.h"

namespace {

class AlignBoxes : public aligntest::AlignTest {
 protected:
  HWND Owner() {
    WNDCLASS wc;
    // The procedure captures the fixture, so the window may receive messages only while the
    // fixture lives. It notes how many boxes had appeared by the time the position message came.
    wc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == ct_AlignBoxUser::kShowPosition) shown.push_back(user.Boxes().size());
      return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "AlignOwner";
    RegisterClass(&wc);
    HWND h = CreateWindow("AlignOwner", "Target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
    // Messages left over from creating the window are handled here, before the test starts.
    win::RunPending();
    return h;
  }
  std::vector<size_t> shown{};  // boxes already seen when the position was shown
};

TEST_F(AlignBoxes, ASkipIsShownThenAskedAndCancelKeepsTheText) {
  Settings(aligntest::RunIni("Move=1\n"));
  std::vector<std::string> tgt = aligntest::LakeTarget();
  // Without the fifth target segment, the source has one segment too many right after the marked
  // fourth pair, which leads to the deletion question.
  tgt.erase(tgt.begin() + 4);
  ct_SegmentListAccess source(aligntest::LakeSource(), "ENG"), target(tgt, "DEU");
  source.MarkBlock(4, 4);
  target.MarkBlock(4, 4);
  HWND owner = Owner();
  const HCURSOR before = GetCursor();
  ct_AlignBoxUser boxes(owner);
  ct_Alignment run(source, target, boxes, dir);
  // The answer must be queued before Step, because the box opens and closes inside that call.
  user.AnswerNextBox(IDCANCEL);
  run.Step();
  ASSERT_EQ(user.Boxes().size(), 1u);
  const win::BoxShown box = user.Boxes()[0];
  EXPECT_EQ(box.owner, owner);
  EXPECT_EQ(box.text, "Delete segments?");
  EXPECT_EQ(box.caption, "Alignment");
  EXPECT_EQ(box.flags & MB_OKCANCEL, MB_OKCANCEL);
  // A single 0 means the position was shown once, before the box.
  EXPECT_EQ(shown, std::vector<size_t>{0});
  EXPECT_TRUE(source.Edits().empty());
  EXPECT_EQ(GetCursor(), before);
}

}  // namespace
