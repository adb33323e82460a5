/*
 * Builds the wording of file errors and notices in the interface language and hands it to a
 * replaceable sink. ct_ErrorBox reads the language base from the settings on each call, makes
 * caption and text, and passes them to the sink set with SetSink, or to a shared message-box sink
 * when none is set. RecordingFileErrors puts itself in as the sink for its lifetime and collects
 * the calls, so no box appears.
 */
#include "platform/dusmora/errorbox.h"

#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace dusmora {

namespace {

// Texts in the interface code page (1252); %s stands for the file's name.
struct Texts {
  const char* caption;
  const char* open;
  const char* read;
  const char* write;
  const char* size;
  const char* other;
};

// Literals are split after \xF6 and \xE9 where the next letter is a hex digit: without the split,
// "\xF6" followed by "ff" would be read as one longer escape.
constexpr Texts kGerman{"Dateifehler",
                        "Die Datei %s kann nicht ge\xF6" "ffnet werden.",
                        "Fehler beim Lesen der Datei %s.",
                        "Fehler beim Schreiben der Datei %s.",
                        "Die Datei %s ist zu gro\xDF, oder der Speicher reicht nicht aus.",
                        "Dateifehler bei der Datei %s."};
constexpr Texts kEnglish{"File error",
                         "The file %s cannot be opened.",
                         "Error while reading the file %s.",
                         "Error while writing the file %s.",
                         "The file %s is too large, or there is not enough memory.",
                         "File error with the file %s."};
constexpr Texts kFrench{"Erreur de fichier",
                        "Impossible d'ouvrir le fichier %s.",
                        "Erreur de lecture du fichier %s.",
                        "Erreur d'\xE9" "criture du fichier %s.",
                        "Le fichier %s est trop grand, ou la m\xE9moire est insuffisante.",
                        "Erreur de fichier avec le fichier %s."};

// A base that is neither German nor French gets the English texts.
const Texts& TextsFor(int uiBase) {
  if (uiBase == kUiGerman) return kGerman;
  if (uiBase == kUiFrench) return kFrench;
  return kEnglish;
}

MessageBoxSink& DefaultSink() {
  static MessageBoxSink sink;
  return sink;
}

}  // namespace

std::string MessageCaption(int code, int uiBase) {
  if (code == kBadExpression)
    return uiBase == kUiGerman ? "Suchausdruck" : uiBase == kUiFrench ? "Expression" : "Expression";
  return uiBase == kUiGerman ? "Hinweis" : uiBase == kUiFrench ? "Remarque" : "Notice";
}

// Only kBadExpression wraps the text in a sentence; for other codes the caller's text is the whole
// message.
std::string MessageText(int code, const std::string& text, int uiBase) {
  if (code != kBadExpression) return text;
  std::string out = uiBase == kUiGerman   ? "Der Ausdruck \"%s\" ist ung\xFCltig."
                    : uiBase == kUiFrench ? "L'expression \"%s\" n'est pas valide."
                                          : "The expression \"%s\" is not valid.";
  // Each sentence must contain %s, since replace throws when find comes back with npos. The text
  // goes in as it is: a "%s" inside it is not expanded.
  out.replace(out.find("%s"), 2, text);
  return out;
}

void FileErrorSink::Message(int code, const std::string& caption, const std::string& text, HWND owner) {
  MessageBox(owner, text.c_str(), caption.c_str(), MB_OK | (code == kBadExpression ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
}

void RecordingFileErrors::Message(int code, const std::string& caption, const std::string& text, HWND owner) {
  said.push_back({code, caption, text, owner});
}

std::string FileErrorCaption(int uiBase) { return TextsFor(uiBase).caption; }

std::string FileErrorText(int code, const std::string& name, int uiBase) {
  const Texts& t = TextsFor(uiBase);
  // Codes 1, 3, 4 and 5 have their own sentence, and any other code gets the general one: code 3
  // with "A.TXT" in English gives "Error while reading the file A.TXT." Each of these templates
  // needs its %s too.
  std::string text = code == 1 ? t.open : code == 3 ? t.read : code == 4 ? t.write : code == 5 ? t.size : t.other;
  text.replace(text.find("%s"), 2, name);
  return text;
}

// Code and name go unused because the finished text already contains what they stand for.
void MessageBoxSink::FileError(int /*code*/, const std::string& /*name*/, const std::string& caption,
                               const std::string& text) {
  MessageBox(0, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
}

// Keeps the sink it displaces, which may be null for the default.
RecordingFileErrors::RecordingFileErrors() : p_Previous(GetErrorBox().SetSink(this)) {}

// Puts back the sink found at construction, so nested recorders have to end in reverse order.
RecordingFileErrors::~RecordingFileErrors() { GetErrorBox().SetSink(p_Previous); }

void RecordingFileErrors::FileError(int code, const std::string& name, const std::string& caption,
                                    const std::string& text) {
  shown.push_back({code, name, caption, text});
}

}  // namespace dusmora

void ct_ErrorBox::FileError(int code, const char* oemName, int /*flags*/) {
  // A null name becomes an empty string, and the sentence then simply has no name in it.
  const std::string name = oemName != nullptr ? oemName : "";
  const int base = GetSettings().i_UiBase;
  dusmora::FileErrorSink& sink = p_Sink != nullptr ? *p_Sink : dusmora::DefaultSink();
  sink.FileError(code, name, dusmora::FileErrorCaption(base), dusmora::FileErrorText(code, name, base));
}

void ct_ErrorBox::Message(int code, const char* text, HWND owner) {
  const int base = GetSettings().i_UiBase;
  dusmora::FileErrorSink& sink = p_Sink != nullptr ? *p_Sink : dusmora::DefaultSink();
  sink.Message(code, dusmora::MessageCaption(code, base), dusmora::MessageText(code, text != nullptr ? text : "", base),
               owner);
}

// The box keeps only the pointer, so a sink must stay alive until it is replaced. Null brings back
// the default sink.
dusmora::FileErrorSink* ct_ErrorBox::SetSink(dusmora::FileErrorSink* sink) {
  dusmora::FileErrorSink* previous = p_Sink;
  p_Sink = sink;
  return previous;
}

ct_ErrorBox& GetErrorBox() {
  static ct_ErrorBox box;
  return box;
}
