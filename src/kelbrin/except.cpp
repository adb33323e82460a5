#include "kelbrin/except.h"

#include <cstdlib>
#include <cstring>
#include <exception>

#include "kelbrin/modules.h"

namespace {

// The run time's abnormal end, as a handler.
void RunTimeAbort() { std::abort(); }

// Each guard writes a new mark, so the buffer tells the guards apart.
uint64_t g_NextGuardMark = 1;

// A throw that no guard catches ends here: the library's terminate, then the
// abnormal end.
[[noreturn]] void OutermostGuard() {
  kb::Terminate();
  std::abort();
}

}  // namespace

kb::JumpBuffer co_JumpBuf;
kb::ExcHandler pf_Terminate = &RunTimeAbort;
kb::ExcHandler pf_Unexpected = &kb::Terminate;
ct_ExcTypes co_ExcTypes;

kb::JumpBuffer* GetJumpBuf() { return &co_JumpBuf; }
ct_ExcTypes* GetExcTypes() { return &co_ExcTypes; }

ct_LocalJumpBuf::ct_LocalJumpBuf() : o_Saved(co_JumpBuf) {}
ct_LocalJumpBuf::~ct_LocalJumpBuf() { co_JumpBuf = o_Saved; }

ct_ExcTypes::ct_ExcTypes() {
  i_IntType = ct_ExcTypeNumber::Draw();
  i_SecondType = ct_ExcTypeNumber::Draw();
  i_CurrType = -1;
  kb::MarkGuard();
  std::set_terminate(&OutermostGuard);
}

void ct_ExcTypes::SetCurrExcType(int type) {
  KB_REQUIRE(i_CurrType == -1, kb::mod::Except, 50);
  i_CurrType = static_cast<int16_t>(type);
}

void ct_ExcTypes::ClearCurrExcType() {
  KB_REQUIRE(i_CurrType != -1, kb::mod::Except, 56);
  i_CurrType = -1;
}

void RaiseError(const int& code) {
  co_ExcTypes.i_Value = static_cast<int16_t>(code);
  co_ExcTypes.SetCurrExcType(co_ExcTypes.i_IntType);
  co_ExcTypes.pc_TypeName = "int";
  throw kb::IntError{co_ExcTypes.i_Value};
}

namespace kb {

void Terminate() {
  if (ExcHandler handler = pf_Terminate) handler();
  else RunTimeAbort();
}

void Unexpected() {
  if (ExcHandler handler = pf_Unexpected) handler();
  else Terminate();
}

ExcHandler SetTerminate(ExcHandler handler) {
  ExcHandler previous = pf_Terminate;
  pf_Terminate = handler;
  return previous;
}

ExcHandler SetUnexpected(ExcHandler handler) {
  ExcHandler previous = pf_Unexpected;
  pf_Unexpected = handler;
  return previous;
}

void MarkGuard() {
  const uint64_t mark = g_NextGuardMark++;
  co_JumpBuf = JumpBuffer{};
  std::memcpy(co_JumpBuf.ab_Bytes, &mark, sizeof mark);
}

}  // namespace kb
