#include "app/seams.h"

namespace app {

namespace {
TermLinkCalls g_NullLink;
TermLinkCalls* g_Link = nullptr;
MacroCalls g_NullMacros;
MacroCalls* g_Macros = nullptr;
}  // namespace

TermLinkCalls& GetTermLink() { return g_Link != nullptr ? *g_Link : g_NullLink; }
void SetTermLink(TermLinkCalls* link) { g_Link = link; }
MacroCalls& GetMacroSet() { return g_Macros != nullptr ? *g_Macros : g_NullMacros; }
void SetMacroSet(MacroCalls* macros) { g_Macros = macros; }

}  // namespace app
