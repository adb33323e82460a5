// An element for the collection tests that logs its default constructions,
// copies, assignments and destructions.
#pragma once

#include <cstdint>
#include <vector>

struct Probe {
  Probe() { ++defaults; }
  explicit Probe(int32_t v) : id(v) {}
  Probe(const Probe& other) : id(other.id) { ++copies; }
  Probe& operator=(const Probe& other) {
    id = other.id;
    ++assigns;
    return *this;
  }
  ~Probe() { destroyed.push_back(id); }

  int32_t id = 0;
  static inline int defaults = 0;
  static inline int copies = 0;
  static inline int assigns = 0;
  static inline std::vector<int32_t> destroyed;
  static void Reset() {
    defaults = copies = assigns = 0;
    destroyed.clear();
  }
};
