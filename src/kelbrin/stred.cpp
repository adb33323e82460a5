#include "kelbrin/stred.h"

#include <cstring>
#include <new>

#include "kelbrin/assert.h"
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

void ct_StrEd::Search() {
  KB_REQUIRE(Searchable(), kb::mod::StrEd, 121);
  i_Pos += i_Len;
  const int strLen = static_cast<int>(po_Str->GetLen());
  KB_REQUIRE(i_Pos <= strLen, kb::mod::StrEd, 123);
  if (i_EmptyMatch) {
    // An empty match would be found again at the same place.
    if (i_Pos == strLen) {
      i_Ready = i_Found = 0;
      return;
    }
    ++i_Pos;
  }
  const auto from = static_cast<unsigned>(i_Pos);
  switch (i_Kind) {
    case kChar:
      KB_REQUIRE(c_Char != '\0', kb::mod::StrEd, 139);
      i_Pos = po_Str->First(c_Char, from, i_CSens);
      i_Len = 1;
      break;
    case kText:
      KB_REQUIRE(pc_Search != nullptr, kb::mod::StrEd, 144);
      i_Pos = po_Str->First(pc_Search, from, i_CSens);
      i_Len = static_cast<int>(std::strlen(pc_Search));
      break;
    case kRegExpr: {
      KB_REQUIRE(po_RegExpr != nullptr, kb::mod::StrEd, 149);
      unsigned len = 0;
      po_RegExpr->Search(po_Str->GetStr(), i_Pos, len, 1);
      i_Len = static_cast<int>(len);
      break;
    }
    case kSubstExpr: {
      KB_REQUIRE(po_SubstExpr != nullptr, kb::mod::StrEd, 153);
      unsigned len = 0;
      po_SubstExpr->Search(po_Str->GetStr(), i_Pos, len);
      i_Len = static_cast<int>(len);
      break;
    }
    default:
      KB_REQUIRE(false, kb::mod::StrEd, 157);
  }
  i_Found = i_Ready = i_Pos >= 0;
  i_EmptyMatch = i_Len == 0;
}

void ct_StrEd::Replace() {
  KB_REQUIRE(Searchable() && i_Found == 1, kb::mod::StrEd, 177);
  const auto pos = static_cast<unsigned>(i_Pos);
  const auto len = static_cast<unsigned>(i_Len);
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
    case kSubstExpr: {
      KB_REQUIRE(po_SubstExpr != nullptr, kb::mod::StrEd, 199);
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
      i_Found = 0;
      return;
    }
    default:
      KB_REQUIRE(false, kb::mod::StrEd, 217);
  }
  po_Str->Repl(pos, len, pc_Repl, static_cast<unsigned>(i_ReplLen));
  // The text changed: candidates the expression remembers are stale.
  if (i_Kind == kRegExpr) po_RegExpr->ClearOldPosis();
  i_Len = i_ReplLen;
  i_Found = 0;
}

void ct_StrEd::ReplaceAll() {
  KB_REQUIRE(Searchable(), kb::mod::StrEd, 226);
  for (;;) {
    Search();
    if (!i_Found) return;
    Replace();
  }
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
