// What the translation windows share: the word or block at a window's
// cursor, the set's source window told to go on searching, the program's
// strings and the questions of the term check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"

class ct_WinSet;
class ct_WinText;

namespace transwin {

// UM_SEARCHCONTINUE to the source window of the window's set.
void ContinueSearchOfSet(ct_WinSet& window);
// The translations the terminology program knows for a term (block 1 of
// the link after the lookup); none when it cannot be asked, never the
// previous term's.
std::vector<std::string> LookUp(const std::string& term);
// String id of the program's table, with the interface language's base.
std::string LoadText(unsigned id);
// The question of string id with the term in place of its %s, shortened
// with "..." when long; the caption is string captionId. IDYES or IDNO.
int AskAboutTerm(HWND owner, unsigned id, const std::string& term, unsigned captionId);

}  // namespace transwin
