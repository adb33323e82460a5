// Exception emulation: operations that cannot complete throw an int error
// code to the nearest enclosing guard. The throw is a C++ exception, so
// destructors of the abandoned frames run; the global jump buffer, the guard
// that saves and restores it, and the record of the exception in flight
// behave as the callers of the library expect.
#pragma once

#include <cxxabi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "kelbrin/assert.h"

namespace kb {

// The global jump buffer. A guard writes its own mark into it; the library
// copies it only as a whole.
struct JumpBuffer {
  unsigned char ab_Bytes[20] = {};
};
static_assert(sizeof(JumpBuffer) == 20);

// What RaiseError throws. Final and not derived from std::exception, so a
// handler of standard exceptions never swallows an error code.
struct IntError final {
  int i_Code = 0;
};

using ExcHandler = void (*)();

}  // namespace kb

extern kb::JumpBuffer co_JumpBuf;
kb::JumpBuffer* GetJumpBuf();

// Saves the buffer of the enclosing guard for the time of an inner one.
class ct_LocalJumpBuf {
 public:
  ct_LocalJumpBuf();
  ~ct_LocalJumpBuf();
  ct_LocalJumpBuf(const ct_LocalJumpBuf&) = delete;
  ct_LocalJumpBuf& operator=(const ct_LocalJumpBuf&) = delete;

 private:
  kb::JumpBuffer o_Saved{};
};

// Draws the type numbers of the exception kinds.
struct ct_ExcTypeNumber {
  static int16_t Draw() { return i_Number++; }
  static inline int16_t i_Number = 0;
};

// Which kind of exception is in flight.
class ct_ExcTypes {
 public:
  // Draws the int type number, then the second one; nothing in flight.
  // The one instance also sets the outermost guard.
  ct_ExcTypes();
  ct_ExcTypes(const ct_ExcTypes&) = delete;
  ct_ExcTypes& operator=(const ct_ExcTypes&) = delete;

  // Internal error EXCEPT C50 when an exception is already in flight.
  void SetCurrExcType(int type);
  // Internal error EXCEPT C56 when none is in flight.
  void ClearCurrExcType();
  bool InFlight() const { return i_CurrType != -1; }

  int16_t i_CurrType = -1;            // type number in flight, -1 for none
  const char* pc_TypeName = nullptr;  // set by the thrower ("int")
  int16_t i_IntType = 0;              // type number of int exceptions
  int16_t i_Value = 0;                // the thrown int error code
  int16_t i_SecondType = 0;           // drawn at construction, thrown by nobody
};

extern ct_ExcTypes co_ExcTypes;
ct_ExcTypes* GetExcTypes();

// Throws the error code to the innermost guard: records it as the int value,
// marks an int exception in flight and throws kb::IntError.
[[noreturn]] void RaiseError(const int& code);

// The handlers called when a throw finds no guard. At load pf_Terminate is
// the run time's abort and pf_Unexpected calls kb::Terminate.
extern kb::ExcHandler pf_Terminate;
extern kb::ExcHandler pf_Unexpected;

namespace kb {

void Terminate();   // calls pf_Terminate (abort when it is null)
void Unexpected();  // calls pf_Unexpected (Terminate when it is null)
ExcHandler SetTerminate(ExcHandler handler);   // returns the previous one
ExcHandler SetUnexpected(ExcHandler handler);  // returns the previous one

// Writes a fresh guard mark into co_JumpBuf, as setting a guard does.
void MarkGuard();

// A guarded block for int error codes. Runs `body`; gives nullopt when it
// returns normally, the error code when it raised one. The record is cleared
// and the enclosing guard's buffer is active again when this returns; any
// other exception passes through to the enclosing guard unchanged.
template <class Body>
std::optional<int> CatchInt(Body&& body) {
  try {
    ct_LocalJumpBuf saved;
    MarkGuard();
    std::forward<Body>(body)();
  } catch (const IntError&) {
    if (co_ExcTypes.i_CurrType != co_ExcTypes.i_IntType) throw;
    const int code = co_ExcTypes.i_Value;
    co_ExcTypes.ClearCurrExcType();
    return code;
  }
  return std::nullopt;
}

// A guarded block that handles every kind of exception: gives true when
// `body` threw, after clearing the record of the exception in flight.
// Failures of the internal-error test seam and thread cancellation pass.
template <class Body>
bool CatchAny(Body&& body) {
  try {
    ct_LocalJumpBuf saved;
    MarkGuard();
    std::forward<Body>(body)();
  } catch (const InternalError&) {
    throw;
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (...) {
    if (co_ExcTypes.InFlight()) co_ExcTypes.ClearCurrExcType();
    return true;
  }
  return false;
}

}  // namespace kb
