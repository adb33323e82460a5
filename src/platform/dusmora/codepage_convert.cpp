/*
 * Converts byte strings between encodings, with an iconv descriptor opened and closed inside each
 * call, so nothing is kept between calls.
 */
#include "platform/dusmora/codepage_convert.h"

#include <errno.h>
#include <iconv.h>

namespace dusmora {

std::string IconvName(int codePage) { return "CP" + std::to_string(codePage); }

bool IsKnownEncoding(const std::string& name) {
  if (name.empty()) return false;
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

bool ConvertBytes(const std::string& from, const std::string& to, std::string_view in, std::string& out,
                  size_t* failedAt) {
  out.clear();
  // This default stands when iconv_open fails for an unknown encoding.
  if (failedAt) *failedAt = in.size();
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buffer[4096];
  bool ok = true;
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    // E2BIG only says that the 4096-byte buffer is full: its bytes are already appended, and the
    // loop goes on with the rest. EINVAL means that the input ends inside a character.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      if (failedAt) *failedAt = errno == EINVAL ? in.size() : static_cast<size_t>(src - in.data());
      break;
    }
    // iconv counts characters it replaced by its own choice as irreversible
    // conversions: those are failures here.
    if (r != static_cast<size_t>(-1) && r > 0) {
      ok = false;
      if (failedAt) *failedAt = static_cast<size_t>(src - in.data());
      break;
    }
  }
  // Encodings with shift states, such as ISO-2022-JP, need a closing sequence. After a failure it
  // is left out, and out keeps what was converted so far.
  if (ok) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &room);  // the shift state back to the start
    out.append(buffer, static_cast<size_t>(dst - buffer));
  }
  iconv_close(cd);
  return ok;
}

}  // namespace dusmora
