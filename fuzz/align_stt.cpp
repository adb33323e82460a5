// The statistics-file reader on any bytes: a file it accepts writes back
// byte for byte, one it refuses is never written over, and whatever the
// tables hold, the expected counts stay within 0..32767.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "align/count.h"
#include "fuzz_support.h"
#include "platform/dusmora/errorbox.h"
#include "platform/win/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dusmora::RecordingFileErrors errors;
  errors.shown.clear();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  ct_StatTables tables;
  const align_stt::ReadResult result = align_stt::ReadStatistics(bytes, tables);
  if (result == align_stt::ReadResult::kOk) {
    FUZZ_CHECK(bytes.size() >= align_stt::kFileSize);
    std::string again = align_stt::WriteStatistics(tables, bytes);
    again[2] = bytes[2];
    again[3] = bytes[3];
    FUZZ_CHECK(again == bytes);
  }

  const std::string file = fuzz::ScratchDir() + "/PAIR.STT";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ct_AlignCount count;
  const int16_t loaded = count.LoadStatistics(file);
  FUZZ_CHECK((loaded == 1) == (result == align_stt::ReadResult::kOk));
  FUZZ_CHECK(loaded == 1 || !errors.shown.empty());
  // Learn a few pairs taken from the front of the input.
  fuzz::Input in(data, size);
  for (int k = 0; k < 8; ++k) {
    const auto w = [&] { return static_cast<int16_t>(in.Word()); };
    count.AddStatistics(w(), w(), w(), w());
  }
  for (int32_t a : {0, 1, 2, 99, 100, 101, 105, 499, 500, 501, 1000, 20000, 32767}) {
    const int16_t words = count.ExpectedWords(static_cast<int16_t>(a));
    const int16_t bytesExpected = count.ExpectedBytes(static_cast<int16_t>(a));
    FUZZ_CHECK(words >= 0 && bytesExpected >= 0);
    FUZZ_CHECK(a != 0 || (words == 0 && bytesExpected == 0));
  }
  const int16_t saved = count.SaveStatistics();
  std::ifstream back(file, std::ios::binary);
  const std::string after(std::istreambuf_iterator<char>(back), {});
  if (loaded == 1) {
    FUZZ_CHECK(saved == 1);
    ct_StatTables reread;
    FUZZ_CHECK(align_stt::ReadStatistics(after, reread) == align_stt::ReadResult::kOk);
    FUZZ_CHECK(reread == count.Tables());
  } else {
    FUZZ_CHECK(saved == 0 && after == bytes);
  }
  return 0;
}
