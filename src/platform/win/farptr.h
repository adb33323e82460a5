// Pointers that travel in a 32-bit lParam.
//
// Messages and hooks hand records (CREATESTRUCT, WINDOWPOS, EVENTMSG, text
// buffers) to their receivers through lParam, which stays 32 bits wide.
// A native pointer does not fit, so the sender lends it: the loan is a
// 32-bit token valid until it is returned, and the receiver turns the token
// back into the pointer. An unknown or returned token gives nullptr.
#pragma once

#include "platform/win/types.h"

namespace win {

LPARAM LendPointer(const void* pointer);
void ReturnPointer(LPARAM token);
void* BorrowedPointer(LPARAM token);

template <class T>
T* FarPointer(LPARAM token) {
  return static_cast<T*>(BorrowedPointer(token));
}

// Lends a pointer for the lifetime of the object (one message call).
class PointerLoan {
 public:
  explicit PointerLoan(const void* pointer) : l_Token(pointer ? LendPointer(pointer) : 0) {}
  ~PointerLoan() {
    if (l_Token != 0) ReturnPointer(l_Token);
  }
  PointerLoan(const PointerLoan&) = delete;
  PointerLoan& operator=(const PointerLoan&) = delete;
  LPARAM Token() const { return l_Token; }

 private:
  LPARAM l_Token = 0;
};

}  // namespace win
