/*
 * Keeps one program-wide table from 32-bit tokens to lent pointers: lending adds an entry,
 * borrowing only looks it up, and returning erases it. A null pointer is never stored; it lends as
 * 0.
 */
#include "platform/win/farptr.h"

#include <unordered_map>

namespace win {
namespace {

struct LoanTable {
  std::unordered_map<LPARAM, const void*> loans{};
  uint32_t next = 0;
};

LoanTable& Loans() {
  static LoanTable table;
  return table;
}

}  // namespace

LPARAM LendPointer(const void* pointer) {
  if (pointer == nullptr) return 0;
  LoanTable& t = Loans();
  // Tokens are positive and skip 0 and the values callers use as "none" (-1).
  for (;;) {
    t.next = (t.next + 1) & 0x3FFFFFFF;
    LPARAM token = static_cast<LPARAM>(t.next | 0x40000000);
    // emplace fails for a token still on loan, so after the counter wraps the loop moves on to a
    // free one.
    if (t.loans.emplace(token, pointer).second) return token;
  }
}

void ReturnPointer(LPARAM token) { Loans().loans.erase(token); }

void* BorrowedPointer(LPARAM token) {
  auto& loans = Loans().loans;
  auto it = loans.find(token);
  return it == loans.end() ? nullptr : const_cast<void*>(it->second);
}

}  // namespace win
