/*
 * Holds one replaceable callback and forwards reported percentages to it while it is set.
 */
#include "engine/reflowprogress.h"

#include <utility>

namespace engine {

namespace {
ReflowProgressHook& Hook() {
  static ReflowProgressHook hook;
  return hook;
}
}  // namespace

ReflowProgressHook SetReflowProgressHook(ReflowProgressHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

void ReportReflowProgress(int percent) {
  // Calling an empty std::function would throw.
  if (Hook()) Hook()(percent);
}

}  // namespace engine
