// What the tests of the alignment run share: a user whose answers are
// scripted, the run's settings, and sample texts of our own.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "align/access.h"
#include "align/alignment.h"
#include "align/listaccess.h"
#include "align_test_support.h"

namespace aligntest {

// Answers OK unless told otherwise; records what it was asked, in order,
// with the position shown before a question as "show".
class ScriptUser : public ct_AlignUser {
 public:
  int16_t Ask(int16_t question, const std::string& caption) override {
    events.push_back(AlignQuestionText(question));
    captions.push_back(caption);
    if (answers.empty()) return 1;
    const int16_t a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowPosition() override { events.push_back("show"); }
  void BeginWait() override { ++waiting; }
  void EndWait() override { --waiting; }

  std::deque<int16_t> answers{};
  std::vector<std::string> events{};
  std::vector<std::string> captions{};
  int waiting = 0;
};

// Settings for the run: two code words, no dictionary, no statistics,
// every step confirmed; extra lines go into their sections.
inline std::string RunIni(const std::string& confirmation = "", const std::string& options = "") {
  return "[Confirmation]\nAllSteps=1\n" + confirmation + "[Options]\nEnableDict=0\nUseStat=0\n" + options +
         "[CodeWords - HTML]\nB=80 0 0\nI=80 0 0\n";
}

// A short guide to a lake, and its translation segment by segment.
inline std::vector<std::string> LakeSource() {
  return {
      "Welcome to Harrow Lake.",
      "The lake is 12 km long and 80 m deep.",
      "In 1874 the first hotel opened at Pine Point.",
      "Boats leave from the pier at 9:30 and 14:00.",
      "<I>Tickets</I> cost 8 euros for adults.",
      "<B>Children</B> under 6 travel free.",
      "The museum shows the history of the Harrow mills since 1790.",
      "<B>Note:</B> the pier is closed in January.",
  };
}

inline std::vector<std::string> LakeTarget() {
  return {
      "Willkommen am Harrow Lake.",
      "Der See ist 12 km lang und 80 m tief.",
      "Im Jahr 1874 eroeffnete das erste Hotel in Pine Point.",
      "Die Boote fahren um 9:30 und 14:00 am Steg ab.",
      "<I>Karten</I> kosten 8 Euro fuer Erwachsene.",
      "<B>Kinder</B> unter 6 fahren gratis.",
      "Das Museum zeigt die Geschichte der Harrow-Muehlen seit 1790.",
      "<B>Hinweis:</B> der Steg ist im Januar geschlossen.",
  };
}

// The pairs one to one: source i with target i, 1..n.
inline std::vector<ct_AlignedPair> OneToOne(int n) {
  std::vector<ct_AlignedPair> pairs;
  for (int i = 1; i <= n; ++i) pairs.push_back({{i}, {i}});
  return pairs;
}

}  // namespace aligntest
