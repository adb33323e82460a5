// The walk of a text-mode read over one window: the runs between carriage
// returns go to a sink, the walk stops at the delimiter, at the end of the
// window, or where the read's room ends. Both delimited reads (into a
// buffer and into a string) are this walk with their own sink; the search
// for the next carriage return or delimiter uses the widest vectors the
// processor has, chosen once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kb::textwalk {

// Where a walk over a window stopped.
struct Step {
  size_t u_Taken = 0;     // window bytes taken, dropped carriage returns included
  bool b_AtDelim = false;  // stopped in front of the delimiter, not taken
  bool b_Full = false;     // the room ended before the next byte
};

// A sink takes the runs of characters to store, in order; a run points into
// the window and stays valid until the window moves.
class RunSink {
 public:
  virtual void Take(const char* p, size_t n) = 0;

 protected:
  ~RunSink() = default;
};

// Walks the avail bytes at p. room counts what may still be taken: the
// characters stored, and the carriage returns too when crCounts is set. A
// carriage return that the room no longer allows (crCounts) ends the walk
// as full; so does any other byte beyond the room. The delimiter is looked
// at before the room: a delimiter right behind the last byte the room
// allows still stops the walk at it.
//
// Into a buffer, the search stores the bytes it tests as it goes, so the
// room's bytes of out behind the characters stored may be overwritten.
Step Walk(const char* p, size_t avail, int32_t& room, bool crCounts, char delim, char* out, size_t& stored);
Step Walk(const char* p, size_t avail, int32_t& room, bool crCounts, char delim, RunSink& sink);

// Test seam: on, every walk uses the vectors that every processor of the
// target has, whatever this one offers; returns the setting before.
bool UseBaseVectors(bool on);

}  // namespace kb::textwalk
