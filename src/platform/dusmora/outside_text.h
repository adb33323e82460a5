// Texts of the outside library's boxes and dialogs, from the string table in
// the user's interface language, and a small formatter for them.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/win/types.h"

namespace dusmora {

// String `id` + the interface-language base; empty when it is missing.
std::string UiText(UINT id);

// Replaces each %s, %d or %u of `format` in turn by the next argument;
// "%%" is a single '%'. Arguments left over are ignored, missing ones are
// empty.
std::string FormatText(const std::string& format, std::initializer_list<std::string> args);

}  // namespace dusmora
