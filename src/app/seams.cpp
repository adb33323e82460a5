/*
 * Keeps replaceable links to other parts of the program, each with a fallback: a null link or
 * macro pointer selects the default object, and an empty function makes its call do nothing. The
 * two pointers are not owned, so their objects must stay alive until replaced or reset to null.
 */
#include "app/seams.h"

#include "app/macro_calls.h"

namespace app {

namespace {
TermLinkCalls g_NullLink;
TermLinkCalls* g_Link = nullptr;
MacroCalls* g_Macros = nullptr;
std::function<void()> g_DisplayChars;
std::function<void(TWindowsObject*, char)> g_AlignOptions;
}  // namespace

TermLinkCalls& GetTermLink() { return g_Link != nullptr ? *g_Link : g_NullLink; }
void SetTermLink(TermLinkCalls* link) { g_Link = link; }
MacroCalls& GetMacroSet() { return g_Macros != nullptr ? *g_Macros : ProgramMacroCalls(); }
void SetMacroSet(MacroCalls* macros) { g_Macros = macros; }

void SetDisplayCharsUpdate(std::function<void()> update) { g_DisplayChars = std::move(update); }
void UpdateDisplayChars() {
  if (g_DisplayChars) g_DisplayChars();
}

void SetAlignOptionsDialog(std::function<void(TWindowsObject*, char)> run) { g_AlignOptions = std::move(run); }
void RunAlignOptionsDialog(TWindowsObject* frame, char page) {
  if (g_AlignOptions) g_AlignOptions(frame, page);
}

}  // namespace app
