/*
 * Builds the sentences for a record file that is missing, damaged or holds unusable values, and
 * the questions whether to save a changed profile or project. The text functions only assemble
 * strings; TellRecordNotice is the one that displays them. Each choice of language tests for
 * German, then French, and falls back to English for any other base. Accented letters are written
 * as hex escapes of their single code page bytes, so the strings do not depend on the encoding of
 * the source.
 */
#include "platform/dusmora/record_notices.h"

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/settings.h"

namespace dusmora {

namespace {

// Texts in the interface code page (1252).
const char* KindName(RecordKind kind, int base) {
  switch (kind) {
    case RecordKind::kProfile: return base == kUiGerman ? "Die Profildatei" : base == kUiFrench ? "Le fichier de profil" : "The profile file";
    case RecordKind::kProject: return base == kUiGerman ? "Die Projektdatei" : base == kUiFrench ? "Le fichier de projet" : "The project file";
    case RecordKind::kPaths: return base == kUiGerman ? "Die Verzeichnisdatei" : base == kUiFrench ? "Le fichier des r\xE9pertoires" : "The directory file";
  }
  // The switch covers all three enumerators, so only a value outside them gets here.
  return "";
}

std::string Defaults(int base) {
  // Some literals are split because a hex escape swallows every hex digit after it: unsplit, \xE9
  // and the "fa" of "faut" would be read as one number.
  return base == kUiGerman   ? " Es gelten die Standardwerte."
         : base == kUiFrench ? " Les valeurs par d\xE9" "faut sont utilis\xE9" "es."
                             : " The default values are used.";
}

}  // namespace

std::string RecordMissingText(RecordKind kind, const std::string& file, int base) {
  const std::string what = std::string(KindName(kind, base)) + " " + file;
  if (base == kUiGerman) return what + " fehlt." + Defaults(base);
  if (base == kUiFrench) return what + " est introuvable." + Defaults(base);
  return what + " does not exist." + Defaults(base);
}

std::string RecordDamagedText(RecordKind kind, const std::string& file, const std::string& why, int line, int base) {
  std::string where = line > 0 ? " (" + std::string(base == kUiGerman ? "Zeile " : base == kUiFrench ? "ligne " : "line ") +
                                     std::to_string(line) + ": " + why + ")"
                               : " (" + why + ")";
  const std::string what = std::string(KindName(kind, base)) + " " + file;
  if (base == kUiGerman) return what + " ist besch\xE4" "digt" + where + "." + Defaults(base);
  if (base == kUiFrench) return what + " est endommag\xE9" + where + "." + Defaults(base);
  return what + " is damaged" + where + "." + Defaults(base);
}

// keys goes in as one piece, so the caller joins the names of several bad entries beforehand.
std::string RecordBadValuesText(RecordKind kind, const std::string& file, const std::string& keys, int base) {
  const std::string what = std::string(KindName(kind, base)) + " " + file;
  if (base == kUiGerman)
    return what + " enth\xE4lt unbrauchbare Werte: " + keys + ". F\xFCr sie gelten die Standardwerte.";
  if (base == kUiFrench)
    return what + " contient des valeurs inutilisables : " + keys + ". Leurs valeurs par d\xE9" "faut sont utilis\xE9" "es.";
  return what + " holds values that cannot be used: " + keys + ". Their default values are used.";
}

std::string ProfileSaveQuestion(int base) {
  if (base == kUiGerman) return "Das Profil wurde ge\xE4ndert. Speichern?";
  if (base == kUiFrench) return "Le profil a \xE9t\xE9 modifi\xE9. Enregistrer ?";
  return "The profile has been changed. Save it?";
}

std::string ProjectSaveQuestion(int base) {
  if (base == kUiGerman) return "Das Projekt wurde ge\xE4ndert. Speichern?";
  if (base == kUiFrench) return "Le projet a \xE9t\xE9 modifi\xE9. Enregistrer ?";
  return "The project has been changed. Save it?";
}

void TellRecordNotice(const std::string& text) { GetErrorBox().Message(kRecordNotice, text.c_str(), 0); }

}  // namespace dusmora
