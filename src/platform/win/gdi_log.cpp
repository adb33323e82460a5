// The drawing log: one list, appended to while it runs.
#include "platform/win/gdi_log.h"

namespace gdi {

namespace {
struct LogState {
  bool running = false;
  std::vector<GdiOp> ops{};
};
LogState& L() {
  static LogState state;
  return state;
}
}  // namespace

void StartGdiLog() { L().running = true; }
void StopGdiLog() { L().running = false; }
bool GdiLogRunning() { return L().running; }
const std::vector<GdiOp>& GdiLog() { return L().ops; }
void ClearGdiLog() { L().ops.clear(); }
void LogGdiOp(GdiOp op) {
  if (L().running) L().ops.push_back(std::move(op));
}

}  // namespace gdi
