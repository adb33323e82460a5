// What the user is told about a record file that could not be used, in the
// interface language of the base.
#pragma once

#include <string>

namespace dusmora {

enum class RecordKind { kProfile, kProject, kPaths };

std::string RecordMissingText(RecordKind kind, const std::string& file, int uiBase);
std::string RecordDamagedText(RecordKind kind, const std::string& file, const std::string& why, int line,
                              int uiBase);
std::string RecordBadValuesText(RecordKind kind, const std::string& file, const std::string& keys, int uiBase);
std::string ProfileSaveQuestion(int uiBase);
std::string ProjectSaveQuestion(int uiBase);

// Shows the notice through the error box (code kRecordNotice).
void TellRecordNotice(const std::string& text);

}  // namespace dusmora
