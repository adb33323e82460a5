/*
 * Keeps the latest 256 notes in memory, dropping the oldest, and passes each one to the sink or,
 * with none set, to standard error. The shared state has no lock, so calls must not overlap across
 * threads.
 */
#include "platform/carriage/log.h"

#include <cstdio>
#include <deque>

namespace carriage {
namespace {

constexpr size_t kKept = 256;
std::deque<std::string> g_Notes;
std::function<void(const std::string&)> g_Sink;

}  // namespace

void Note(const std::string& text) {
  g_Notes.push_back(text);
  if (g_Notes.size() > kKept) g_Notes.pop_front();
  // The note is stored first, so a sink that calls RecentNotes already finds it there.
  if (g_Sink) {
    g_Sink(text);
  } else {
    std::fprintf(stderr, "carriage: %s\n", text.c_str());
  }
}

std::vector<std::string> RecentNotes() { return {g_Notes.begin(), g_Notes.end()}; }
void ClearNotes() { g_Notes.clear(); }
void SetNoteSink(std::function<void(const std::string&)> sink) { g_Sink = std::move(sink); }

}  // namespace carriage
