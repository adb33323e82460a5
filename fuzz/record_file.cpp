// The record-file reader on any bytes: it never reads out of bounds, a file
// it accepts reads back the same from the text it writes, and the typed
// fields of the profile and project records take any accepted file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/dusmora/project.h"
#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/record_file.h"
#include "platform/dusmora/settings.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const dusmora::RecordFile file = dusmora::RecordFile::Parse(bytes);
  if (file.Damaged()) {
    Check(file.Sections().empty() && !file.Error().empty());
    return 0;
  }
  const dusmora::RecordFile again = dusmora::RecordFile::Parse(file.Text());
  Check(!again.Damaged());
  Check(again.Sections().size() == file.Sections().size());
  for (const dusmora::RecordSection& s : file.Sections())
    for (const dusmora::RecordEntry& e : s.entries) {
      const dusmora::RecordEntry* back = again.Find(s.name, e.key);
      Check(back != nullptr && back->value == e.value);
    }
  ct_Settings settings;
  dusmora::FieldReader profile(file);
  settings.VisitFields(profile);
  ct_ProjectSettings project;
  dusmora::FieldReader record(file);
  project.VisitFields(record);
  // What was read writes back without breaking a line.
  dusmora::RecordFile written;
  dusmora::FieldWriter writer(written);
  settings.VisitFields(writer);
  project.VisitFields(writer);
  Check(!writer.failed);
  return 0;
}
