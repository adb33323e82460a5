// The text-file reader of the export, the target maker and the extract
// merge: any bytes, in a single-byte or a double-byte code page. Reading
// loses nothing (writing the segments gives the bytes back), and the export
// of what was read never fails in the file's own code page unless a byte
// does not belong to it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/plodrin/plaintext.h"
#include "platform/plodrin/textformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int page = (data[0] & 1) ? 932 : 1252;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const plodrin::TextDocument doc = plodrin::ParseTextFile(bytes, page);
  if (plodrin::WriteTextFile(doc) != bytes) std::abort();
  for (size_t i = 0; i + 1 < doc.segments.size(); ++i)
    if (doc.segments[i].marker.empty()) std::abort();  // only the last segment may lack a marker
  std::string plain;
  plodrin::ConvertProblem problem;
  const plodrin::LineEnds ends = static_cast<plodrin::LineEnds>((data[0] >> 1) % 3);
  if (!plodrin::ExportPlainText(bytes, "UTF-8", page, ends, plain, problem) && problem.textId == 0) std::abort();
  return 0;
}
