// Device-independent bitmap files (uncompressed 1, 4, 8, 24 and 32 bits per
// pixel) read into a surface. The file comes from outside: every size and
// offset is checked before use.
#pragma once

#include <memory>
#include <string>

#include "platform/render/surface.h"

namespace render {

// Null when the file is missing, truncated or of a kind we do not read.
std::unique_ptr<Surface> ReadBmp(const std::string& path);
std::unique_ptr<Surface> DecodeBmp(const std::string& bytes);

}  // namespace render
