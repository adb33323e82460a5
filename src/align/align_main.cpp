// Aligns two texts without a user, for scripts: each text file holds one
// segment per line, its extension is the language code. Prints one line per
// pair: the line numbers of the source and of the target that the pair
// holds, comma-separated, split by a tab.
//
//   corvane_align_run SETTINGS FORMAT SOURCE TARGET [DICTIONARY]
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "align/dicts.h"
#include "align/listaccess.h"
#include "align/table.h"
#include "align/unattended.h"
#include "platform/win/script.h"

namespace {

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot + 1);
}

std::string Join(const std::vector<int>& numbers) {
  std::string out;
  for (const int n : numbers) out += (out.empty() ? "" : ",") + std::to_string(n);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    std::fprintf(stderr, "usage: %s SETTINGS FORMAT SOURCE TARGET [DICTIONARY]\n", argv[0]);
    return 2;
  }
  // A box nobody can answer is reported and taken as Cancel.
  win::SetStallHandler([](const char* what) { std::fprintf(stderr, "corvane_align_run: %s\n", what); });
  ct_AlignTable& table = GetAlignTable();
  if (!table.LoadOptions(argv[1]) || !table.LoadTagTables(argv[1], argv[2])) {
    std::fprintf(stderr, "corvane_align_run: settings %s not usable\n", argv[1]);
    return 1;
  }
  if (argc == 6 && !GetAlignDicts().LoadDictionary(argv[5])) {
    std::fprintf(stderr, "corvane_align_run: dictionary %s not usable\n", argv[5]);
    return 1;
  }
  std::vector<std::string> sourceLines, targetLines;
  if (!ReadLines(argv[3], sourceLines) || !ReadLines(argv[4], targetLines)) {
    std::fprintf(stderr, "corvane_align_run: cannot read the texts\n");
    return 1;
  }
  ct_SegmentListAccess source(sourceLines, Extension(argv[3])), target(targetLines, Extension(argv[4]));
  // Statistics are neither learnt nor written by a script's run.
  ct_AlignOptions options;
  table.GetOptions(options);
  options.AccStat = 0;
  table.SetOptions(options);
  const ct_UnattendedResult result = RunUnattended(source, target, "");
  for (const ct_AlignedPair& p : AlignedPairs(source, target))
    std::printf("%s\t%s\n", Join(p.source).c_str(), Join(p.target).c_str());
  std::fprintf(stderr, "steps %d, questions %d%s\n", result.steps, result.questions,
               result.complete ? "" : ", stopped before the end");
  return result.complete ? 0 : 1;
}
