// The questions a text asks about its file (save the changes? use the
// autosave backup?) and the notes it shows, through a replaceable prompt:
// the program shows a message box, tests script the answers, and without
// anyone to answer a safe policy decides so that nothing is lost.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace engine {

class TextPrompt {
 public:
  virtual ~TextPrompt() = default;
  // The button chosen: IDYES, IDNO, IDCANCEL or IDOK.
  virtual int Ask(HWND owner, const std::string& text, const std::string& caption, UINT style) = 0;
};

// Nobody to ask: a Yes/No question answers No, a Yes/No/Cancel question
// Cancel, anything else OK.
class SafePolicyPrompt : public TextPrompt {
 public:
  int Ask(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
};

// Asks the user with the message box.
class MessageBoxPrompt : public TextPrompt {
 public:
  int Ask(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
};

TextPrompt& GetTextPrompt();
// null puts the safe policy back. Returns the previous prompt (null for the
// policy).
TextPrompt* SetTextPrompt(TextPrompt* prompt);

// Texts of the file questions, by the interface-language base of the
// settings: the questions from the string table (3 and 4, 95 and 96), the
// notes built in; %s stands for the file name.
enum class FileText {
  kSaveQuery,         // "File "%s" has been changed.  Save?"
  kSaveCaption,       // "File has been changed"
  kBackupQuery,       // "Use the AutoSave backup file of "%s"?"
  kBackupCaption,     // "AutoSave backup file found"
  kReadOnlyNotSaved,  // a changed read-only text was not saved
  kBackupRefused,     // the autosave backup's name belongs to another file
  kNoteCaption,
};
std::string GetFileText(FileText which);
// The text with its %s replaced by name.
std::string FormatFileText(FileText which, const std::string& name);

}  // namespace engine
