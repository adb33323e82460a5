// The program's check of itself: a term base in memory marks a row and
// answers a lookup as the editor relies on. An empty text means it passed.
#pragma once

#include <string>

namespace vandelix {
std::string RunSelfTest();
}
