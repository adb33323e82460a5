// Merging extracts: translations kept as a pair of extract files fill the
// empty target segments of the pairs in a directory.
#include <strings.h>

#include <filesystem>
#include <map>

#include "platform/dusmora/outside_text.h"
#include "platform/plodrin/convert.h"
#include "platform/plodrin/plodrin.h"
#include "platform/plodrin/textformat.h"
#include "platform/win/user.h"
#include "platform/plodrin/texts.h"

using namespace plodrin::text;

namespace {

// A segment's words: its text without the line ends and blanks around it.
std::string Words(const std::string& text) {
  // The npos test has to come first: a text of blanks and line ends alone has no first word, and
  // the length below would make no sense.
  const size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

// The line ends that lead into a segment.
std::string Lead(const std::string& text) { return text.substr(0, std::min(text.find_first_not_of("\r\n"), text.size())); }

// False only when the file cannot be read; doc is then left as it was.
bool Read(const std::string& path, int codePage, plodrin::TextDocument& doc) {
  std::string bytes;
  if (!plodrin::ReadWholeFile(path, bytes, plodrin::kMaxFileBytes)) return false;
  doc = plodrin::ParseTextFile(bytes, codePage);
  return true;
}

// Segments by marker number; a number twice keeps the first.
std::map<uint32_t, const plodrin::TextSegment*> ByNumber(const plodrin::TextDocument& doc) {
  // The map points into doc.segments, so the document must outlive it and its segments must not be
  // added to or removed. Segments whose marker gives number 0 are left out.
  std::map<uint32_t, const plodrin::TextSegment*> out;
  for (const plodrin::TextSegment& s : doc.segments)
    if (uint32_t n = plodrin::MarkerNumber(s.marker)) out.emplace(n, &s);
  return out;
}

}  // namespace

namespace plodrin {

// Builds a dictionary from the two extract files, then looks up each empty target segment by the
// words of the source segment with the same number. Files changed before a failed write stay
// changed, and count then covers just those.
bool MergeExtractsIn(const std::string& dir, const std::string& source, const std::string& target, MergeCount& count,
                     std::string& error) {
  count = {};
  const int sourcePage = CodePageOfLanguage(source), targetPage = CodePageOfLanguage(target);
  if (sourcePage == 0 || targetPage == 0) {
    // When neither code is known, the source is the one named.
    error = dusmora::FormatText(dusmora::UiText(kUnknownLanguage), {sourcePage == 0 ? source : target});
    return false;
  }
  TextDocument extractSource, extractTarget;
  for (auto [path, page, doc] : {std::tuple{dir + "/extract." + source, sourcePage, &extractSource},
                                 std::tuple{dir + "/extract." + target, targetPage, &extractTarget}})
    if (!Read(path, page, *doc)) {
      error = dusmora::FormatText(dusmora::UiText(kCannotRead), {path});
      return false;
    }
  // Source words -> translation, from segments of the same number.
  std::map<std::string, std::string> known;
  const auto translations = ByNumber(extractTarget);
  for (const TextSegment& s : extractSource.segments) {
    // A marker without a number gives 0, which ByNumber never stores, so such segments find no
    // partner.
    auto t = translations.find(MarkerNumber(s.marker));
    if (t == translations.end()) continue;
    const std::string words = Words(s.text), translation = Words(t->second->text);
    // emplace keeps the first translation when the same source words occur again. Empty sides are
    // left out, so an empty source can never match.
    if (!words.empty() && !translation.empty()) known.emplace(words, translation);
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string path = entry.path().string();
    const std::string name = BaseNameOf(path);
    // The extract files carry the same language extensions as the pairs and would otherwise be
    // taken for one.
    if (!entry.is_regular_file(ec) || strncasecmp(name.c_str(), "extract.", 8) == 0) continue;
    if (strcasecmp(ExtensionOf(path).c_str(), source.c_str()) != 0) continue;
    // The target beside it, named with the target code in any letter case.
    const std::string stem = path.substr(0, path.size() - ExtensionOf(path).size());
    std::string targetPath;
    for (const auto& other : std::filesystem::directory_iterator(dir, ec)) {
      const std::string p = other.path().string();
      // The length is tested first, so that the comparison behind the stem covers exactly the
      // extension. The stem must match in letter case, the code need not.
      if (p.size() == stem.size() + target.size() && p.compare(0, stem.size(), stem) == 0 &&
          strcasecmp(p.c_str() + stem.size(), target.c_str()) == 0)
        targetPath = p;
    }
    if (targetPath.empty()) continue;
    TextDocument src, tgt;
    // A pair that cannot be read is passed over without an error, unlike the extract files,
    // without which nothing can be done.
    if (!Read(path, sourcePage, src) || !Read(targetPath, targetPage, tgt)) continue;
    const auto sources = ByNumber(src);
    int filled = 0;
    for (TextSegment& t : tgt.segments) {
      // Only segments with a marker and no words are filled, so existing translations are never
      // replaced.
      if (t.marker.empty() || !Words(t.text).empty()) continue;
      auto s = sources.find(MarkerNumber(t.marker));
      if (s == sources.end()) continue;
      auto k = known.find(Words(s->second->text));
      if (k == known.end()) continue;
      // The line ends in front are kept, because they separate the segment from the one before:
      // "\r\n\r\n" filled with "Haus" becomes "\r\n\r\nHaus". Other blanks of the empty segment
      // are dropped.
      t.text = Lead(t.text) + k->second;
      ++filled;
    }
    // A file in which nothing was filled is not rewritten.
    if (filled == 0) continue;
    if (!WriteFileSafely(targetPath, WriteTextFile(tgt))) {
      error = dusmora::FormatText(dusmora::UiText(kCannotWrite), {targetPath});
      return false;
    }
    count.segments += filled;
    ++count.files;
  }
  return true;
}

}  // namespace plodrin

// Works on the current directory with the project's pair, and shows either the counts or the error
// in one box.
void MergeExtracts(HWND frame) {
  const auto [source, target] = plodrin::PairCodes();
  plodrin::MergeCount count;
  std::string error;
  const bool ok = plodrin::MergeExtractsIn(".", source, target, count, error);
  const std::string text = ok ? dusmora::FormatText(dusmora::UiText(kMerged), {std::to_string(count.segments),
                                                                               std::to_string(count.files)})
                              : error;
  const std::string caption = dusmora::UiText(kCaption);
  MessageBox(frame, text.c_str(), caption.c_str(), MB_OK | (ok ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}
