/*
 * Gives the translation windows their shared helpers: resuming the source window's search, looking
 * terms up through the terminology link, and asking questions built from string resources. The
 * functions keep no state of their own; LookUp works on the one ct_TermLink object, and
 * AskAboutTerm builds on LoadText.
 */
#include "translation/wintexts.h"

#include <cstdio>

#include "app/documents.h"
#include "app/messages.h"
#include "engine/txtrows.h"
#include "platform/owl/module.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"
#include "platform/win/kernel_global.h"
#include "translation/termedit.h"
#include "translation/termlink.h"
#include "windows/winset.h"

namespace transwin {

namespace {

// Longest term a question shows.
constexpr std::size_t kShownTerm = 120;

}  // namespace

void ContinueSearchOfSet(ct_WinSet& w) {
  if (w.po_Document != nullptr) w.po_Document->Send(kSetMaskSrc, UM_SEARCHCONTINUE, 0, 0);
}

std::vector<std::string> LookUp(const std::string& term) {
  ct_TermLink& link = ct_TermLink::Get();
  if (link.HasServer() && link.GetClient() == 0) {
    // Ending the block at its first byte makes it an empty string, so an old answer cannot be read
    // as this term's.
    if (void* block = GlobalLock(link.GetBlock(1))) {
      static_cast<char*>(block)[0] = '\0';
      GlobalUnlock(link.GetBlock(1));
    }
    return {};
  }
  link.BackgroundSearch(term.c_str());
  return link.LookupAnswers();
}

std::string LoadText(unsigned id) {
  char buffer[512] = {};
  LoadString(0, win::WithLanguageBase(static_cast<UINT>(id)), buffer, sizeof buffer);
  return buffer;
}

int AskAboutTerm(HWND owner, unsigned id, const std::string& term, unsigned captionId) {
  std::string shown = term.size() > kShownTerm ? term.substr(0, kShownTerm) + "..." : term;
  std::string pattern = LoadText(id);
  std::string text;
  const std::size_t at = pattern.find("%s");
  // The term is pasted in and not formatted, so a percent sign inside it stays plain text.
  if (at == std::string::npos)
    text = pattern;
  else
    text = pattern.substr(0, at) + shown + pattern.substr(at + 2);
  return MessageBox(owner, text.c_str(), LoadText(captionId).c_str(), MB_YESNO | MB_ICONQUESTION);
}

}  // namespace transwin
