// The resource files compiled into the program. The definition is generated
// at build time from resources/ (see resources/embed.cmake).
#pragma once

#include <cstddef>
#include <span>

namespace win::detail {

struct EmbeddedResourceFile {
  const char* name = nullptr;  // the file's name inside resources/
  const char* text = nullptr;
  size_t size = 0;
};

std::span<const EmbeddedResourceFile> EmbeddedResourceFiles();

}  // namespace win::detail
