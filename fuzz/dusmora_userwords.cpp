// The speller's user word list: any bytes. Every word read is a whole word
// that fits a line, and the list as the speller writes it reads back the
// same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dusmora/speller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> words = dusmora::ParseUserWords(bytes);
  std::string written;
  for (const std::string& w : words) {
    if (w.empty() || w.size() > 100) std::abort();
    for (unsigned char c : w)
      if (c <= ' ') std::abort();
    written += w + "\n";
  }
  if (dusmora::ParseUserWords(written) != words) std::abort();
  return 0;
}
