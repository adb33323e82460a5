// The plain-text reader of the import: any bytes in any of four code pages,
// read as the page itself or as UTF-8. A text read in its own page must
// come back byte for byte from the export, and what the import writes must
// read back as the same paragraphs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/plodrin/plaintext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const int kPages[] = {1252, 1250, 932, 936};
  const int page = kPages[data[0] & 3];
  const bool asUtf8 = (data[0] & 4) != 0;
  const std::string plain(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string pageName = "CP" + std::to_string(page);
  const std::string encoding = asUtf8 ? "UTF-8" : pageName;
  std::string textFile;
  plodrin::ConvertProblem problem;
  if (!plodrin::ImportPlainText(plain, encoding, page, textFile, problem)) {
    if (problem.textId == 0 || !textFile.empty()) std::abort();  // a failure says why and writes nothing
    return 0;
  }
  const plodrin::TextDocument doc = plodrin::ParseTextFile(textFile, page);
  if (plodrin::WriteTextFile(doc) != textFile) std::abort();
  uint32_t expected = 1;
  for (const plodrin::TextSegment& s : doc.segments)
    if (!s.marker.empty() && plodrin::MarkerNumber(s.marker) != expected++) std::abort();
  if (!asUtf8) {
    std::string back;
    if (!plodrin::ExportPlainText(textFile, pageName, page, plodrin::LineEnds::Unchanged, back, problem)) std::abort();
    if (back != plain) std::abort();
  }
  return 0;
}
