// The target window's term work against the real terminology program on
// the sample pair: the source's known terms marked in an untranslated
// target segment, Alt+T taking the translation (by word and by hit
// letter, with the case rules), the live lookup of the dictionary window,
// and a term pair sent to the program and found there afterwards.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "transwin_fixture.h"
#include "translation/wintexts.h"

namespace {

using namespace transwintest;

class TargetTerms : public ProgramPairTest {
 protected:
  // The source segment that names the printer, its target a draft that
  // still carries the English words; the source cursor goes there.
  uint16_t Prepare(const char* draft) {
    SearchToTheEnd();
    ct_TxtRows& source = *src->CursorText();
    const uint16_t s = SegmentHolding(source, "use the printer for the first time");
    EXPECT_NE(s, 0);
    EXPECT_NE(dst->CursorText()->ReplaceSegText(s, draft), 0);
    dst->UpdateAfterCommand(0);
    CursorTo(src, s);
    SendMessage(src->HWindow, UM_CURSORMOVED, 0, 0);
    return s;
  }
  int16_t ColumnOf(uint16_t s, const std::string& word) {
    return static_cast<int16_t>(Seg(*dst->CursorText(), s).find(word));
  }
};

TEST_F(TargetTerms, AltTTakesTheDictionaryTranslationOfTheMarkedTerm) {
  OpenSample();
  const uint16_t s = Prepare("Vor dem ersten Einsatz des printer lesen Sie diese guide.");
  ct_TxtRows& target = *dst->CursorText();
  // The known terms stand marked in the untranslated target segment.
  EXPECT_NE(HitText(target, s).find("printer"), std::string::npos) << HitText(target, s);

  // The live lookup keeps the dictionary window on the term under the caret.
  CursorTo(dst, s, static_cast<int16_t>(ColumnOf(s, "printer") + 2));
  SendMessage(dst->HWindow, UM_CURSORMOVED, 0, 0);
  ct_TxtRows& dictionary = *dic->CursorText();
  EXPECT_EQ(Seg(dictionary, dic->o_Cursor.GetTextPos().u_Seg).find(" printer \x1D "), 0u)
      << Seg(dictionary, dic->o_Cursor.GetTextPos().u_Seg);

  ASSERT_EQ(SendMessage(dst->HWindow, UM_TAKEDICTWORD, 0, 0), 1);
  std::string now = Seg(target, s);
  EXPECT_EQ(now.find("printer"), std::string::npos) << now;
  EXPECT_NE(now.find("des Drucker lesen"), std::string::npos) << now;
  // The cursor stands behind the translation.
  EXPECT_EQ(dst->o_Cursor.GetTextPos().i_Col, ColumnOf(s, "Drucker") + 7);

  // Not on a marked term: refused, nothing changes.
  CursorTo(dst, s, 1);
  EXPECT_EQ(SendMessage(dst->HWindow, UM_TAKEDICTWORD, 0, 0), 0);
  EXPECT_EQ(Seg(target, s), now);
}

TEST_F(TargetTerms, AHitLetterTakesThatLinesTranslation) {
  OpenSample();
  const uint16_t s = Prepare("Lesen Sie diese guide vor dem ersten Einsatz des printer.");
  ct_TxtRows& target = *dst->CursorText();
  ct_TxtRows& dictionary = *dic->CursorText();
  // The line of the printer and its letter.
  char letter = 0;
  std::string translation;
  for (uint16_t d = 2; d <= dictionary.GetSegCount() && letter == 0; ++d)
    if (Seg(dictionary, d).find(" printer \x1D ") == 0) {
      letter = Seg(dictionary, d - 1).back() == ']' ? Seg(dictionary, d - 1)[Seg(dictionary, d - 1).size() - 2] : 0;
      ExchangeText() = std::string(1, letter);
      ASSERT_EQ(SendMessage(dic->HWindow, UM_DICTTRANSLATION, 0, 0), 1);
      translation = ExchangeText();
    }
  ASSERT_NE(letter, 0) << "printer not listed";
  const int16_t col = ColumnOf(s, "printer");
  ASSERT_GE(col, 0);
  CursorTo(dst, s, col);
  ASSERT_EQ(SendMessage(dst->HWindow, UM_TAKEDICTWORDCHAR, letter, 0), 1);
  EXPECT_NE(Seg(target, s).find("des " + translation + "."), std::string::npos) << Seg(target, s);
  EXPECT_EQ(SendMessage(dst->HWindow, UM_TAKEDICTWORDCHAR, 0, 0), 0);
}

TEST_F(TargetTerms, ATermPairGoesToTheProgramAndIsFoundThere) {
  OpenSample();
  ct_TxtRows& source = *src->CursorText();
  ct_TxtRows& target = *dst->CursorText();
  const uint16_t s = SegmentHolding(source, "for later transport");
  ASSERT_NE(s, 0);
  ASSERT_EQ(transwin::LookUp("later").size(), 0u);
  const int16_t srcCol = static_cast<int16_t>(Seg(source, s).find("later"));
  const int16_t dstCol = static_cast<int16_t>(Seg(target, s).find("teren"));  // inside "späteren"
  ASSERT_GT(dstCol, 0) << Seg(target, s);
  CursorTo(src, s, static_cast<int16_t>(srcCol + 1));
  dst->u_SyncMode = winsync::kOff;  // the source cursor stays on its word
  CursorTo(dst, s, dstCol);
  SendMessage(dst->HWindow, WM_COMMAND, CM_MARKEDTERMSTODICT, 0);
  // The program takes the pair: a lookup finds it (the posted pair first).
  std::vector<std::string> found;
  for (int i = 0; i < 200 && found.empty(); ++i) {
    Pump();
    found = transwin::LookUp("later");
  }
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found.front().find("sp\xE4teren"), std::string::npos) << found.front();
}

TEST_F(TargetTerms, RapidEntrySendsTheMarkedSourceTermFirst) {
  OpenSample();
  ct_TxtRows& source = *src->CursorText();
  ct_TxtRows& target = *dst->CursorText();
  const uint16_t s = SegmentHolding(source, "for later transport");
  ASSERT_NE(s, 0);
  ASSERT_TRUE(transwin::LookUp("later").empty());
  auto mark = [s](ct_WinText* w, const std::string& text, const std::string& word) {
    const int16_t col = static_cast<int16_t>(text.find(word));
    ASSERT_GE(col, 0);
    ct_ViewTP from(w->o_View), to(w->o_View);
    from.SetPart(w->o_View.First());
    to.SetPart(w->o_View.First());
    from.SetPos(ct_TextPos{s, col});
    to.SetPos(ct_TextPos{s, static_cast<int16_t>(col + word.size())});
    w->SetBlock(from, to, 0);
  };
  mark(src, Seg(source, s), "later");
  mark(dst, Seg(target, s), "sp\xE4teren");
  dst->u_SyncMode = winsync::kOff;
  CursorTo(dst, s, static_cast<int16_t>(Seg(target, s).find("sp\xE4teren")));
  SendMessage(dst->HWindow, WM_COMMAND, 315, 0);  // Rapid Entry
  std::vector<std::string> found;
  for (int i = 0; i < 200 && found.empty(); ++i) {
    Pump();
    found = transwin::LookUp("later");
  }
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found.front().find("sp\xE4teren"), std::string::npos) << found.front();
}

}  // namespace
