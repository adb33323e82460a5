// Window sets: the five arrangements selected and applied to the windows
// of one set, the caption switch, and the text services that hand text to
// other windows through ExchangeText.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/dusmora/settings.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

// The style bits that the caption switch takes away and gives back as one group. Tests mask with
// it both to see these bits go and to see that every other bit stays.
constexpr DWORD kTitleStyle = 0x4B0000;

class WindowSets : public WinTextTest {
 protected:
  // Five arrangements that differ in every respect an arrangement holds.
  static void FiveArrangements() {
    // This is a reference to the settings the windows themselves read, so the writes below take
    // effect at the next arrangement command or settings message.
    ct_Settings& s = GetSettings();
    for (int a = 0; a < 5; ++a)
      for (int k = 0; k < 6; ++k) {
        // The first index is the arrangement counted from 0, the second the window kind. Bit 0x20
        // of the third byte is the title switch, so 0x21 and 0x20 show the title and 0x17 does
        // not.
        s.ab_Arrange[a][k][0] = 2;
        s.ab_Arrange[a][k][1] = 1;
        s.ab_Arrange[a][k][2] = 0x21;
        // A grid of three columns and two rows, in the order style, x, y, width, height. Kind 4,
        // for instance, gets column 1 and row 1, which puts it at 250, 220.
        s.a_Places[a][k] = {0, static_cast<int16_t>((k % 3) * 250), static_cast<int16_t>((k / 3) * 220), 250, 220};
      }
    // 2: source and target side by side, the rest minimized.
    for (int k = 0; k < 6; ++k) s.a_Places[1][k] = {WS_MINIMIZE, 0, 0, 200, 100};
    // These two must follow the loop, which has just minimized all six kinds.
    s.a_Places[1][wintext::kSrc] = {0, 0, 0, 390, 400};
    s.a_Places[1][wintext::kDst] = {0, 390, 0, 390, 400};
    // 3: the target maximized.
    s.a_Places[2][wintext::kDst] = {WS_MAXIMIZE, 10, 10, 300, 200};
    // 4: stacked, tags by their first character, limits hidden, no line break.
    s.a_Places[3][wintext::kSrc] = {0, 0, 0, 780, 200};
    s.a_Places[3][wintext::kDst] = {0, 0, 200, 780, 200};
    for (int k = 0; k < 6; ++k) {
      s.ab_Arrange[3][k][0] = 130;
      s.ab_Arrange[3][k][1] = 254;
      s.ab_Arrange[3][k][2] = 0x20;
    }
    // 5: no titles; segment per line, colours by state, active segment marked.
    for (int k = 0; k < 6; ++k) s.ab_Arrange[4][k][2] = 0x17;
  }
  ct_WinSet* Source() const { return WindowOfKind(wintext::kSrc); }
  ct_WinSet* Target() const { return WindowOfKind(wintext::kDst); }
  // ExchangeText() is one shared string that the next service overwrites. Returning a copy lets a
  // test keep one answer while it asks for another.
  static std::string Exchanged() { return ExchangeText(); }
};

TEST_F(WindowSets, AnArrangementChosenInAPairIsAppliedToItsFiveWindowsOnly) {
  FiveArrangements();
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ct_WinSet* target = Target();
  ct_WinSet* single = OpenText("ALONE.TXT", "one\r\n");
  ASSERT_NE(single, nullptr);
  ASSERT_NE(target, nullptr);
  // The command offset and the stored number both count from 0, so the arrangement shown as "3" is
  // CM_ARRANGEMENT + 2 and is kept as 2.
  Send(target, WM_COMMAND, CM_ARRANGEMENT + 2, 0);  // "3"
  Pump();
  EXPECT_EQ(GetSettings().b_Arrangement, 2);
  for (int16_t kind : {wintext::kSrc, wintext::kDst, wintext::kDic, wintext::kRem, wintext::kVesk})
    EXPECT_EQ(WindowOfKind(kind)->b_Arrangement, 2) << kind;
  EXPECT_TRUE(IsZoomed(target->HWindow));
  EXPECT_EQ(single->b_Arrangement, 0);  // another set keeps its own
  EXPECT_EQ(GetFocus(), target->HWindow);
}

TEST_F(WindowSets, AnotherSetFollowsASettingsChangeWithoutBeingRestoredOrActivated) {
  FiveArrangements();
  ct_WinSet* single = OpenText("ALONE.TXT", "one\r\n");
  ASSERT_NE(single, nullptr);
  // Arrangement 3 is given a maximized place for the single text's kind, so that following the
  // settings and applying the stored style can be told apart.
  GetSettings().a_Places[2][wintext::kTxt] = {WS_MAXIMIZE, 0, 0, 300, 200};
  // Writing the number directly and then sending only the change message stands for a choice made
  // in another set. The window takes over the number but not the maximized style.
  GetSettings().b_Arrangement = 2;
  Send(single, UM_SETTINGSCHANGED);
  Pump();
  EXPECT_EQ(single->b_Arrangement, 2);
  EXPECT_FALSE(IsZoomed(single->HWindow));  // not maximized for another set's choice
  // Chosen in its own set, the stored style holds.
  Send(single, UM_SELECTARRANGEMENT, 0, '3');
  Pump();
  EXPECT_TRUE(IsZoomed(single->HWindow));
  // And a maximized window arriving with wParam 13 is not restored.
  GetSettings().b_Arrangement = 0;
  Send(single, UM_SETTINGSCHANGED);
  Pump();
  EXPECT_EQ(single->b_Arrangement, 0);
  EXPECT_TRUE(IsZoomed(single->HWindow));
}

TEST_F(WindowSets, ArrangementNumbersOutsideOneToFiveChangeNothing) {
  ct_WinSet* w = OpenText("ALONE.TXT", "one\r\n");
  ASSERT_NE(w, nullptr);
  GetSettings().b_Arrangement = 1;
  // The numbers lie just outside both accepted ranges: 0 and 6 around 1 to 5, and 47, 48 and 54
  // around the characters '1' to '5', which are 49 to 53.
  for (LPARAM n : {0, 6, 47, 48, 54, 0x10000}) {
    EXPECT_EQ(Send(w, UM_SELECTARRANGEMENT, 0, n), 0) << n;
    EXPECT_EQ(GetSettings().b_Arrangement, 1) << n;
  }
  // Both forms are accepted and stored counted from 0: the character '5' becomes 4, and the plain
  // number 1 becomes 0.
  EXPECT_EQ(Send(w, UM_SELECTARRANGEMENT, 0, '5'), 1);
  EXPECT_EQ(GetSettings().b_Arrangement, 4);
  EXPECT_EQ(Send(w, UM_SELECTARRANGEMENT, 0, 1), 1);
  EXPECT_EQ(GetSettings().b_Arrangement, 0);
}

TEST_F(WindowSets, WithoutTheTitleTheBorderStaysAndCaptionAndBoxesGo) {
  ct_WinSet* w = OpenText("ALONE.TXT", "one\r\n");
  ASSERT_NE(w, nullptr);
  const DWORD before = static_cast<DWORD>(GetWindowLong(w->HWindow, GWL_STYLE));
  // All the bits have to be set beforehand, otherwise finding them gone later would prove nothing.
  ASSERT_EQ(before & kTitleStyle, kTitleStyle);
  GetSettings().u_Modified = 0;
  Send(w, WM_COMMAND, CM_SHOWWINDOWTITLE, 0);
  const DWORD after = static_cast<DWORD>(GetWindowLong(w->HWindow, GWL_STYLE));
  EXPECT_EQ(after & kTitleStyle, 0u);
  EXPECT_EQ(after | kTitleStyle, before);  // only these bits went
  EXPECT_EQ(w->u_WindowTitle, 0);
  // The switch is also written into the current arrangement's entry for this window kind, which
  // marks the settings as modified.
  EXPECT_EQ(GetSettings().ab_Arrange[GetSettings().b_Arrangement][wintext::kTxt][2] & 0x20, 0);
  EXPECT_EQ(GetSettings().u_Modified, 1);
  Send(w, WM_COMMAND, CM_SHOWWINDOWTITLE, 0);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w->HWindow, GWL_STYLE)), before);
}

TEST_F(WindowSets, TheTextAtAPositionWithAndWithoutItsClosingMarker) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ct_WinSet* source = Source();
  ASSERT_NE(source, nullptr);
  // The services take the segment in the low word and the part of the view in the high word. The
  // first part is asked of the view rather than assumed.
  const auto part = static_cast<WORD>(source->o_View.First());
  EXPECT_EQ(Send(source, UM_GETTEXTATPOS, 0, MAKELONG(2, part)), 1);
  const std::string whole = Exchanged();
  // The literal is split because a hex escape would otherwise take in the digit 2. The search runs
  // from the back since the closing marker ends the text.
  const std::size_t marker = whole.rfind("\xAB" "2");
  ASSERT_NE(marker, std::string::npos) << testing::PrintToString(whole);
  EXPECT_EQ(whole.back(), '\xBB');
  EXPECT_EQ(Send(source, UM_GETTEXTATPOS, 1, MAKELONG(2, part)), 1);
  const std::string bare = Exchanged();
  EXPECT_EQ(bare, whole.substr(0, marker));
  // The visible characters under the text's filters, with the font index.
  EXPECT_EQ(Send(source, UM_GETTEXTRANGE, 0, MAKELONG(2, part)), source->CursorText()->i_MainFont);
  // Only the last ten characters are compared, as the filters may change the text before them.
  // Segment 2 must hold at least ten, because the subtraction is unsigned.
  EXPECT_NE(Exchanged().find(bare.substr(bare.size() - 10)), std::string::npos) << Exchanged();
}

TEST_F(WindowSets, AServiceAskedForAPlaceThatDoesNotExistAnswersAnEmptyText) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ct_WinSet* source = Source();
  ASSERT_NE(source, nullptr);
  const auto part = static_cast<WORD>(source->o_View.First());
  // Segments count from 1, so the count itself is the last valid number and count + 1 the first
  // one past it.
  const auto count = static_cast<WORD>(source->CursorText()->GetSegCount());
  struct Case {
    const char* what;
    WORD segment, part;
  };
  const Case cases[] = {
      {"segment 0", 0, part},
      {"past the last segment", static_cast<WORD>(count + 1), part},
      {"segment 65535", 0xFFFF, part},
      {"part 0", 1, 0},
      {"a part the view does not hold", 1, static_cast<WORD>(part + 7)},
  };
  for (const Case& c : cases) {
    // The leftover text shows that a failing service empties the string itself instead of leaving
    // the previous answer standing.
    ExchangeText() = "left over";
    EXPECT_EQ(Send(source, UM_GETTEXTATPOS, 0, MAKELONG(c.segment, c.part)), 0) << c.what;
    EXPECT_EQ(Exchanged(), "") << c.what;
    ExchangeText() = "left over";
    Send(source, UM_GETTEXTRANGE, 0, MAKELONG(c.segment, c.part));
    EXPECT_EQ(Exchanged(), "") << c.what;
  }
  // The last segment exists and answers.
  EXPECT_EQ(Send(source, UM_GETTEXTATPOS, 0, MAKELONG(count, part)), 1);
}

TEST_F(WindowSets, APublishedWindowIsHandedOutOnlyWhileItLives) {
  ct_WinSet* w = OpenText("ALONE.TXT", "one\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ct_WinSet::TakePublishedWindow(), nullptr);
  Send(w, UM_PUBLISHWINDOW);
  EXPECT_EQ(ct_WinSet::PublishedWindow(), w);
  // Closing the document must also withdraw the published pointer, or a later taker would receive
  // a window that no longer exists.
  SendMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
  Pump();
  EXPECT_EQ(ct_WinSet::PublishedWindow(), nullptr);
  EXPECT_EQ(ct_WinSet::TakePublishedWindow(), nullptr);
}

TEST_F(WindowSets, ShortDictionaryEntriesLiveInTheDictionaryKindsEntry) {
  ct_WinSet* w = OpenText("ALONE.TXT", "one\r\n");
  ASSERT_NE(w, nullptr);
  ct_Settings& s = GetSettings();
  s.u_Modified = 0;
  const uint8_t before = s.ab_Arrange[s.b_Arrangement][wintext::kDic][2];
  Send(w, WM_COMMAND, CM_SHORTDICTENTRIES, 0);
  // The command goes to a plain text window, yet the bit that flips is in the dictionary kind's
  // entry of the current arrangement.
  EXPECT_EQ(s.ab_Arrange[s.b_Arrangement][wintext::kDic][2], before ^ 8);
  EXPECT_EQ(s.u_Modified, 1);
}

TEST_F(WindowSets, RecountSegmentsNumbersTheMarkersFromOne) {
  ct_WinSet* w = OpenPair(SamplePair());
  ASSERT_NE(w, nullptr);
  ct_WinSet* source = Source();
  ct_TxtRows* text = source->CursorText();
  // The marker of segment 2 claims another number.
  ct_Row& row = text->GetRow(2);
  std::string bytes(row.GetText(), row.GetLen());
  const std::size_t at = bytes.find("\xAB" "2");
  ASSERT_NE(at, std::string::npos);
  // The digit is overwritten in the row's own buffer, past the edit functions; bytes is only a
  // copy to search in. One digit replaces another, so the row keeps its length.
  row.GetText()[at + 1] = '7';
  Send(source, WM_COMMAND, CM_RECOUNTSEGMENTS, 0);
  EXPECT_EQ(text->GetRow(2).GetText()[at + 1], '2');
}

TEST_F(WindowSets, TheCloseBoxOfOneWindowClosesItsWholeSet) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ct_WinSet* single = OpenText("ALONE.TXT", "one\r\n");
  ASSERT_NE(single, nullptr);
  ct_WinSet* source = Source();
  ASSERT_NE(source, nullptr);
  // The handles are collected before closing, because IsWindow can still be asked about a handle
  // once the window is gone.
  std::vector<HWND> pairWindows;
  for (int16_t kind : {wintext::kSrc, wintext::kDst, wintext::kDic, wintext::kRem, wintext::kVesk})
    pairWindows.push_back(WindowOfKind(kind)->HWindow);
  const HWND alone = single->HWindow;
  SendMessage(source->HWindow, WM_CLOSE, 0, 0);
  Pump();
  for (HWND w : pairWindows) EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(IsWindow(alone));  // another set stays
}

TEST_F(WindowSets, AWindowOfADocumentThatIsClosingClosesAlone) {
  ct_WinSet* single = OpenText("ALONE.TXT", "one\r\n");
  ASSERT_NE(single, nullptr);
  const HWND hwnd = single->HWindow;
  // With the document already marked as closing, WM_CLOSE ends just this window. There is no Pump
  // afterwards, so it must be gone by the time SendMessage returns.
  single->po_Document->u_Closing = 1;
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

// The kept pictures of the five arrangements of the sample pair.
TEST_F(WindowSets, TheFiveArrangementsOfTheSamplePair) {
  FiveArrangements();
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  // Opening moved the windows, and their moves went into the placements
  // (25 pixels above where they stand while the tool bar shows): the
  // arrangements are set again, so the pictures show them as written.
  FiveArrangements();
  ct_WinSet* target = Target();
  ASSERT_NE(target, nullptr);
  for (int n = 1; n <= 5; ++n) {
    // Each picture starts with the focus on the target, whatever the previous arrangement did to
    // it.
    SetFocus(target->HWindow);
    Send(target, WM_COMMAND, CM_ARRANGEMENT + n - 1, 0);
    // Pending messages are handled first, so that the picture is compared after the windows have
    // been moved and painted.
    Pump();
    EXPECT_TRUE(goldentest::MatchesGolden(screen->Screen(),
                                          goldentest::GoldenPath(__FILE__, "arrangement" + std::to_string(n) + ".png"),
                                          {0, 0}))
        << "arrangement " << n;
  }
}

}  // namespace
