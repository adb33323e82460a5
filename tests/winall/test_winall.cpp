// The global views in the frame: two language pairs (and two single texts)
// open at once, every view shows the texts of both, and a closing pair's
// texts leave the views before they are deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/textlist.h"
#include "engine/rowitems.h"
#include "internal_error.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/log.h"
#include "platform/dusmora/filedlg.h"
#include "platform/dusmora/project.h"
#include "platform/win/farptr.h"
#include "translation/termlink.h"
#include "translation/winall.h"
#include "translation/wininstall.h"
#include "windows/wintext_fixture.h"

namespace {

namespace fs = std::filesystem;

class GlobalViews : public wintexttest::WinTextTest {
 protected:
  void SetUp() override {
    carriage::ResetForTest();
    carriage::SetNoteSink([](const std::string&) {});
    ct_TermLink::StartUp();
    StartFrame();
    transwin::InstallTranslationWindows();
    transwin::InstallGlobalViews();
    ASSERT_EQ(GetProjectSettings().Load((home / "SAMPLE.PRJ").string().c_str()), 1);
    for (const char* ext : {".ENG", ".DEU"})
      fs::copy_file(home / "SAMPLE.PRJ" / (std::string("MANUAL") + ext),
                    home / "SAMPLE.PRJ" / (std::string("OTHER") + ext));
  }

  void TearDown() override {
    EndFrame();
    ct_TermLink::ShutDown();
    carriage::ResetForTest();
    carriage::SetNoteSink({});
  }

  // Both pairs, the sample first.
  void OpenBothPairs() {
    ASSERT_NE(OpenPair(SamplePair()), nullptr);
    ASSERT_NE(OpenPair(home / "SAMPLE.PRJ" / "OTHER.DEU"), nullptr);
    ASSERT_EQ(frame->co_PairDocs.GetLen(), 2);
  }

  template <class View>
  View* Global() const {
    for (HWND w = GetWindow(frame->ClientWnd->HWindow, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT))
      if (auto* view = dynamic_cast<View*>(wintext::WinSetOf(w))) return view;
    return nullptr;
  }

  static std::vector<ct_TxtRows*> Parts(const ct_WinText& w) {
    std::vector<ct_TxtRows*> texts;
    for (uint16_t part = w.o_View.First(); part != 0; part = w.o_View.Next(part))
      texts.push_back(w.o_View.GetText(part));
    return texts;
  }
  static std::vector<ct_TxtRows*> Texts(ct_TextList& list) {
    std::vector<ct_TxtRows*> texts;
    for (ct_TxtRows* t = list.First(); t != nullptr; t = list.Next()) texts.push_back(t);
    return texts;
  }
  static std::string Title(const ct_WinText& w) {
    char title[512] = "";
    GetWindowText(w.HWindow, title, sizeof title);
    return title;
  }

  // Closes the pair of that target file as the frame's Close does.
  void ClosePair(const char* targetLeaf) {
    ct_PairDoc* doc = nullptr;
    for (auto h = frame->co_PairDocs.First(); h != decltype(h){}; h = frame->co_PairDocs.Next(h))
      if (fs::path(frame->co_PairDocs[h]->GetName()).filename() == targetLeaf) doc = frame->co_PairDocs[h];
    ASSERT_NE(doc, nullptr);
    for (uint16_t i = 1; i <= doc->GetCount(); ++i)
      if (doc->GetEntry(i).u_Mask & 0x20000u) Shown(wintext::WinSetOf(doc->GetEntry(i).h_Wnd));
    SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSEDOC, 0);
    Pump();
  }
};

TEST_F(GlobalViews, TheViewsOfTheGlobalDocumentStartMinimisedWithTheirOwnClasses) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  struct Row {
    ct_WinText* view;
    const char* className;
  };
  const Row rows[] = {{Global<ct_WinAllSrc>(), "AllSrc"},
                      {Global<ct_WinAllDst>(), "AllDst"},
                      {Global<ct_WinAllRem>(), "AllRem"},
                      {Global<ct_WinAllDic>(), "AllDic"}};
  for (const Row& row : rows) {
    ASSERT_NE(row.view, nullptr) << row.className;
    char name[64] = "";
    GetClassName(row.view->HWindow, name, sizeof name);
    EXPECT_EQ(std::string(name), row.className);
    EXPECT_TRUE(IsIconic(row.view->HWindow)) << row.className;
  }
  // The observing views name the text of the cursor's part.
  EXPECT_EQ(Title(*Global<ct_WinAllDst>()), "Global:" + (home / "SAMPLE.PRJ" / "MANUAL.DEU").string());
  EXPECT_EQ(Title(*Global<ct_WinAllSrc>()), "Global:" + (home / "SAMPLE.PRJ" / "MANUAL.ENG").string());
}

TEST_F(GlobalViews, ASecondPairIsAppendedToEveryViewAndTheSearchTakesItIn) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ct_WinAllSrc* src = Global<ct_WinAllSrc>();
  ASSERT_NE(src, nullptr);
  src->o_Search.u_Complete = 1;
  src->o_Search.u_Wrapped = 1;
  ASSERT_NE(OpenPair(home / "SAMPLE.PRJ" / "OTHER.DEU"), nullptr);
  EXPECT_EQ(Parts(*src), Texts(co_SrcList));
  EXPECT_EQ(Parts(*Global<ct_WinAllDst>()), Texts(co_DstList));
  EXPECT_EQ(Parts(*Global<ct_WinAllRem>()), Texts(co_RemList));
  EXPECT_EQ(Parts(*src).size(), 2u);
  EXPECT_EQ(src->o_Search.u_Complete, 0);
  EXPECT_EQ(src->o_Search.u_Wrapped, 0);
  // The texts are shared: the pair's own target is the global view's second part.
  ct_WinAllDst* dst = Global<ct_WinAllDst>();
  EXPECT_EQ(Parts(*dst)[1]->o_Name.GetStr(), (home / "SAMPLE.PRJ" / "OTHER.DEU").string());
  // The cursor entering the second part changes the title.
  dst->o_Cursor.SetPartPos(dst->o_View.Next(dst->o_View.First()), 3, 0);
  Send(dst, UM_CURSORMOVED, 0, 0);
  EXPECT_EQ(Title(*dst), "Global:" + (home / "SAMPLE.PRJ" / "OTHER.DEU").string());
  // Shown normally, it lays out and paints both texts one after the other.
  ShowWindow(dst->HWindow, SW_SHOWNORMAL);
  Shown(dst);
  dst->o_Cursor.SetPartPos(dst->o_View.First(), dst->o_View.GetText(dst->o_View.First())->GetSegCount(), 0);
  Send(dst, UM_REDRAW);
  Pump();
  std::cout << "global target view: " << Screenshot(dst, "global_target") << "\n";
}

class ClosingAPair : public GlobalViews {
 protected:
  void Check(const char* closed, bool firstPart) {
    OpenBothPairs();
    ct_WinAllDst* dst = Global<ct_WinAllDst>();
    ct_WinAllSrc* src = Global<ct_WinAllSrc>();
    ASSERT_NE(dst, nullptr);
    const uint16_t first = dst->o_View.First(), second = dst->o_View.Next(first);
    dst->o_Cursor.SetPartPos(firstPart ? first : second, 2, 0);
    dst->o_Anchor.AssignViewTP(dst->o_Cursor);
    dst->o_Block.Start(dst->o_Cursor);
    src->o_Cursor.SetPartPos(firstPart ? src->o_View.First() : src->o_View.Next(src->o_View.First()), 2, 0);
    ct_TxtRows* kept = dst->o_View.GetText(firstPart ? second : first);

    // The views follow their lists: the closing pair's texts leave them.
    ClosePair(closed);
    ASSERT_EQ(frame->co_PairDocs.GetLen(), 1);
    EXPECT_EQ(Parts(*Global<ct_WinAllRem>()), Texts(co_RemList));
    EXPECT_EQ(Parts(*dst), Texts(co_DstList));
    EXPECT_EQ(Parts(*src), Texts(co_SrcList));
    ASSERT_EQ(Parts(*dst).size(), 1u);
    EXPECT_EQ(dst->CursorText(), kept);
    const ct_TextPos at = dst->o_Cursor.GetTextPos();
    if (firstPart)
      EXPECT_EQ(at.u_Seg, kept->GetSegCount());
    else
      EXPECT_EQ(at, (ct_TextPos{1, 0}));
    EXPECT_EQ(dst->o_Block.u_State, engine::kSelNone);
    EXPECT_EQ(dst->o_Top.u_Part, dst->o_View.First());
    EXPECT_EQ(dst->o_Bottom.u_Part, dst->o_View.First());
    EXPECT_EQ(src->o_Search.o_SearchPos.u_Part, src->o_View.First());
    EXPECT_EQ(src->CursorText(), src->o_View.GetText(src->o_View.First()));
    // The views go on working over the text that stayed.
    Send(dst, UM_REDRAW);
    Send(src, UM_SEARCHRESTART);
    Pump();
    EXPECT_EQ(Title(*dst).rfind("Global:", 0), 0u);
  }
};

// Closing the pair whose text holds the cursor: to the view's end when the
// text is the first part, else to its start; no mark stays in a gone text.
TEST_F(ClosingAPair, WhoseTextIsTheFirstPartSendsTheCursorToTheViewsEnd) { Check("MANUAL.DEU", true); }
TEST_F(ClosingAPair, WhoseTextIsALaterPartSendsTheCursorToTheViewsStart) { Check("OTHER.DEU", false); }

// The restarts of the global source view reach every open source text:
// all marks and flags, or only the searched flags.
TEST_F(GlobalViews, TheSourceViewsRestartsClearEveryOpenSourceText) {
  OpenBothPairs();
  ct_WinAllSrc* src = Global<ct_WinAllSrc>();
  ASSERT_NE(src, nullptr);
  const std::vector<ct_TxtRows*> sources = Texts(co_SrcList);
  auto mark = [&] {
    for (ct_TxtRows* t : sources) t->o_Rows[2].u_Flags |= engine::kRowHasHits | engine::kRowSearched;
  };
  struct Case {
    UINT message;
    uint16_t left;
  };
  for (const Case c : {Case{UM_SEARCHRESTARTATCURSOR, engine::kRowHasHits}, Case{UM_SEARCHRESTART, 0}}) {
    mark();
    Send(src, c.message);
    Pump();
    for (ct_TxtRows* t : sources)
      EXPECT_EQ(t->o_Rows[2].u_Flags & (engine::kRowHasHits | engine::kRowSearched), c.left) << t->o_Name.GetStr();
  }
}

TEST_F(GlobalViews, ClosingAGlobalViewAsksNothing) {
  OpenBothPairs();
  for (ct_TxtRows* t : Texts(co_DstList)) t->u_Modified = 1;
  for (ct_WinText* view : std::initializer_list<ct_WinText*>{Global<ct_WinAllDst>(), Global<ct_WinAllSrc>(),
                                                             Global<ct_WinAllRem>()})
    EXPECT_TRUE(view->CanClose());
  for (ct_TxtRows* t : Texts(co_DstList)) t->u_Modified = 0;
}

// The shared dictionary takes the fonts and scripts of the pair whose
// source segment it shows.
TEST_F(GlobalViews, TheSharedDictionaryTakesTheShownPairsFontsAndScripts) {
  OpenBothPairs();
  ct_WinAllDic* dic = Global<ct_WinAllDic>();
  ASSERT_NE(dic, nullptr);
  // The second pair's dictionary in fonts and scripts of its own.
  ct_TxtRows* otherDic = co_DicList.FindByName((home / "SAMPLE.PRJ" / "OTHER.DIC").c_str());
  ASSERT_NE(otherDic, nullptr);
  otherDic->i_MainFont = 7;
  otherDic->i_AltFont = 6;
  otherDic->i_MainScript = 5;
  otherDic->i_AltScript = 4;
  const std::vector<ct_TxtRows*> sources = Texts(co_SrcList);
  ct_TxtRows* sampleDic = co_DicList.FindByName((home / "SAMPLE.PRJ" / "MANUAL.DIC").c_str());
  ASSERT_NE(sampleDic, nullptr);
  struct Case {
    ct_TxtRows* source;
    ct_TxtRows* dictionary;
  };
  for (const Case c : {Case{sources[1], otherDic}, Case{sources[0], sampleDic}}) {
    const win::PointerLoan loan(c.source);
    Send(dic, UM_RESETVIEW, 0, loan.Token());
    const ct_TxtRows* own = dic->CursorText();
    EXPECT_EQ(own->i_MainFont, c.dictionary->i_MainFont);
    EXPECT_EQ(own->i_AltFont, c.dictionary->i_AltFont);
    EXPECT_EQ(own->i_MainScript, c.dictionary->i_MainScript);
    EXPECT_EQ(own->i_AltScript, c.dictionary->i_AltScript);
  }
}

TEST_F(GlobalViews, TheSingleTextViewFollowsTheSingleTexts) {
  for (const char* name : {"one.txt", "two.txt"}) {
    std::ofstream(dir / name, std::ios::binary) << name << " text\nline two\n";
    dusmora::ScriptNextFileDialog({true, {(dir / name).string()}, 1, false});
    SendMessage(frame->HWindow, WM_COMMAND, CM_OPENTEXT, 0);
    Pump();
  }
  ct_WinAllTxt* all = Global<ct_WinAllTxt>();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(Parts(*all), Texts(co_TxtList));
  EXPECT_EQ(Parts(*all).size(), 2u);
  EXPECT_TRUE(all->CanClose());
  ASSERT_EQ(frame->co_TextDocs.GetLen(), 2);
  ct_TextDoc* first = frame->co_TextDocs[frame->co_TextDocs.First()];
  all->o_Cursor.SetPartPos(all->o_View.First(), 2, 0);
  for (uint16_t i = 1; i <= first->GetCount(); ++i) Shown(wintext::WinSetOf(first->GetEntry(i).h_Wnd));
  SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSEDOC, 0);
  Pump();
  ASSERT_EQ(frame->co_TextDocs.GetLen(), 1);
  // The frame rebuilds the view when the list's first text goes.
  all = Global<ct_WinAllTxt>();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(Parts(*all), Texts(co_TxtList));
  EXPECT_EQ(Parts(*all).size(), 1u);
}

TEST_F(GlobalViews, ATextClosingThatTheViewNeverTookIsABrokenPrecondition) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ct_WinAllDst* dst = Global<ct_WinAllDst>();
  ASSERT_NE(dst, nullptr);
  ct_TxtRows* stranger = co_SrcList.First();
  EXPECT_ASSERT_CODE(dst->Notify(dusmora::kTextClosing, 0, stranger), "VIEWS C63");
  // Nothing changed on the way.
  EXPECT_EQ(Parts(*dst), Texts(co_DstList));
}

}  // namespace
