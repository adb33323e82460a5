// Clipboard text through the outside library's object, and the frame's place
// in the viewer chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dusmora/clipboard.h"
#include "platform/win/gdi_clipboard.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

using Text = ct_Clipboard::Text;

// Three windows share one window class, and each has the ct_ClipChain with the same index. The
// window procedure only notes the message and hands it to that chain object, so the order in seen
// is the order of delivery.
class Clip : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    gdi::ResetClipboard();
    WNDCLASS wc;
    wc.lpszClassName = "ClipViewer";
    // The procedure captures the fixture, so the windows must not be used after it is gone.
    wc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DRAWCLIPBOARD) {
        // The name is noted before the call, because DrawClipboard passes the message on to the
        // next viewer, whose entry has to come second.
        seen.push_back(Name(h) + ":draw");
        ChainOf(h).DrawClipboard(w, l);
        return 0;
      }
      if (m == WM_CHANGECBCHAIN) {
        seen.push_back(Name(h) + ":change");
        ChainOf(h).ChangeChain(w, l);
        return 0;
      }
      return DefWindowProc(h, m, w, l);
    };
    RegisterClass(&wc);
    for (int i = 0; i < 3; ++i)
      windows[i] = CreateWindow("ClipViewer", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    // Leave runs for all three, including chains that did not join or have already left, and it
    // runs while the windows still exist.
    for (ct_ClipChain& c : chains) c.Leave();
    gdi::ResetClipboard();
    win::ResetForTest();
  }
  int Index(HWND h) const {
    for (int i = 0; i < 3; ++i)
      if (windows[i] == h) return i;
    // A window is known only after CreateWindow has returned. Name and ChainOf need one of the
    // three windows, as -1 is no valid index.
    return -1;
  }
  std::string Name(HWND h) const { return std::string(1, static_cast<char>('A' + Index(h))); }
  ct_ClipChain& ChainOf(HWND h) { return chains[Index(h)]; }

  HWND windows[3] = {};
  ct_ClipChain chains[3];
  std::vector<std::string> seen{};
};

TEST_F(Clip, EveryByteFrom0x01To0xFFComesBackExactly) {
  std::string bytes;
  // Zero is left out because it ends a text; the other values make 255 bytes.
  for (int b = 1; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
  Text text;
  text.Assign(bytes.c_str(), static_cast<unsigned>(bytes.size()));
  ct_Clipboard& clip = GetClipboard();
  EXPECT_FALSE(clip.HasText());
  EXPECT_EQ(clip.GetText(windows[0]), nullptr);
  ASSERT_NE(clip.PutText(&text, windows[0]), 0);
  EXPECT_TRUE(clip.HasText());
  Text* got = clip.GetText(windows[1]);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->GetLen(), 255u);
  EXPECT_EQ(std::string(got->GetStr(), got->GetLen()), bytes);
  // Reading through another window leaves the ownership with the window that put the text.
  EXPECT_EQ(GetClipboardOwner(), windows[0]);
}

TEST_F(Clip, PutReplacesTheTextAndAnEmptyTextEmptiesTheClipboard) {
  ct_Clipboard& clip = GetClipboard();
  Text first, second, empty;
  // The literal is split after \x1E, since the digits 12 would otherwise be read as part of the
  // escape.
  first.Assign("\x1E" "12\x1F segment");
  second.Assign("kurz");
  ASSERT_NE(clip.PutText(&first, windows[0]), 0);
  ASSERT_NE(clip.PutText(&second, windows[0]), 0);
  EXPECT_STREQ(clip.GetText(windows[0])->GetStr(), "kurz");
  // Putting an empty text succeeds and leaves no text behind, whereas a null pointer is refused
  // with 0.
  ASSERT_NE(clip.PutText(&empty, windows[0]), 0);
  EXPECT_FALSE(clip.HasText());
  EXPECT_EQ(clip.PutText(nullptr, windows[0]), 0);
}

TEST_F(Clip, TheClipboardHeldOpenElsewhereRefusesBothWays) {
  ct_Clipboard& clip = GetClipboard();
  Text text;
  text.Assign("x");
  // While this window holds the clipboard open, nobody else can open it, so both directions must
  // report failure and work again after the close.
  ASSERT_TRUE(OpenClipboard(windows[2]));
  EXPECT_EQ(clip.PutText(&text, windows[0]), 0);
  EXPECT_EQ(clip.GetText(windows[0]), nullptr);
  CloseClipboard();
  EXPECT_NE(clip.PutText(&text, windows[0]), 0);
}

TEST_F(Clip, ChangesReachEveryViewerAndLeavingMendsTheChain) {
  chains[0].Join(windows[0]);
  chains[1].Join(windows[1]);
  chains[2].Join(windows[2]);  // chain: C -> B -> A
  // Drops whatever the joining itself has recorded.
  seen.clear();
  Text text;
  text.Assign("neu");
  ASSERT_NE(GetClipboard().PutText(&text, windows[0]), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"C:draw", "B:draw", "A:draw"}));

  seen.clear();
  chains[1].Leave();  // B goes from the middle: C learns that A follows it
  // The notice goes to the first viewer, C. B was its direct successor, so C takes over the new
  // one and does not pass the notice on to A.
  EXPECT_EQ(seen, (std::vector<std::string>{"C:change"}));
  EXPECT_EQ(chains[2].GetNext(), windows[0]);
  seen.clear();
  GetClipboard().PutText(&text, windows[0]);
  EXPECT_EQ(seen, (std::vector<std::string>{"C:draw", "A:draw"}));

  chains[2].Leave();  // the first viewer goes: A is first
  EXPECT_EQ(GetClipboardViewer(), windows[0]);
  seen.clear();
  GetClipboard().PutText(&text, windows[0]);
  EXPECT_EQ(seen, (std::vector<std::string>{"A:draw"}));
}

}  // namespace
