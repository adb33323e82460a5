// What the carriage refused or noticed: frames dropped, connections
// refused or lost. Each note goes to the sink (standard error unless one
// is set) and is kept among the recent ones for tests and diagnostics.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace carriage {

void Note(const std::string& text);
// The last notes, oldest first (at most 256).
std::vector<std::string> RecentNotes();
void ClearNotes();
// An empty sink restores standard error.
void SetNoteSink(std::function<void(const std::string&)> sink);

}  // namespace carriage
