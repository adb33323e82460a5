// Converting files: a plain text into a text file and back, with the
// error text a user reads when it cannot be done. Neither ever leaves a
// half-written destination: it is written whole through a temporary.
#pragma once

#include <string>

#include "platform/plodrin/plaintext.h"

namespace plodrin {

// The code page of a language code of the language table; 0 for a code the
// table does not know.
int CodePageOfLanguage(const std::string& code);
// The extension of a file name (behind the last '.' of its last part; a '.'
// that starts the part belongs to the name), empty when it has none.
std::string ExtensionOf(const std::string& path);
std::string BaseNameOf(const std::string& path);
// The same file: the same name, or the same file on disk.
bool SameFile(const std::string& a, const std::string& b);

// The plain text src (in `encoding`) as the text file dst in the code page
// of `language`. False with the error text in `error`.
bool ImportFile(const std::string& src, const std::string& dst, const std::string& encoding,
                const std::string& language, std::string& error);
// The text file src (in the code page of `language`) as the plain text dst.
bool ExportFile(const std::string& src, const std::string& dst, const std::string& encoding,
                const std::string& language, LineEnds ends, std::string& error);

}  // namespace plodrin
