/*
 * Turns plain text into the text file format and back, entirely in memory. An import converts to
 * the code page, checks for reserved bytes, picks the marker delimiters, splits into paragraphs
 * and checks the limits, in that order, because each step works on the bytes the one before
 * produced. An export parses the file, joins the segment texts without their markers, adjusts the
 * line ends and converts last. Both report failure through a ConvertProblem, with the line where
 * there is one.
 */
#include "platform/plodrin/plaintext.h"

#include <strings.h>

#include <algorithm>

#include "platform/dusmora/codepage_convert.h"
#include "platform/render/codepage.h"
#include "platform/plodrin/texts.h"

using namespace plodrin::text;

namespace plodrin {

namespace {

bool IsBlank(std::string_view content) {
  return std::all_of(content.begin(), content.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Lines count from 1, and a line feed belongs to the line it ends. The offset is limited to the
// size, so a failure at the very end still gives a line.
int LineAt(std::string_view bytes, size_t offset) {
  offset = std::min(offset, bytes.size());
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

bool IsReserved(unsigned char c) { return c == 0x00 || c == 0x10 || c == 0x11 || (c >= 0x1C && c <= 0x1F); }

// Bytes the engine keeps of a segment: CRs are dropped when a file is read.
size_t MemoryBytes(const TextSegment& s) {
  // For the text "a\r\nb" with a three-byte marker this is 4 - 1 + 3 = 6.
  return s.text.size() - static_cast<size_t>(std::count(s.text.begin(), s.text.end(), '\r')) + s.marker.size();
}

bool SameEncoding(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string Marker(size_t n, bool ctrlMode) {
  return std::string(1, ctrlMode ? '\x1E' : '\xAB') + std::to_string(n) + (ctrlMode ? '\x1F' : '\xBB');
}

}  // namespace

// Line ends and blank lines go in front of the paragraph that follows them: "A\r\nB\r\n\r\nC"
// gives "A\r\nB" with marker 1 and "\r\n\r\nC" with marker 2. Joining all segment texts gives the
// input back exactly, which the export relies on.
TextDocument SplitParagraphs(std::string_view text, bool ctrlMode) {
  TextDocument doc;
  doc.ctrlMode = ctrlMode;
  std::string current;     // the segment being built: separators, then its paragraph
  std::string pendingEnd;  // the line end behind the paragraph's last line so far
  bool inParagraph = false;
  size_t at = 0;
  while (at < text.size()) {
    const size_t nl = text.find('\n', at);
    const size_t lineEnd = nl == std::string_view::npos ? text.size() : nl + 1;
    std::string_view line = text.substr(at, lineEnd - at);
    std::string_view content = line;
    if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    const std::string_view end = line.substr(content.size());
    if (!IsBlank(content)) {
      // The held line end turns out to lie inside the paragraph, so it is added before the next
      // line.
      if (inParagraph) current += pendingEnd;
      current += content;
      pendingEnd.assign(end);
      inParagraph = true;
    } else {
      if (inParagraph) {
        doc.segments.push_back({current, Marker(doc.segments.size() + 1, ctrlMode)});
        // The line end behind the finished paragraph opens the next segment.
        current = pendingEnd;
        pendingEnd.clear();
        inParagraph = false;
      }
      current += line;
    }
    at = lineEnd;
  }
  if (inParagraph) {
    doc.segments.push_back({current, Marker(doc.segments.size() + 1, ctrlMode)});
    current = pendingEnd;
  }
  // Line ends or blanks behind the last paragraph are kept as a segment without a marker, so that
  // nothing is lost. An empty text gives no segment at all.
  if (!current.empty()) doc.segments.push_back({current, ""});
  return doc;
}

bool ImportPlainText(std::string_view plain, const std::string& encoding, int codePage, std::string& textFile,
                     ConvertProblem& problem) {
  problem = {};
  textFile.clear();
  const std::string page = dusmora::IconvName(codePage);
  std::string_view input = plain;
  // A byte-order mark says which encoding; it is no character of the text.
  if (SameEncoding(encoding, "UTF-8") && input.substr(0, 3) == "\xEF\xBB\xBF") input.remove_prefix(3);
  std::string bytes;
  size_t failedAt = 0;
  if (SameEncoding(encoding, page)) {
    std::string unicode;  // only to prove that every byte belongs to the page
    if (!dusmora::ConvertBytes(page, "UTF-8", input, unicode, &failedAt)) {
      problem = {kUnrepresentable, LineAt(input, failedAt)};
      return false;
    }
    bytes.assign(input);
  } else if (!dusmora::ConvertBytes(encoding, page, input, bytes, &failedAt)) {
    problem = {kUnrepresentable, LineAt(input, failedAt)};
    return false;
  }
  const bool doubleByte = render::IsDoubleByteCodePage(codePage);
  // Double-byte pages start in control mode, because the other delimiters are byte values that can
  // occur inside their characters.
  bool ctrlMode = doubleByte;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (doubleByte && render::IsLeadByte(codePage, c)) {
      ++i;  // a trail byte is never a delimiter
      continue;
    }
    // The control-mode delimiters 0x1E and 0x1F are among the reserved bytes, so after this test
    // no text byte can be mistaken for one.
    if (IsReserved(c)) {
      problem = {kControlChars, LineAt(bytes, i)};
      return false;
    }
    // The delimiters of markers and runs outside control mode are letters of
    // the text here: control mode keeps them text.
    if (c == 0xAB || c == 0xBB || c == 0x9B || c == 0x8B) ctrlMode = true;
  }
  const TextDocument doc = SplitParagraphs(bytes, ctrlMode);
  if (doc.segments.size() > kMaxSegments - 1) {
    problem = {kTooLarge, 0};
    return false;
  }
  size_t line = 1;
  for (const TextSegment& s : doc.segments) {
    // The first line of the paragraph, for the message.
    const size_t firstText = s.text.find_first_not_of("\r\n \t");
    const size_t before = static_cast<size_t>(
        std::count(s.text.begin(), s.text.begin() + static_cast<std::ptrdiff_t>(std::min(firstText, s.text.size())), '\n'));
    if (MemoryBytes(s) > kMaxSegmentBytes) {
      problem = {kParagraphTooLong, static_cast<int>(line + before)};
      return false;
    }
    line += static_cast<size_t>(std::count(s.text.begin(), s.text.end(), '\n'));
  }
  textFile = WriteTextFile(doc);
  return true;
}

bool ExportPlainText(std::string_view textFile, const std::string& encoding, int codePage, LineEnds ends,
                     std::string& plain, ConvertProblem& problem) {
  problem = {};
  plain.clear();
  const TextDocument doc = ParseTextFile(textFile, codePage);
  std::string bytes;
  // Dropping the markers is all it takes, as the separators are part of the segment texts.
  for (const TextSegment& s : doc.segments) bytes += s.text;
  if (ends != LineEnds::Unchanged) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Each CR LF pair is reduced to its LF, which is then written in the chosen form: for CrLf,
      // "a\r\nb\nc" becomes "a\r\nb\r\nc" with no CR doubled. A CR that stands alone is kept.
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the LF writes it
      if (bytes[i] == '\n' && ends == LineEnds::CrLf) out += '\r';
      out += bytes[i];
    }
    bytes.swap(out);
  }
  const std::string page = dusmora::IconvName(codePage);
  size_t failedAt = 0;
  // With equal encodings the bytes are passed on untouched; the conversion to UTF-8 only finds
  // bytes the page does not have.
  if (SameEncoding(encoding, page)) {
    std::string unicode;
    if (!dusmora::ConvertBytes(page, "UTF-8", bytes, unicode, &failedAt)) {
      problem = {kUnrepresentable, LineAt(bytes, failedAt)};
      return false;
    }
    plain.swap(bytes);
    return true;
  }
  if (!dusmora::ConvertBytes(page, encoding, bytes, plain, &failedAt)) {
    problem = {kUnrepresentable, LineAt(bytes, failedAt)};
    // Drops what was converted before the failure, so the caller never gets part of a text.
    plain.clear();
    return false;
  }
  return true;
}

}  // namespace plodrin
