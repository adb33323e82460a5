// Hook chains: journal record and playback, message filters.
#include <algorithm>

#include "platform/win/farptr.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace win::detail {

bool HasHook(int type) {
  for (const Hook& h : S().hooks)
    if (h.type == type) return true;
  return false;
}

// Calls the newest hook of the type; it passes on with CallNextHookEx.
LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = S().hooks;
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
    if (it->type != type) continue;
    HOOKPROC proc = it->proc;  // the hook may remove itself while it runs
    return proc(code, wParam, lParam);
  }
  return 0;
}

}  // namespace win::detail

HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE, HTASK) {
  if (!proc) return 0;
  // The kinds the layer calls; others would never run, so they are refused.
  if (type != WH_MSGFILTER && type != WH_JOURNALRECORD && type != WH_JOURNALPLAYBACK && type != WH_SYSMSGFILTER)
    return 0;
  State& s = S();
  Hook h;
  h.id = s.nextHook++;
  h.type = type;
  h.proc = std::move(proc);
  s.hooks.push_back(std::move(h));
  if (type == WH_JOURNALPLAYBACK) s.playbackFetched = false;
  return s.hooks.back().id;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = S().hooks;
  auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.id == hook; });
  if (it == hooks.end()) return FALSE;
  if (it->type == WH_JOURNALPLAYBACK) S().playbackFetched = false;
  hooks.erase(it);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = S().hooks;
  auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.id == hook; });
  int type = 0;
  if (it == hooks.end()) {
    return 0;  // an unhooked caller passing on: nobody after it
  }
  type = it->type;
  // Older hooks of the same type sit before it in the list.
  for (auto r = std::make_reverse_iterator(it); r != hooks.rend(); ++r) {
    if (r->type != type) continue;
    HOOKPROC proc = r->proc;
    return proc(code, wParam, lParam);
  }
  return 0;
}

BOOL CallMsgFilter(MSG* msg, int code) {
  if (msg == nullptr) return FALSE;
  win::PointerLoan loan(msg);
  if (HasHook(WH_SYSMSGFILTER) && CallHooks(WH_SYSMSGFILTER, code, 0, loan.Token()) != 0) return TRUE;
  if (HasHook(WH_MSGFILTER) && CallHooks(WH_MSGFILTER, code, 0, loan.Token()) != 0) return TRUE;
  return FALSE;
}

namespace win {

bool TakeProcInstanceFailure() {
  detail::State& s = detail::S();
  if (s.procInstanceFailures <= 0) return false;
  --s.procInstanceFailures;
  return true;
}

void FailNextProcInstance(int count) { detail::S().procInstanceFailures = count; }

}  // namespace win
