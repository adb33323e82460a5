/*
 * Answers scripts from the language table and hands texts to two converters shared by the whole
 * program. Until SetScriptConverters installs them, and for a null text, a conversion does
 * nothing.
 */
#include "platform/dusmora/langservices.h"

#include "platform/dusmora/langtable.h"

namespace dusmora {

namespace {
ScriptConverter g_For = nullptr;
ScriptConverter g_From = nullptr;
}  // namespace

// Both are replaced together, so a null for one direction also removes the converter set there
// before.
void SetScriptConverters(ScriptConverter forScript, ScriptConverter fromScript) {
  g_For = forScript;
  g_From = fromScript;
}

}  // namespace dusmora

int16_t GetLangScript(const char* code) { return GetLangTable().GetScript(code); }

void ConvertForScript(dusmora::Text* text, int16_t script) {
  if (text != nullptr && dusmora::g_For != nullptr) dusmora::g_For(*text, script);
}

void ConvertFromScript(dusmora::Text* text, int16_t script) {
  if (text != nullptr && dusmora::g_From != nullptr) dusmora::g_From(*text, script);
}
