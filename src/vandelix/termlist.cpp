/*
 * Turns tab-separated text into checked lines, stores such lines in a term base, and writes a base
 * back out in the same form. Parsing gathers errors instead of stopping, so the caller decides
 * what a bad line means. The import runs in one transaction and looks up each source before
 * writing, so repeated sources join one entry. Seeding chains the steps: it parses the whole list
 * before it creates the dictionary, then imports, and removes the file again if that fails.
 */
#include "vandelix/termlist.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/dusmora/safe_file.h"

#include "vandelix/answer.h"
#include "vandelix/normalise.h"

namespace vandelix {

namespace {

// A tab or line end left inside a term would split it into extra fields or lines when the list is
// read back.
void Field(std::string& out, std::string_view text) {
  for (char c : text) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
}

}  // namespace

ct_TermList ParseTermList(std::string_view bytes) {
  ct_TermList list;
  std::size_t lineNo = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    ++lineNo;
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    // Steps over the line feed. A last line without one sets at past the size, which ends the loop
    // just as well.
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skipped lines are still counted in lineNo, so reported numbers match the file. '#' counts
    // only as the very first byte.
    if (Trim(line).empty() || line.front() == '#') continue;
    auto fail = [&](const char* why) { list.errors.push_back({lineNo, why}); };
    if (line.find('\0') != std::string_view::npos) {
      fail("holds a NUL byte");
      continue;
    }
    std::string_view fields[3];
    std::size_t count = 0;
    bool tooMany = false;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      // Tested before the store, so fields[3] is never written. "a<TAB>b<TAB>c" passes, while a
      // further tab after c is refused even with nothing behind it.
      if (count == 3) {
        tooMany = true;
        break;
      }
      fields[count++] = line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    if (tooMany) {
      fail("more than three fields");
      continue;
    }
    if (count < 2) {
      fail("no tab between source and target term");
      continue;
    }
    // The fields are views into bytes, so they are copied here. A target may be empty: "a<TAB>" is
    // a source without a translation.
    ct_TermLine t{lineNo, std::string(Trim(fields[0])), std::string(Trim(fields[1])),
                  std::string(Trim(fields[2]))};
    if (t.source.empty()) {
      fail("empty source term");
      continue;
    }
    if (t.source.size() > kMaxTermBytes || t.target.size() > kMaxTermBytes || t.note.size() > kMaxTermBytes) {
      fail("field longer than 4091 bytes");
      continue;
    }
    list.lines.push_back(std::move(t));
  }
  return list;
}

bool ImportTermList(ct_TermBase& base, const std::vector<ct_TermLine>& lines, ct_ImportCount& count,
                    std::string& error) {
  count = {};
  if (!base.Begin()) {
    error = base.Error();
    return false;
  }
  const ct_TermLine* failed = nullptr;
  for (const ct_TermLine& t : lines) {
    const std::string norm = NormaliseTerm(t.source);
    int64_t id = base.FindEntry(norm);
    // The line adds nothing new: it has no target, or the pair is held already. Its note is not
    // stored.
    if (id != 0 && (t.target.empty() || base.HasPair(norm, t.target))) {
      ++count.known;
      continue;
    }
    if (id == 0) {
      // The note goes with the target when there is one. Otherwise it is kept on the source, where
      // the export finds it as sourceNote.
      id = base.AddEntry(t.source, {}, !t.target.empty(), t.target.empty() ? std::string_view(t.note) : "");
      if (id == 0) {
        failed = &t;
        break;
      }
      ++count.entries;
    }
    if (!t.target.empty()) {
      if (!base.AddTarget(id, t.target, t.note)) {
        failed = &t;
        break;
      }
      ++count.targets;
    }
  }
  // Commit is tried only when every line went in. The message is built before Rollback, and
  // carries a line number only when a line failed.
  if (failed != nullptr || !base.Commit()) {
    error = (failed != nullptr ? "line " + std::to_string(failed->lineNo) + ": " : std::string()) + base.Error();
    base.Rollback();
    count = {};
    return false;
  }
  return true;
}

bool ExportTermList(ct_TermBase& base, std::string& out) {
  out.clear();
  return base.ForEachEntry([&out](const ct_ExportEntry& e) {
    auto line = [&](std::string_view target, std::string_view note) {
      Field(out, e.source);
      out += '\t';
      Field(out, target);
      if (!note.empty()) {
        out += '\t';
        Field(out, note);
      }
      out += '\n';
    };
    // An entry without targets still gets its line, with an empty second field that the parser
    // accepts.
    if (e.targets.empty()) line({}, e.sourceNote);
    for (const ct_Translation& t : e.targets) line(t.text, t.note);
  });
}

std::string SeedListFor(const std::string& dictionaryPath) {
  const std::size_t slash = dictionaryPath.rfind('/');
  const std::size_t dot = dictionaryPath.rfind('.');
  // The dot must lie in the file name and not open it after a slash: "/d/x.vlq" gives "/d/x.tsv",
  // but "/a.b/x" gives "/a.b/x.tsv".
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExt ? dictionaryPath.substr(0, dot) : dictionaryPath) + ".tsv";
}

bool SeedDictionary(const std::string& dictionaryPath, std::string& error, const std::string& namedList) {
  struct stat st{};
  // lstat does not follow links, so a link whose target is missing also counts as an existing
  // dictionary.
  if (lstat(dictionaryPath.c_str(), &st) == 0) return true;
  const std::string listPath = namedList.empty() ? SeedListFor(dictionaryPath) : namedList;
  if (stat(listPath.c_str(), &st) != 0) return true;
  std::string bytes;
  if (!dusmora::ReadWholeFile(listPath, bytes, 256u << 20)) {
    error = listPath + ": cannot read";
    return false;
  }
  const ct_TermList list = ParseTermList(bytes);
  if (!list.errors.empty()) {
    error = listPath + ":" + std::to_string(list.errors.front().lineNo) + ": " + list.errors.front().reason;
    return false;
  }
  bool ok = false;
  {
    ct_TermBase base;
    ct_ImportCount count;
    ok = base.Open(dictionaryPath, true) && ImportTermList(base, list.lines, count, error);
    // A failed Open does not touch error, so the base's message is taken here, while base still
    // exists.
    if (!ok && error.empty()) error = base.Error();
  }
  if (!ok) {
    // A file left here would pass the lstat test on the next call, and the dictionary would never
    // be filled.
    unlink(dictionaryPath.c_str());
    error = dictionaryPath + ": " + error;
  }
  return ok;
}

}  // namespace vandelix
