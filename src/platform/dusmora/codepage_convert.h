// Strict code-page conversion through iconv for the outside library's
// spelling and import/export: a byte that does not belong to the source
// encoding, or a character the target lacks, fails the conversion and says
// where, so nothing is changed silently.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dusmora {

// The iconv name of a Windows code page ("CP1252", "CP932", ...).
std::string IconvName(int codePage);
// Whether iconv converts between `name` and UTF-8.
bool IsKnownEncoding(const std::string& name);
// The bytes of `in` in encoding `from` as encoding `to`. False when the
// conversion cannot be made; *failedAt then holds the offset in `in` of the
// first byte that could not be converted (the size of `in` when the input
// ends inside a character, or when the encodings are unknown).
bool ConvertBytes(const std::string& from, const std::string& to, std::string_view in, std::string& out,
                  size_t* failedAt = nullptr);

}  // namespace dusmora
