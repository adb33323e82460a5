// The alignment as the target window drives it: started by its command,
// one step per "next", its questions in message boxes a scripted user
// answers, the probability in the status bar, the end announced; the
// unattended form; and undo of what a run changed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "align/dicts.h"
#include "align/table.h"
#include "app/commands.h"
#include "app/messages.h"
#include "platform/dusmora/statusblock.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "transwin_fixture.h"
#include "windows/winsync.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

std::string Marked(const Strings& texts) {
  std::string bytes;
  for (size_t i = 0; i < texts.size(); ++i) bytes += texts[i] + "\xAB" + std::to_string(i + 1) + "\xBB";
  return bytes;
}
std::string Row(int n, const std::string& text) { return text + "\xAB" + std::to_string(n) + "\xBB"; }

const Strings kGerman = {"Der See ist 12 km lang.", "Die Boote fahren um 9:30 und 14:00 ab.",
                         "Karten kosten 8 Euro.", "Kinder unter 6 fahren gratis."};
// The second German sentence is two here.
const Strings kEnglish = {"The lake is 12 km long.", "Boats leave at 9:30.", "A second one leaves at 14:00.",
                          "Tickets cost 8 euros.", "Children under 6 travel free."};

class AlignDriver : public transwintest::PairTest {
 protected:
  void SetUp() override {
    PairTest::SetUp();
    GetAlignTable().Reset();
    GetAlignDicts().FreeDictionary();
    // Without the dictionary and the learnt statistics the scores depend
    // on these texts alone.
    std::ofstream(home / "align.ini") << "[Confirmation]\nAllSteps=1\n[Options]\nEnableDict=0\nUseStat=0\n";
  }
  void TearDown() override {
    for (ct_TxtRows* text : opened) text->u_Modified = 0;
    frame->CloseChildren();
    Pump();
    GetAlignTable().Reset();
    GetAlignDicts().FreeDictionary();
    PairTest::TearDown();
  }

  // A pair of German source and English target made of the two texts.
  void OpenLake(const Strings& german = kGerman, const Strings& english = kEnglish) {
    const fs::path project = home / "SAMPLE.PRJ";
    std::ofstream(project / "LAKE.DEU", std::ios::binary) << Marked(german);
    std::ofstream(project / "LAKE.ENG", std::ios::binary) << Marked(english);
    ASSERT_NE(OpenPair(project / "LAKE.ENG"), nullptr);
    src = Find<ct_WinSrc>();
    dst = Find<ct_WinDst>();
    ASSERT_NE(src, nullptr);
    ASSERT_NE(dst, nullptr);
    ASSERT_EQ(dst->CursorText()->GetSegCount(), english.size() + 1);
    opened = {src->CursorText(), dst->CursorText()};
  }

  void Command(ct_WinText* w, WORD id) {
    SendMessage(w->HWindow, WM_COMMAND, id, 0);
    Pump();
  }
  bool Running() { return SendMessage(dst->HWindow, UM_ALIGNRUNNING, 0, 0) == 1; }
  static Strings Rows(ct_WinText* w) {
    Strings out;
    const ct_TxtRows& t = *w->CursorText();
    for (uint16_t s = 1; s < t.GetSegCount(); ++s) out.emplace_back(t.GetRow(s).GetText(), t.GetRow(s).GetLen());
    return out;
  }
  static std::string StatusText() {
    ct_StatusBlock& block = GetStatusBlock();
    const char* text = static_cast<const char*>(GlobalLock(block.h_Text));
    std::string out = text != nullptr ? text : "";
    GlobalUnlock(block.h_Text);
    return out;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const win::BoxShown& b : user.Boxes()) out.push_back(b.text);
    return out;
  }
  static int UndoAll(ct_WinText* w) {
    int undone = 0;
    ct_TextPos out{};
    while (undone < 100 && w->CursorText()->Undo(out) != engine::kReplayNothing) ++undone;
    return undone;
  }

  win::ScriptedUser user;
  std::vector<ct_TxtRows*> opened{};
};

TEST_F(AlignDriver, AnInteractiveRunAsksToJoinAnnouncesItsEndAndEveryEditIsUndone) {
  OpenLake();
  const std::string sourceBefore = TextBytes(src), targetBefore = TextBytes(dst);
  ASSERT_EQ(dst->i_DictionaryView, 1);

  Command(dst, CM_ALIGNSTART);
  ASSERT_TRUE(Running());
  EXPECT_NE(dst->po_Alignment, nullptr);
  EXPECT_EQ(dst->i_DictionaryView, 0);
  EXPECT_EQ(dst->u_SyncMode, winsync::kAligning);
  // The first step ran at once and proposes the target's second and third
  // segment for the source's second.
  EXPECT_EQ(src->CurrentSegmentNumber(), 2);
  uint16_t picked[5] = {};
  ASSERT_EQ(dst->SelectedSegmentNumbers(picked, 5), 2);
  EXPECT_EQ(picked[0], 2);
  EXPECT_EQ(picked[1], 3);
  EXPECT_EQ(StatusText().rfind("Alignment: Probability: ", 0), 0u) << StatusText();

  // Next (through the source window, as its menu sends it): the proposal
  // is joined after the question.
  user.AnswerNextBox(IDOK);
  SendMessage(src->HWindow, WM_COMMAND, CM_ALIGNNEXT, 0);
  Pump();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Join segments?"}));
  for (int i = 0; i < 10 && Running(); ++i) {
    user.AnswerNextBox(IDOK);
    user.AnswerNextBox(IDOK);
    Command(dst, CM_ALIGNNEXT);
  }
  EXPECT_FALSE(Running());
  const std::vector<win::BoxShown> boxes = user.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "Alignment complete");
  EXPECT_EQ(boxes.back().caption, "Alignment");
  EXPECT_EQ(dst->po_Alignment, nullptr);
  EXPECT_EQ(dst->i_DictionaryView, 1);
  EXPECT_EQ(dst->u_SyncMode, winsync::kOn);
  EXPECT_EQ(Rows(dst), (Strings{Row(1, kEnglish[0]), Row(2, kEnglish[1] + kEnglish[2]), Row(3, kEnglish[3]),
                                Row(4, kEnglish[4])}));
  EXPECT_EQ(TextBytes(src), sourceBefore);

  // Next without a run does nothing, nor does Alt+Delete.
  Command(dst, CM_ALIGNNEXT);
  Command(dst, CM_DELETEALIGNEDSEGMENT);
  EXPECT_EQ(Rows(dst).size(), 4u);

  EXPECT_GE(UndoAll(dst), 1);
  EXPECT_EQ(TextBytes(dst), targetBefore);
}

TEST_F(AlignDriver, StartAgainEndsTheRunWithoutTheMessageAndTheDictionaryViewComesBackOn) {
  OpenLake();
  // Off before the run: still on afterwards.
  Command(dst, CM_SEARCHDICT);
  ASSERT_EQ(dst->i_DictionaryView, 0);
  Command(dst, CM_ALIGNSTART);
  ASSERT_TRUE(Running());
  EXPECT_EQ(dst->i_DictionaryView, 0);
  Command(dst, CM_ALIGNSTART);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_EQ(dst->i_DictionaryView, 1);
  EXPECT_FALSE(GetAlignDicts().IsLoaded());
}

TEST_F(AlignDriver, SelectionsEndingInDifferentSegmentsAskFirstAndCancelTakesNoStep) {
  OpenLake();
  Command(dst, CM_ALIGNSTART);
  ASSERT_TRUE(Running());
  // The target at its fourth segment, the source at its second.
  dst->SelectSegments(4, 4);
  src->SelectSegments(2, 2);
  const std::string before = TextBytes(dst), sourceBefore = TextBytes(src);
  user.AnswerNextBox(IDCANCEL);
  Command(dst, CM_ALIGNNEXT);
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Are you sure you want to insert empty segments?"}));
  EXPECT_EQ(user.Boxes()[0].caption, "Alignment");
  EXPECT_TRUE(Running());
  EXPECT_EQ(TextBytes(dst), before);
  EXPECT_EQ(TextBytes(src).find("\xAB" "5\xBB"), std::string::npos) << "no empty segment inserted";
  // OK takes the step: the source gets empty segments in front of its second.
  user.AnswerNextBox(IDOK);
  Command(dst, CM_ALIGNNEXT);
  EXPECT_EQ(Rows(src)[1], Row(2, ""));
  EXPECT_EQ(Rows(src)[2], Row(3, ""));
  // Stopped, and the source's edits undone: the text is as it was.
  Command(dst, CM_ALIGNSTART);
  ASSERT_FALSE(Running());
  EXPECT_GE(UndoAll(src), 2);
  EXPECT_EQ(TextBytes(src), sourceBefore);
}

TEST_F(AlignDriver, AltDeleteDuringARunDeletesTheSegmentAtTheCursor) {
  OpenLake();
  Command(dst, CM_ALIGNSTART);
  ASSERT_TRUE(Running());
  dst->SelectSegments(3, 1);  // the block goes, the cursor stays in 3
  const uint16_t at = dst->CurrentSegmentNumber();
  Command(dst, CM_DELETEALIGNEDSEGMENT);
  Strings expected;
  for (int i = 0, n = 1; i < static_cast<int>(kEnglish.size()); ++i)
    if (i + 1 != at) expected.push_back(Row(n++, kEnglish[i]));
  EXPECT_EQ(Rows(dst), expected);
}

TEST_F(AlignDriver, WithoutTheDictionaryFileNoRunStarts) {
  fs::remove(home / "align.dct");
  OpenLake();
  const std::string before = TextBytes(dst);
  user.AnswerNextBox(IDOK);
  Command(dst, CM_ALIGNSTART);
  EXPECT_FALSE(Running());
  EXPECT_EQ(TextBytes(dst), before);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_NE(user.Boxes()[0].text.find("align.dct"), std::string::npos) << user.Boxes()[0].text;
}

TEST_F(AlignDriver, TheUnattendedRunAsksNothingAndEndsWithTheSamePairsAsTheInteractiveOne) {
  OpenLake();
  const std::string targetBefore = TextBytes(dst);
  Command(dst, CM_ALIGNUNATTENDED);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_EQ(Rows(dst), (Strings{Row(1, kEnglish[0]), Row(2, kEnglish[1] + kEnglish[2]), Row(3, kEnglish[3]),
                                Row(4, kEnglish[4])}));
  EXPECT_EQ(dst->i_DictionaryView, 1);
  EXPECT_GE(UndoAll(dst), 1);
  EXPECT_EQ(TextBytes(dst), targetBefore);
}

}  // namespace
