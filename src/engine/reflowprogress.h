// How far a long layout of display lines has come: the layout reports the
// percentage, and whoever shows it (the main frame's status text) sets the
// hook. Without a hook nothing happens, so the engine runs without a frame.
#pragma once

#include <functional>

namespace engine {

using ReflowProgressHook = std::function<void(int percent)>;

// An empty hook removes it. Returns the previous one.
ReflowProgressHook SetReflowProgressHook(ReflowProgressHook hook);
// percent runs from 0 to 100.
void ReportReflowProgress(int percent);

}  // namespace engine
