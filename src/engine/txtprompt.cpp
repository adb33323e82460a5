/*
 * Routes questions to the user through one exchangeable prompt and supplies their wording in the
 * interface language. The current prompt is a shared pointer that falls back to a built-in policy,
 * so callers can ask without checking for null. Wording comes from the string table where an entry
 * can be loaded, otherwise from the built-in arrays, and the file name is filled in last.
 */
#include "engine/txtprompt.h"

#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"

namespace engine {

int SafePolicyPrompt::Ask(HWND, const std::string&, const std::string&, UINT style) {
  // The mask drops the icon and default-button bits, so MB_YESNO combined with MB_ICONQUESTION
  // still counts as a Yes/No question.
  switch (style & MB_TYPEMASK) {
    case MB_YESNO: return IDNO;
    case MB_YESNOCANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

int MessageBoxPrompt::Ask(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  return MessageBox(owner, text.c_str(), caption.c_str(), style);
}

namespace {
SafePolicyPrompt o_Policy;
TextPrompt* po_Prompt = &o_Policy;

// The questions and their captions stand in the string table (number plus
// the interface-language base); the notes have no number there.
constexpr UINT kStringNumber[] = {3, 4, 95, 96, 0, 0, 0};

// In the interface code page (1252), in the order of FileText: the notes,
// and the questions for a program whose string table lacks them.
constexpr const char* kEnglish[] = {
    "File \"%s\" has been changed.  Save?",
    "File has been changed",
    "Use the AutoSave backup file of \"%s\"?",
    "AutoSave backup file found",
    "File \"%s\" is read-only. The changes have not been saved.",
    "The AutoSave backup file of \"%s\" cannot be written: its name belongs to another file.",
    "Note",
};
constexpr const char* kGerman[] = {
    "Die Datei \"%s\" wurde ge\xE4ndert.  Speichern?",
    "Datei wurde ge\xE4ndert",
    "Die AutoSave-Sicherungsdatei von \"%s\" verwenden?",
    "AutoSave-Sicherungsdatei gefunden",
    "Die Datei \"%s\" ist schreibgesch\xFCtzt. Die \xC4nderungen wurden nicht gespeichert.",
    "Die AutoSave-Sicherungsdatei von \"%s\" kann nicht geschrieben werden: ihr Name geh\xF6rt einer "
    "anderen Datei.",
    "Hinweis",
};
// Some literals are split after a hex escape because the next letter, e or c, is itself a hex
// digit and would be read as part of the escape.
constexpr const char* kFrench[] = {
    "Le fichier \"%s\" a \xE9t\xE9 modifi\xE9.  Enregistrer ?",
    "Le fichier a \xE9t\xE9 modifi\xE9",
    "Utiliser le fichier de sauvegarde AutoSave de \"%s\" ?",
    "Fichier de sauvegarde AutoSave trouv\xE9",
    "Le fichier \"%s\" est en lecture seule. Les modifications n'ont pas \xE9t\xE9 enregistr\xE9" "es.",
    "Le fichier de sauvegarde AutoSave de \"%s\" ne peut pas \xEAtre \xE9" "crit : son nom appartient \xE0 "
    "un autre fichier.",
    "Remarque",
};
}  // namespace

TextPrompt& GetTextPrompt() { return *po_Prompt; }

// The prompt is only borrowed: it must outlive its use here, and nothing deletes it. Passing the
// returned pointer back restores the earlier state, null included.
TextPrompt* SetTextPrompt(TextPrompt* prompt) {
  TextPrompt* previous = po_Prompt == &o_Policy ? nullptr : po_Prompt;
  po_Prompt = prompt ? prompt : &o_Policy;
  return previous;
}

std::string GetFileText(FileText which) {
  const int base = GetSettings().i_UiBase;
  const auto i = static_cast<int>(which);
  // Zero marks a text without a table entry. kBackupQuery is index 2, so it loads string 95 +
  // base; a result of 0 from LoadString falls through to the built-in text.
  if (kStringNumber[i] != 0) {
    char text[256] = {};
    if (LoadString(0, static_cast<UINT>(kStringNumber[i] + base), text, sizeof text) > 0) return text;
  }
  if (base == dusmora::kUiGerman) return kGerman[i];
  if (base == dusmora::kUiFrench) return kFrench[i];
  return kEnglish[i];
}

// Only the first %s is replaced, by plain substitution, so percent signs within name have no
// effect. A text without %s comes back unchanged.
std::string FormatFileText(FileText which, const std::string& name) {
  std::string text = GetFileText(which);
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace engine
