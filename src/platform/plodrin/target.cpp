// File codes of language pairs and target files made from their source.
#include <strings.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/dusmora/outside_text.h"
#include "platform/plodrin/convert.h"
#include "platform/plodrin/plodrin.h"
#include "platform/win/user.h"
#include "platform/plodrin/texts.h"

using namespace plodrin::text;

namespace {

// The language codes that have a file code: code n is entry n - 1.
std::vector<std::string>& FileCodes() {
  // Entries are only appended, so a code that was handed out keeps its language until the program
  // ends.
  static std::vector<std::string> codes;
  return codes;
}

// Compares without regard to case and registers a language on first use, so "abc" and "ABC" share
// one code. The result is 0 for null and for a language without a code page.
uint16_t FileCodeOf(const char* code) {
  if (!code || plodrin::CodePageOfLanguage(code) == 0) return 0;
  std::vector<std::string>& codes = FileCodes();
  for (size_t i = 0; i < codes.size(); ++i)
    if (strcasecmp(codes[i].c_str(), code) == 0) return static_cast<uint16_t>(i + 1);
  // The last entry added is number 0xFFFE, so the cast to 16 bits never wraps round to 0, which
  // means no code.
  if (codes.size() >= 0xFFFE) return 0;
  codes.emplace_back(code);
  return static_cast<uint16_t>(codes.size());
}

std::string CodeOf(uint16_t fileCode) {
  const std::vector<std::string>& codes = FileCodes();
  return fileCode >= 1 && fileCode <= codes.size() ? codes[fileCode - 1u] : std::string();
}

// The target's extension in the letter case of the source's.
std::string InCaseOf(const std::string& code, const std::string& like) {
  // "TXT" sets only upper and "txt" only lower. "Txt" sets both and "123" neither, and then the
  // code keeps its own spelling.
  bool upper = false, lower = false;
  for (unsigned char c : like) {
    upper = upper || std::isupper(c);
    lower = lower || std::islower(c);
  }
  std::string out = code;
  for (char& c : out) {
    if (upper && !lower) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (lower && !upper) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Returns CreateTarget's failure result, so each check there can show its message and leave in one
// statement.
int16_t Fail(const std::string& text) {
  const std::string caption = dusmora::UiText(kCaption);
  MessageBox(0, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

}  // namespace

uint16_t GetPairFileCodes(const char* sourceCode, const char* targetCode, uint16_t* second) {
  const uint16_t first = FileCodeOf(sourceCode);
  const uint16_t other = FileCodeOf(targetCode);
  // Either both codes are given or both are 0, so one unknown language voids the pair.
  if (second) *second = first && other ? other : 0;
  return first && other ? first : 0;
}

int16_t CreateTarget(const char* sourceName, uint16_t first, uint16_t second, int16_t) {
  const std::string source = sourceName ? sourceName : "";
  const std::string sourceCode = CodeOf(first), targetCode = CodeOf(second);
  const std::string ext = plodrin::ExtensionOf(source);
  if (sourceCode.empty() || targetCode.empty() || strcasecmp(ext.c_str(), sourceCode.c_str()) != 0)
    return Fail(dusmora::FormatText(dusmora::UiText(kUnknownLanguage), {targetCode.empty() ? ext : targetCode}));
  // If the codes are "abc" and "xyz", "TEXT.ABC" loses its last three characters and becomes
  // "TEXT.XYZ".
  const std::string target = source.substr(0, source.size() - ext.size()) + InCaseOf(targetCode, ext);
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) return Fail(dusmora::FormatText(dusmora::UiText(kTargetExists), {target}));
  std::string bytes;
  bool tooLarge = false;
  if (!plodrin::ReadWholeFile(source, bytes, plodrin::kMaxFileBytes, &tooLarge))
    return Fail(dusmora::FormatText(dusmora::UiText(tooLarge ? kTooLarge : kCannotRead), {source}));
  // The source language's code page decides which bytes are lead bytes, and so which bytes can
  // open a marker.
  const plodrin::TextDocument from = plodrin::ParseTextFile(bytes, plodrin::CodePageOfLanguage(sourceCode));
  plodrin::TextDocument to;
  // The markers are copied with their delimiters, so the mode has to go with them. Otherwise a
  // later parse would look for the other pair of delimiters.
  to.ctrlMode = from.ctrlMode;
  // Each marker is kept, but of the text only the line ends at its start: "\r\nHello" becomes
  // "\r\n", and a text made of line ends alone stays whole.
  for (const plodrin::TextSegment& s : from.segments) {
    // The line ends that lead into the segment keep the layout of the pair.
    const size_t text = s.text.find_first_not_of("\r\n");
    to.segments.push_back({s.text.substr(0, text == std::string::npos ? s.text.size() : text), s.marker});
  }
  // Only the tail behind the last marker can lack a marker. It goes when no line ends are left in
  // it, while segments with a marker stay even without text.
  while (!to.segments.empty() && to.segments.back().marker.empty() && to.segments.back().text.empty())
    to.segments.pop_back();
  if (!plodrin::WriteFileSafely(target, plodrin::WriteTextFile(to)))
    return Fail(dusmora::FormatText(dusmora::UiText(kCannotWrite), {target}));
  return 1;
}
