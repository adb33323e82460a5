// Printing a text.
#include "windows/wintext.h"

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

// Only window-set windows print pairs.
int16_t ct_WinText::Print() {
  KB_REQUIRE(false, kb::mod::WinTextH, 139);
  return 0;
}

void ct_WinText::AddPrintResponses(std::vector<TResponseEntry>&) {}
