// The registry lists of open texts: they own their texts, keep them in
// opening order, walk them with one cursor and tell their observers when a
// text arrives and before it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/textlist.h"

namespace {

struct Seen {
  std::string observer{};
  uint16_t event = 0;
  std::string name{};
  uint16_t indexThen = 0;  // the text's place in the list while it was told
};

// Logs every event with where the text stood in the list at that moment.
class LogObserver : public ct_Observer {
 public:
  LogObserver(std::string name, ct_TextList& list, std::vector<Seen>& log)
      : s_Name(std::move(name)), r_List(list), r_Log(log) {}
  void Notify(uint16_t event, uint16_t /*wParam*/, void* item) override {
    auto* text = static_cast<ct_TxtRows*>(item);
    r_Log.push_back({s_Name, event, text->o_Name.GetStr(), r_List.IndexOf(text)});
  }

 private:
  std::string s_Name;
  ct_TextList& r_List;
  std::vector<Seen>& r_Log;
};

std::vector<std::string> Names(ct_TextList& list) {
  std::vector<std::string> names;
  for (ct_TxtRows* t = list.First(); t != nullptr; t = list.Next()) names.push_back(t->o_Name.GetStr());
  return names;
}

ct_TxtRows* OpenText(ct_TextList& list, const char* name) { return list.Open(name, 1, 1, 1, 0, 0); }

TEST(TextList, ObserversAreToldInOrderAfterAnOpenAndBeforeAClose) {
  ct_TextList list;
  std::vector<Seen> log;
  LogObserver first("first", list, log);
  LogObserver second("second", list, log);
  list.AddObserver(&first);
  list.AddObserver(&second);
  ct_TxtRows* a = OpenText(list, "/srv/texts/pair/manual.eng");
  ct_TxtRows* b = OpenText(list, "/srv/texts/pair/manual.deu");
  EXPECT_EQ(list.Close(a), b);
  list.RemoveObserver(&first);
  EXPECT_EQ(list.Close(b), nullptr);
  const std::vector<std::pair<std::string, uint16_t>> expected = {
      {"first", 0x110},  {"second", 0x110}, {"first", 0x110}, {"second", 0x110},
      {"first", 0x120},  {"second", 0x120}, {"second", 0x120},
  };
  ASSERT_EQ(log.size(), expected.size());
  const uint16_t places[] = {1, 1, 2, 2, 1, 1, 1};  // in the list while told
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].observer, expected[i].first) << i;
    EXPECT_EQ(log[i].event, expected[i].second) << i;
    EXPECT_EQ(log[i].indexThen, places[i]) << i;
  }
  EXPECT_EQ(log[4].name, "/srv/texts/pair/manual.eng");
  EXPECT_EQ(log[6].name, "/srv/texts/pair/manual.deu");
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(TextList, TextsStayInOpeningOrderAndTheWalkDoesNotWrap) {
  ct_TextList list;
  for (const char* n : {"a.eng", "b.eng", "c.eng"}) OpenText(list, n);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a.eng", "b.eng", "c.eng"}));
  EXPECT_EQ(list.Next(), nullptr);  // after the end it stays there
  EXPECT_EQ(std::string(list.Last()->o_Name.GetStr()), "c.eng");
  EXPECT_EQ(list.Next(), nullptr);
  ct_TextList empty;
  EXPECT_EQ(empty.First(), nullptr);
  EXPECT_EQ(empty.Last(), nullptr);
  EXPECT_EQ(empty.Next(), nullptr);
}

TEST(TextList, CloseReturnsTheTextThatFollowed) {
  struct Case {
    const char* name = "";
    std::vector<const char*> texts{};
    int close = 0;       // which text, from 0
    int returned = -1;   // which text Close returns, -1 none
  };
  const Case cases[] = {
      {"the only text", {"one.txt"}, 0, -1},
      {"the first of three", {"a", "b", "c"}, 0, 1},
      {"a middle one", {"a", "b", "c"}, 1, 2},
      {"the last of several: no wrap", {"a", "b", "c"}, 2, -1},
  };
  for (const Case& c : cases) {
    ct_TextList list;
    std::vector<ct_TxtRows*> texts;
    for (const char* n : c.texts) texts.push_back(OpenText(list, n));
    ct_TxtRows* got = list.Close(texts[c.close]);
    EXPECT_EQ(got, c.returned < 0 ? nullptr : texts[c.returned]) << c.name;
    // The cursor stands on the returned text: Next goes on after it.
    ct_TxtRows* next = list.Next();
    const int after = c.returned < 0 ? -1 : c.returned + 1;
    EXPECT_EQ(next, after < 0 || after >= static_cast<int>(texts.size()) ? nullptr : texts[after]) << c.name;
    EXPECT_EQ(list.GetCount(), c.texts.size() - 1) << c.name;
  }
}

TEST(TextList, ALoopClosesAsItGoes) {
  ct_TextList list;
  for (const char* n : {"keep1", "drop1", "drop2", "keep2", "drop3"}) OpenText(list, n);
  ct_TxtRows* t = list.First();
  while (t != nullptr) t = std::string(t->o_Name.GetStr()).starts_with("drop") ? list.Close(t) : list.Next();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"keep1", "keep2"}));
  // Newest first, as the frame closes everything at the end.
  while (ct_TxtRows* last = list.Last()) list.Close(last);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(TextList, IndexOfCountsFromOneAndKnowsOnlyItsOwnTexts) {
  ct_TextList sources;
  ct_TextList targets;
  ct_TxtRows* s1 = OpenText(sources, "s1");
  ct_TxtRows* s2 = OpenText(sources, "s2");
  ct_TxtRows* t1 = OpenText(targets, "t1");
  EXPECT_EQ(sources.IndexOf(s1), 1);
  EXPECT_EQ(sources.IndexOf(s2), 2);
  EXPECT_EQ(sources.IndexOf(t1), 0);
  EXPECT_EQ(sources.IndexOf(nullptr), 0);
  // A text of another list is not closed through this one.
  std::vector<Seen> log;
  LogObserver watcher("w", sources, log);
  sources.AddObserver(&watcher);
  EXPECT_EQ(sources.Close(t1), nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(targets.IndexOf(t1), 1);
  EXPECT_EQ(std::string(t1->o_Name.GetStr()), "t1");
  EXPECT_EQ(sources.GetCount(), 2);
}

// File names are compared as the file system compares them: byte for byte.
TEST(TextList, FindByNameComparesByteForByte) {
  ct_TextList list;
  ct_TxtRows* upper = OpenText(list, "/proj/TEXT.DEU");
  ct_TxtRows* lower = OpenText(list, "/proj/text.deu");
  ct_TxtRows* slash = OpenText(list, "/proj/a\\b.eng");
  ct_TxtRows* umlaut = OpenText(list, "/proj/\xC3\x9C" "bersicht.deu");
  struct Case {
    const char* name = "";
    ct_TxtRows* found = nullptr;
  };
  const Case cases[] = {
      {"/proj/TEXT.DEU", upper},
      {"/proj/text.deu", lower},
      {"/proj/Text.deu", nullptr},
      {"/proj/a\\b.eng", slash},
      {"/proj/a/b.eng", nullptr},
      {"/proj/\xC3\x9C" "bersicht.deu", umlaut},
      {"/proj/\xC3\xBC" "bersicht.deu", nullptr},
      {"/proj/text.de", nullptr},
      {"", nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(list.FindByName(c.name), c.found) << (c.name ? c.name : "null");
}

TEST(TextList, TheSixListsAreApartAndReleasedAtTheEnd) {
  ct_TextList* lists[] = {&co_TxtList, &co_SrcList, &co_DstList, &co_DicList, &co_RemList, &co_NetList};
  for (ct_TextList* l : lists) EXPECT_EQ(l->GetCount(), 0);
  ct_TxtRows* source = OpenText(co_SrcList, "/pair/guide.eng");
  OpenText(co_DstList, "/pair/guide.deu");
  OpenText(co_RemList, "/pair/guide.rem");
  EXPECT_EQ(co_SrcList.FindByName("/pair/guide.eng"), source);
  EXPECT_EQ(co_DstList.FindByName("/pair/guide.eng"), nullptr);
  EXPECT_EQ(co_TxtList.GetCount() + co_DicList.GetCount() + co_NetList.GetCount(), 0);
  // Released without telling the observers: the views are gone by then.
  std::vector<Seen> log;
  LogObserver late("late", co_DstList, log);
  co_DstList.AddObserver(&late);
  app::ReleaseTextLists();
  co_DstList.RemoveObserver(&late);
  EXPECT_TRUE(log.empty());
  for (ct_TextList* l : lists) EXPECT_EQ(l->GetCount(), 0);
}

}  // namespace
