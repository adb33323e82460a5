// Where the library's work goes, as the program tells it.
#include <unistd.h>

#include "platform/plodrin/plodrin.h"

namespace {
// An empty function means that no source was set. ImportDir() and PairCodes() test for this, as
// calling an empty std::function throws.
std::function<std::string()> g_ImportDir{};
std::function<std::pair<std::string, std::string>()> g_PairCodes{};
}  // namespace

namespace plodrin {

void SetImportDirSource(std::function<std::string()> source) { g_ImportDir = std::move(source); }

std::string ImportDir() {
  if (g_ImportDir) return g_ImportDir();
  char buffer[4096] = {};
  // getcwd gives null when it fails, for example when the path does not fit the buffer.
  return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

void SetPairCodeSource(std::function<std::pair<std::string, std::string>()> source) { g_PairCodes = std::move(source); }

std::pair<std::string, std::string> PairCodes() { return g_PairCodes ? g_PairCodes() : std::pair<std::string, std::string>{}; }

}  // namespace plodrin
