// Language services over the language table: the script of a language
// code, and the conversion of texts between a text's main script and the
// script of another language in it. The conversion is the identity unless a
// converter is installed: the code pages of the scripts this program knows
// keep their bytes as they are.
#pragma once

#include <cstdint>

#include "kelbrin/bin/policy.h"
#include "kelbrin/str.h"

namespace dusmora {
using Text = gStr<Bn_Bl, unsigned>;
// Converts text in place; script is the script the text is converted for
// (For) or from (From, 0 when the caller gives none).
using ScriptConverter = void (*)(Text& text, int16_t script);
// Installs converters (null: the identity); answers nothing.
void SetScriptConverters(ScriptConverter forScript, ScriptConverter fromScript);
}  // namespace dusmora

// The script (language type) of a language code: that of its record of the
// language table, 0 for an unknown code.
int16_t GetLangScript(const char* code);

void ConvertForScript(dusmora::Text* text, int16_t script);
void ConvertFromScript(dusmora::Text* text, int16_t script = 0);
