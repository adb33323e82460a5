#include "engine/tagclass.h"

#include <utility>

#include "kelbrin/textfile.h"
#include "platform/dusmora/paths.h"

namespace {

constexpr char kFileName[] = "vostrel.ini";
constexpr char kTrimSet[] = " \n\r\t";

// Taken in one read, so that no line of the file is cut: at most what a
// string holds (dropped carriage returns count against it too).
constexpr int32_t kLineMax = static_cast<int32_t>(ct_TagClassTable::Text::kMaxLen);

constinit ct_TagClassTable co_TagClasses{};

bool IsHeader(const ct_TagClassTable::Text& line) { return line.GetStr()[0] == '['; }

// The header names the section when its text after the '[' begins with it.
bool StartsSection(const ct_TagClassTable::Text& line, const char* section) {
  return IsHeader(line) && line.CompSub(1, section, 0) == 0;
}

// The program directory (it ends in '/') and the file name.
ct_TagClassTable::Text FilePath() {
  ct_TagClassTable::Text path(GetPaths().GetProgramPath());
  path.Append(kFileName);
  return path;
}

}  // namespace

ct_TagClassTable* GetTagClassTable() { return &co_TagClasses; }

void ct_TagClassTable::Load(const char* section) {
  Clear();
  const Text path = FilePath();
  ct_TextFile file;
  file.Assign(path.GetStr());
  file.Open(1);
  if (file.GetStatus() != 1) {
    file.ClearError();
    return;
  }
  Text line;
  bool inSection = false;
  // A failed read (a NUL byte in the file, a read error) ends the load with
  // the entries read so far.
  while (file.GetStatus() == 1 && !file.Eof()) {
    file.Read(line, kLineMax, '\n');
    if (file.GetStatus() != 1) break;
    line.Trunc(kTrimSet);
    if (line.GetLen() == 0) continue;
    if (!inSection) {
      inSection = StartsSection(line, section);
      continue;
    }
    if (IsHeader(line)) break;
    const int eq = line.First('=', 0, 1);
    if (eq < 0) continue;
    // The case flag and the separator must lie inside the line, so that a
    // pattern starts there.
    const unsigned patternAt = static_cast<unsigned>(eq) + 3;
    if (patternAt > line.GetLen()) continue;
    const int csens = line[static_cast<unsigned>(eq) + 1] == '1' ? 1 : 0;
    ct_TagClass entry{ct_RegExpr(line.GetStr() + patternAt, csens, 0), {}};
    if (!entry.o_Regex.i_Valid) continue;
    line.Cut(static_cast<unsigned>(eq));
    entry.co_Name = std::move(line);
    AddLast(&entry);
  }
  if (file.GetStatus() == 1)
    file.Close();
  else
    file.ClearError();
}

int ct_TagClassTable::Classify(Text& text) {
  for (uint16_t i = First(); i != 0; i = Next(i)) {
    ct_TagClass& entry = (*this)[i];
    int pos = 0;
    unsigned len = 0;
    entry.o_Regex.Search(text.GetStr(), pos, len, 1);
    if (pos >= 0 && len == text.GetLen()) {
      text = entry.co_Name;
      return 1;
    }
  }
  return 0;
}
