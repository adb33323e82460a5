// Character classes of the interface, in the Windows-1252 code page the
// layer's keyboard and system texts use.
#include "kelbrin/charstr.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/user.h"

namespace {

bool IsUpper1252(BYTE c) {
  if (c >= 'A' && c <= 'Z') return true;
  // The capitals that lie outside the main block, among the codes 0x80 to 0x9F.
  if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F) return true;
  // 0xD7 is the multiplication sign, in the middle of the capitals.
  return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}

}  // namespace

// The cast keeps codes from 0x80 up from turning negative where char is signed.
BOOL IsCharAlpha(char ch) { return win::IsLetter1252(static_cast<BYTE>(ch)) ? TRUE : FALSE; }

BOOL IsCharAlpha(char ch, int languageType) {
  // Digits are taken out first, since the test below accepts them along with letters.
  if (ch >= '0' && ch <= '9') return FALSE;
  return ::IsCharAlphaNumeric(ch, languageType) != 0 ? TRUE : FALSE;
}

BOOL IsCharAlphaNumeric(char ch) {
  BYTE c = static_cast<BYTE>(ch);
  return (c >= '0' && c <= '9') || win::IsLetter1252(c) ? TRUE : FALSE;
}

BOOL IsCharUpper(char ch) { return IsUpper1252(static_cast<BYTE>(ch)) ? TRUE : FALSE; }

BOOL IsCharLower(char ch) {
  BYTE c = static_cast<BYTE>(ch);
  // A letter that is not a capital counts as lower, so IsCharUpper and IsCharLower are never both
  // true.
  return win::IsLetter1252(c) && !IsUpper1252(c) ? TRUE : FALSE;
}
