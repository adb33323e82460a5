#include "kelbrin/stred.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "kelbrin/regexpr.h"
#include "kelbrin/subst.h"

void ct_StrEd::Assign(String* s) {
  KB_REQUIRE(s != nullptr, kb::mod::StrEd, 34);
  po_Str = s;
  Reset(0);
}

void ct_StrEd::SetSearch(const char* what, const char* repl, int csens, int reset) {
  KB_REQUIRE(what != nullptr && what[0] != '\0' && repl != nullptr, kb::mod::StrEd, 48);
  if (what[1] == '\0') {
    i_Kind = kChar;
    c_Char = what[0];
  } else {
    i_Kind = kText;
    pc_Search = what;
  }
  pc_Repl = repl;
  i_ReplLen = static_cast<int>(std::strlen(repl));
  i_CSens = static_cast<int16_t>(csens);
  i_EmptyMatch = 0;
  if (reset) Reset(0);
}

void ct_StrEd::SetSearch(ct_RegExpr* e, const char* repl, int reset) {
  KB_REQUIRE(e != nullptr && e->i_Valid && repl != nullptr, kb::mod::StrEd, 77);
  i_Kind = kRegExpr;
  po_RegExpr = e;
  pc_Repl = repl;
  i_ReplLen = static_cast<int>(std::strlen(repl));
  i_EmptyMatch = 0;
  if (reset) Reset(0);
}

void ct_StrEd::SetSearch(ct_SubstExpr* e, int reset) {
  KB_REQUIRE(e != nullptr && e->i_Valid, kb::mod::StrEd, 95);
  i_Kind = kSubstExpr;
  po_SubstExpr = e;
  i_EmptyMatch = 0;
  if (reset) Reset(0);
}

void ct_StrEd::Reset(unsigned pos) {
  i_Ready = 1;
  i_Found = 0;
  i_Pos = static_cast<int>(pos);
  i_Len = 0;
  i_EmptyMatch = 0;
}

bool ct_StrEd::Searchable() const { return i_Kind != kNone && po_Str != nullptr && i_Ready == 1 && i_Pos >= 0; }

// Steps 1 and 2 of a search over a text of len bytes: behind the last match
// or replacement, one more byte behind an empty match. False when an empty
// match at the end leaves nothing to search.
bool ct_StrEd::Advance(int len) {
  i_Pos += i_Len;
  KB_REQUIRE(i_Pos <= len, kb::mod::StrEd, 123);
  if (i_EmptyMatch) {
    // An empty match would be found again at the same place.
    if (i_Pos == len) {
      i_Ready = i_Found = 0;
      return false;
    }
    ++i_Pos;
  }
  return true;
}

// The next occurrence in text from offset from: its offset or -1; i_Len
// becomes its length.
int ct_StrEd::Find(const char* text, int from) {
  switch (i_Kind) {
    case kChar: {
      KB_REQUIRE(c_Char != '\0', kb::mod::StrEd, 139);
      const char* at = text + from;
      const char* hit = i_CSens ? std::strchr(at, c_Char) : IFirstChar(at, c_Char);
      i_Len = 1;
      return hit ? static_cast<int>(hit - text) : -1;
    }
    case kText: {
      KB_REQUIRE(pc_Search != nullptr, kb::mod::StrEd, 144);
      const char* at = text + from;
      const char* hit = i_CSens ? std::strstr(at, pc_Search) : IFirstSub(at, pc_Search);
      i_Len = static_cast<int>(std::strlen(pc_Search));
      return hit ? static_cast<int>(hit - text) : -1;
    }
    case kRegExpr: {
      KB_REQUIRE(po_RegExpr != nullptr, kb::mod::StrEd, 149);
      int pos = from;
      unsigned len = 0;
      po_RegExpr->Search(text, pos, len, 1);
      i_Len = static_cast<int>(len);
      return pos;
    }
    case kSubstExpr: {
      KB_REQUIRE(po_SubstExpr != nullptr, kb::mod::StrEd, 153);
      int pos = from;
      unsigned len = 0;
      po_SubstExpr->Search(text, pos, len);
      i_Len = static_cast<int>(len);
      return pos;
    }
    default:
      KB_REQUIRE(false, kb::mod::StrEd, 157);
      return -1;
  }
}

void ct_StrEd::SetFound(int pos) {
  i_Pos = pos;
  i_Found = i_Ready = pos >= 0;
  i_EmptyMatch = i_Len == 0;
}

void ct_StrEd::Search() {
  KB_REQUIRE(Searchable(), kb::mod::StrEd, 121);
  if (!Advance(static_cast<int>(po_Str->GetLen()))) return;
  SetFound(Find(po_Str->GetStr(), i_Pos));
}

// The search data and replacement of the kind, checked before replacing.
void ct_StrEd::RequireReplacement() const {
  switch (i_Kind) {
    case kChar:
      KB_REQUIRE(c_Char != '\0' && pc_Repl != nullptr, kb::mod::StrEd, 184);
      break;
    case kText:
      KB_REQUIRE(pc_Search != nullptr && pc_Repl != nullptr, kb::mod::StrEd, 189);
      break;
    case kRegExpr:
      KB_REQUIRE(po_RegExpr != nullptr && pc_Repl != nullptr, kb::mod::StrEd, 194);
      break;
    case kSubstExpr:
      KB_REQUIRE(po_SubstExpr != nullptr, kb::mod::StrEd, 199);
      break;
    default:
      KB_REQUIRE(false, kb::mod::StrEd, 217);
  }
}

void ct_StrEd::Replace() {
  KB_REQUIRE(Searchable() && i_Found == 1, kb::mod::StrEd, 177);
  RequireReplacement();
  const auto pos = static_cast<unsigned>(i_Pos);
  const auto len = static_cast<unsigned>(i_Len);
  if (i_Kind == kSubstExpr) {
    // The substitution is built before the string changes: its registers
    // point into the string.
    const unsigned n = po_SubstExpr->GetSubstLen();
    char local[256];
    char* buf = local;
    if (n > 255) {
      buf = new (std::nothrow) char[n + 1];
      KB_REQUIRE(buf != nullptr, kb::mod::StrEd, 204);
    }
    po_SubstExpr->CopySubstString(buf, n + 1);
    po_Str->Repl(pos, len, buf, n);
    if (buf != local) delete[] buf;
    i_Len = static_cast<int>(n);
  } else {
    po_Str->Repl(pos, len, pc_Repl, static_cast<unsigned>(i_ReplLen));
    // The text changed: candidates the expression remembers are stale.
    if (i_Kind == kRegExpr) po_RegExpr->ClearOldPosis();
    i_Len = i_ReplLen;
  }
  i_Found = 0;
}

namespace {

// The longest string element anywhere in the expression: a negated string
// looks back as many bytes as it has, and treats a position within that
// many bytes of the text's start apart.
std::size_t LongestString(const ct_RegExpr* expr) {
  std::size_t longest = 0;
  for (const ct_RegExpr* t = expr; t; t = t->po_NextTerm)
    for (const ct_SimpleExpr* e = t->po_Elements; e; e = e->po_Next) {
      if (e->i_Kind == ct_SimpleExpr::kString && e->pc_Text) longest = std::max(longest, std::strlen(e->pc_Text));
      if (e->i_Kind == ct_SimpleExpr::kGroup) longest = std::max(longest, LongestString(e->po_Group));
    }
  return longest;
}

}  // namespace

// How many bytes before its position a search may read: one for line starts
// and negated characters, a negated string's length.
std::size_t ct_StrEd::LookBack() const {
  std::size_t back = 1;
  if (i_Kind == kRegExpr && po_RegExpr) back = std::max(back, LongestString(po_RegExpr));
  if (i_Kind == kSubstExpr && po_SubstExpr)
    for (const auto* e = po_SubstExpr->po_Search; e; e = e->po_Next)
      if (e->po_Expr) back = std::max(back, LongestString(e->po_Expr));
  return back;
}

// Search and Replace in one pass over a copy of the string: the part before
// the search position is finished (done), the part from it on is still the
// original text (rest). Replacing in place would move the rest once per
// replacement. Each search sees what it would see in the edited string:
// the text from the position on, as many bytes before it as the search may
// read (written in front of the rest), and whether the position is within
// that many bytes of the text's start.
void ct_StrEd::ReplaceAll() {
  KB_REQUIRE(Searchable(), kb::mod::StrEd, 226);
  const size_t length = po_Str->GetLen();
  const size_t back = LookBack();
  std::string copy(back + length + 1, '\0');  // room in front of the text
  std::memcpy(copy.data() + back, po_Str->GetStr(), length);
  char* const original = copy.data() + back;
  size_t restAt = 0;  // offset in original of the first byte of rest
  std::string done;
  done.reserve(length);
  // Moves rest up to the edited string's offset pos into done.
  auto finishTo = [&](int pos) {
    const size_t n = static_cast<size_t>(pos) - done.size();
    done.append(original + restAt, n);
    restAt += n;
  };
  for (;;) {
    const size_t total = done.size() + (length - restAt);
    if (!Advance(static_cast<int>(total))) break;
    finishTo(i_Pos);
    // The bytes in front of rest were read into done already.
    char* rest = original + restAt;
    const size_t before = std::min(back, done.size());
    std::memcpy(rest - before, done.data() + done.size() - before, before);
    const char* text = rest - before;
    const int at = Find(text, static_cast<int>(rest - text));
    SetFound(at < 0 ? -1 : static_cast<int>(done.size()) + at - static_cast<int>(rest - text));
    if (!i_Found) break;

    KB_REQUIRE(Searchable() && i_Found == 1, kb::mod::StrEd, 177);
    RequireReplacement();
    finishTo(i_Pos);
    const size_t n = i_Kind == kSubstExpr ? po_SubstExpr->GetSubstLen() : static_cast<size_t>(i_ReplLen);
    if (total - static_cast<size_t>(i_Len) + n > String::kMaxLen) {
      // Too long for a string: the string itself refuses it.
      done.append(original + restAt);
      po_Str->Assign(done.c_str(), static_cast<unsigned>(done.size()));
      Replace();
      return;
    }
    const size_t at0 = done.size();
    if (i_Kind == kSubstExpr) {
      done.resize(at0 + n);
      po_SubstExpr->CopySubstString(done.data() + at0, n + 1);
    } else {
      done.append(pc_Repl, n);
      if (i_Kind == kRegExpr) po_RegExpr->ClearOldPosis();
    }
    restAt += static_cast<size_t>(i_Len);
    i_Len = static_cast<int>(n);
    i_Found = 0;
  }
  done.append(original + restAt);
  po_Str->Assign(done.c_str(), static_cast<unsigned>(done.size()));
}

int ct_StrEd::ReplaceAllRecursive() {
  KB_REQUIRE(Searchable(), kb::mod::StrEd, 239);
  for (unsigned done = 0;; ++done) {
    Search();
    if (!i_Found) return 1;
    if (done == kMaxRecursiveReplacements) return 0;
    const unsigned replLen =
        i_Kind == kSubstExpr ? po_SubstExpr->GetSubstLen() : static_cast<unsigned>(i_ReplLen);
    if (po_Str->GetLen() - static_cast<unsigned>(i_Len) + replLen > String::kMaxLen) return 0;
    Replace();
    i_Len = 0;
  }
}

int ct_StrEd::GetPos() const {
  KB_REQUIRE(i_Ready || i_Found, kb::mod::StrEd, 260);
  return i_Pos;
}

int ct_StrEd::GetLen() const {
  KB_REQUIRE(i_Ready || i_Found, kb::mod::StrEd, 267);
  return i_Len;
}
