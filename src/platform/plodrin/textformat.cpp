/*
 * Splits bytes into texts with their markers and joins them again. ParseTextFile goes through the
 * bytes once and asks MarkerAt at each opener whether a complete marker starts there; a refused
 * opener stays in the text. No byte is dropped or changed on the way, so WriteTextFile gives back
 * exactly what was parsed.
 */
#include "platform/plodrin/textformat.h"

#include "platform/dusmora/safe_file.h"
#include "platform/render/codepage.h"

namespace plodrin {

namespace {

// How long the state part of a marker may be before the opener counts as
// text; real markers carry a few state characters.
constexpr size_t kMaxStateChars = 32;
constexpr size_t kMaxNumberDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the marker at `at`, 0 when none starts there.
size_t MarkerAt(std::string_view bytes, size_t at, char opener, char closer) {
  size_t i = at + 1;
  const size_t digitsStart = i;
  while (i < bytes.size() && IsDigit(bytes[i]) && i - digitsStart < kMaxNumberDigits) ++i;
  // An opener without a digit right behind it is ordinary text.
  if (i == digitsStart) return 0;
  const size_t stateStart = i;
  // A second opener or a line end stops the scan, so a stray opener cannot take in the text of the
  // next marker. A tenth digit counts as a state character.
  while (i < bytes.size() && bytes[i] != closer && bytes[i] != opener && bytes[i] != '\n' && bytes[i] != '\r' &&
         i - stateStart <= kMaxStateChars)
    ++i;
  if (i >= bytes.size() || bytes[i] != closer) return 0;
  // Both delimiters count: opener, "12", "a" and closer give 5.
  return i + 1 - at;
}

}  // namespace

TextDocument ParseTextFile(std::string_view bytes, int codePage) {
  TextDocument doc;
  size_t i = 0;
  if (!bytes.empty() && bytes[0] == kCtrlModeFlag) {
    doc.ctrlMode = true;
    i = 1;
  }
  const char opener = doc.ctrlMode ? '\x1E' : '\xAB';
  const char closer = doc.ctrlMode ? '\x1F' : '\xBB';
  const bool pairs = !doc.ctrlMode && render::IsDoubleByteCodePage(codePage);
  TextSegment current;
  while (i < bytes.size()) {
    const char c = bytes[i];
    // A lead byte at the very end has no partner and is handled below as a single byte.
    if (pairs && render::IsLeadByte(codePage, static_cast<uint8_t>(c)) && i + 1 < bytes.size()) {
      current.text.append(bytes.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == opener) {
      if (const size_t n = MarkerAt(bytes, i, opener, closer)) {
        current.marker.assign(bytes.substr(i, n));
        doc.segments.push_back(std::move(current));
        current = TextSegment{};
        i += n;
        continue;
      }
    }
    current.text += c;
    ++i;
  }
  // A file that ends with a marker gets no empty tail segment.
  if (!current.text.empty()) doc.segments.push_back(std::move(current));
  return doc;
}

std::string WriteTextFile(const TextDocument& doc) {
  std::string out;
  if (doc.ctrlMode) out += kCtrlModeFlag;
  for (const TextSegment& s : doc.segments) out += s.text + s.marker;
  return out;
}

uint32_t MarkerNumber(const std::string& marker) {
  uint32_t n = 0;
  for (size_t i = 1; i < marker.size() && IsDigit(marker[i]); ++i) n = n * 10 + static_cast<uint32_t>(marker[i] - '0');
  return n;
}

bool WriteFileSafely(const std::string& path, const std::string& bytes) { return dusmora::WriteFileSafely(path, bytes); }

bool ReadWholeFile(const std::string& path, std::string& bytes, size_t maxBytes, bool* tooLarge) {
  return dusmora::ReadWholeFile(path, bytes, maxBytes, tooLarge);
}

}  // namespace plodrin
