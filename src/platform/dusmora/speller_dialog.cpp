// The speller's decision dialog: the word, the dictionary's suggestions and
// the buttons that decide.
#include <algorithm>

#include "platform/dusmora/outside_text.h"
#include "platform/dusmora/speller.h"
#include "platform/win/dlg.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"

namespace {

constexpr int kLabel = 101;
constexpr int kWordEdit = 102;
constexpr int kSuggestions = 103;
constexpr int kIgnore = 110;
constexpr int kIgnoreAll = 111;
constexpr int kChange = 112;
constexpr int kChangeAll = 113;
constexpr int kAdd = 114;

// The same number as dusmora::kSpellDialog, but used for a text: this one goes to UiText, the
// other to DialogBox.
constexpr UINT kNotInDictionary = 30630;
constexpr UINT kRepeatedWord = 30631;
constexpr UINT kNoSuggestions = 30632;

// The size passed includes the closing zero, so an entry longer than 1023 bytes is cut.
std::string EditText(HWND dlg) {
  char buffer[1024] = {};
  GetDlgItemText(dlg, kWordEdit, buffer, sizeof buffer);
  return buffer;
}

// Carries the question into the dialog and the decision out of it. The button starts as IDCANCEL,
// which Correct turns into kSpellEnd.
struct Asked {
  std::string word{};
  std::vector<std::string> suggestions{};
  bool repeated = false;
  int button = IDCANCEL;
  std::string answer{};
};

// The dialog is modal, so the handler may hold the caller's Asked by reference: it is not used
// after DialogBox returns.
int Ask(HWND owner, Asked& a) {
  return DialogBox(0, win::WithLanguageBase(dusmora::kSpellDialog), owner,
                   [&a](HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
                     if (message == WM_INITDIALOG) {
                       SetDlgItemText(dlg, kLabel, dusmora::UiText(a.repeated ? kRepeatedWord : kNotInDictionary).c_str());
                       SetDlgItemText(dlg, kWordEdit, a.word.c_str());
                       const bool none = a.suggestions.empty();
                       const std::vector<std::string> lines =
                           none ? std::vector<std::string>{dusmora::UiText(kNoSuggestions)} : a.suggestions;
                       for (const std::string& s : lines) {
                         // The loan lives for one pass of the loop, which covers the message that
                         // uses its token.
                         win::PointerLoan loan(s.c_str());
                         SendDlgItemMessage(dlg, kSuggestions, LB_ADDSTRING, 0, loan.Token());
                       }
                       // With no suggestions the list holds only a notice, and disabling it keeps
                       // the notice from being picked as a word.
                       EnableWindow(GetDlgItem(dlg, kSuggestions), !none);
                       if (!none) {
                         SendDlgItemMessage(dlg, kSuggestions, LB_SETCURSEL, 0, 0);
                         // Selecting by message sends no LBN_SELCHANGE, so the first suggestion is
                         // copied into the edit field here. Pressing OK at once therefore applies
                         // it.
                         SetDlgItemText(dlg, kWordEdit, a.suggestions[0].c_str());
                       }
                       return TRUE;
                     }
                     if (message != WM_COMMAND) return FALSE;
                     // The control's number is all of wParam and the notification code is the high
                     // word of lParam, the 16-bit Windows layout.
                     if (wParam == kSuggestions && HIWORD(static_cast<DWORD>(lParam)) == LBN_SELCHANGE) {
                       const LRESULT i = SendDlgItemMessage(dlg, kSuggestions, LB_GETCURSEL, 0, 0);
                       // LB_GETCURSEL answers a negative value when nothing is selected.
                       if (i >= 0 && static_cast<size_t>(i) < a.suggestions.size())
                         SetDlgItemText(dlg, kWordEdit, a.suggestions[static_cast<size_t>(i)].c_str());
                       return TRUE;
                     }
                     switch (wParam) {
                       case kIgnore:
                       case kIgnoreAll:
                       case kChange:
                       case kChangeAll:
                       case kAdd:
                       case IDOK:
                       case IDCANCEL:
                         a.button = wParam == IDOK ? kChange : static_cast<int>(wParam);
                         // The text has to be read while the dialog and its edit field still
                         // exist.
                         a.answer = EditText(dlg);
                         EndDialog(dlg, a.button);
                         return TRUE;
                       default: return FALSE;
                     }
                   });
}

}  // namespace

int16_t ct_Speller::Correct(dusmora::SpellWord* word) {
  if (!word || !p_Engine) return dusmora::kSpellLeave;
  const std::string w = word->GetStr();
  if (i_LastFinding == dusmora::kSpellUnknown) {
    // An earlier Change All is applied without asking. The lookup uses the word exactly as the
    // text has it, and a repetition skips it because it needs its own decision.
    auto it = co_ChangeAll.find(w);
    if (it != co_ChangeAll.end()) {
      word->Assign(it->second.c_str());
      return dusmora::kSpellChangeAll;
    }
  }
  Asked a;
  a.repeated = i_LastFinding == dusmora::kSpellRepeated;
  a.word = w;
  // A repetition is corrected to the word once, as the text had it first.
  a.suggestions = a.repeated ? std::vector<std::string>{s_PreviousAsIs} : Suggest(w);
  if (Ask(h_Window, a) < 0) return dusmora::kSpellEnd;  // nobody can be asked
  // An answer that matches no suggestion was typed by the user. With "house" and "horse" offered,
  // "house" returns kSpellChange, while "hose" returns kSpellChangeCheck so that it is checked
  // again.
  const bool typed = std::find(a.suggestions.begin(), a.suggestions.end(), a.answer) == a.suggestions.end();
  switch (a.button) {
    case kIgnore: return dusmora::kSpellLeave;
    case kIgnoreAll:
      // CheckWord looks up both the word and its stem, so ignoring "abc" also covers "abc.", but
      // ignoring "abc." does not cover "abc".
      co_IgnoreAll.insert(w);
      return dusmora::kSpellIgnoreAll;
    case kAdd:
      // A repetition says nothing about whether the dictionary has the word, so nothing is added.
      if (a.repeated) return dusmora::kSpellLeave;
      AddUserWord(w.size() > 1 && w.back() == '.' ? w.substr(0, w.size() - 1) : w);
      // The word is not put into co_IgnoreAll; it is the engine that accepts it from now on.
      return dusmora::kSpellIgnoreAll;
    case kChange:
      // A repetition's correction is the word itself, taking the place of both.
      if (a.answer == w && !a.repeated) return dusmora::kSpellLeave;
      word->Assign(a.answer.c_str());
      return typed ? dusmora::kSpellChangeCheck : dusmora::kSpellChange;
    case kChangeAll:
      if (a.answer == w) {
        co_IgnoreAll.insert(w);
        return dusmora::kSpellIgnoreAll;
      }
      // Storing a repetition's answer would make later single occurrences of the word change too.
      if (!a.repeated) co_ChangeAll[w] = a.answer;
      word->Assign(a.answer.c_str());
      return dusmora::kSpellChangeAll;
    default: return dusmora::kSpellEnd;
  }
}

ct_Speller& GetSpeller() {
  static ct_Speller speller;
  return speller;
}
