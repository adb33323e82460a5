// Whole files read with a size limit and written so that a failure never
// leaves a half-written file: the bytes go to a temporary beside the file,
// which is synced and renamed over it, and the directory is synced.
#pragma once

#include <cstddef>
#include <string>

namespace dusmora {

// False on failure; the file is then as it was.
bool WriteFileSafely(const std::string& path, const std::string& bytes);
// The whole regular file; false when it cannot be read or holds more than
// maxBytes (then *tooLarge is set).
bool ReadWholeFile(const std::string& path, std::string& bytes, size_t maxBytes, bool* tooLarge = nullptr);

}  // namespace dusmora
