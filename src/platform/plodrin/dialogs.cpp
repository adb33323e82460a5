// The conversion dialog and the project definition dialog.
#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "platform/dusmora/codepage_convert.h"
#include "platform/dusmora/help.h"
#include "platform/dusmora/outside_text.h"
#include "platform/plodrin/convert.h"
#include "platform/plodrin/plodrin.h"
#include "platform/plodrin/textformat.h"
#include "platform/win/dlg.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"
#include "platform/plodrin/texts.h"

using namespace plodrin::text;

namespace {

// Conversion dialog controls.
constexpr int kFrom = 101;
constexpr int kCodePage = 102;
constexpr int kLanguage = 103;
constexpr int kTo = 104;
constexpr int kLineEnds = 105;
// Both dialogs share this number, because HelpOrCancel tests it for either of them.
constexpr int kHelp = 998;

// Project definition controls.
constexpr int kName = 101;
// These numbers repeat those of the conversion dialog: 102 is its code page there and the source
// language here. They mean something only together with the dialog window they are used on.
constexpr int kSource = 102;
constexpr int kTarget = 103;
constexpr int kDirectory = 104;
constexpr int kFormat = 105;

// Shared by all project dialogs. While it is empty, the dialog stores through
// WriteProjectDefinition instead.
plodrin::ProjectDefSink g_ProjectSink{};

// Text beyond 4095 bytes is cut off, since the buffer also has to hold the terminating zero. The
// buffer starts zeroed, so a control that yields nothing gives an empty string.
std::string ItemText(HWND dlg, int id) {
  char buffer[4096] = {};
  GetDlgItemText(dlg, id, buffer, sizeof buffer);
  return buffer;
}

// Takes off spaces and tabs only. For "  ab " a is 2 and b is 3, so two characters remain; a text
// of blanks alone gives npos and becomes empty.
std::string Trimmed(std::string s) {
  const size_t a = s.find_first_not_of(" \t");
  const size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void Say(HWND dlg, const std::string& text, UINT icon = MB_ICONEXCLAMATION) {
  const std::string caption = dusmora::UiText(kCaption);
  MessageBox(dlg, text.c_str(), caption.c_str(), MB_OK | icon);
}

// Leaves the dialog open: the caller returns TRUE without EndDialog, and the user can correct the
// control that now has the focus.
void Refuse(HWND dlg, const std::string& text, int focus) {
  Say(dlg, text);
  SetFocus(GetDlgItem(dlg, focus));
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for the
// negative values a plain char can have.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The buttons both dialogs answer alike: Help shows the help, Cancel
// closes the dialog. False for every other command.
bool HelpOrCancel(HWND dlg, WPARAM command) {
  if (command == kHelp) {
    ShowHelp(dlg, 0);
    return true;
  }
  if (command == IDCANCEL) {
    EndDialog(dlg, IDCANCEL);
    return true;
  }
  return false;
}

// The loan lives to the end of the function, so the token stays good while the message is handled.
void AddItem(HWND dlg, int id, const std::string& text) {
  win::PointerLoan loan(text.c_str());
  SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, loan.Token());
}

}  // namespace

// The result pointer is only borrowed: it must stay valid until Execute has returned.
ct_ConvertDialog::ct_ConvertDialog(HWND frame, std::string name, std::string secondName, int16_t direction,
                                   int16_t format, uint16_t* result)
    : h_Frame(frame), s_Name(std::move(name)), s_SecondName(std::move(secondName)), i_Direction(direction),
      i_Format(format), pu_Result(result) {}

// Works out the presets before the dialog opens, then runs it modally. The handler uses these
// locals by reference, which holds because DialogBox does not return before the dialog is closed.
int ct_ConvertDialog::Execute() {
  // Cleared first, so that every way out except a finished conversion leaves 0.
  if (pu_Result) *pu_Result = 0;
  const bool import = i_Direction == kPlodrinImport;
  if (!GetFormatList()->Find(static_cast<uint16_t>(i_Format))) return IDCANCEL;  // no such format: nothing to do
  std::string language = plodrin::ExtensionOf(s_Name);
  // An extension that is no language code, such as that of a plain text, falls back to the
  // project's pair: the source language for an import, the target language for an export.
  if (plodrin::CodePageOfLanguage(language) == 0) {
    const auto codes = plodrin::PairCodes();
    language = import ? codes.first : codes.second;
  }
  const int page = plodrin::CodePageOfLanguage(language);
  // With no known language the preset is 1252. It is only a suggestion, as OK still refuses a
  // language the table does not know.
  const std::string encoding = dusmora::IconvName(page == 0 ? 1252 : page);
  // An import keeps its base name and moves to the import directory; an export goes where the
  // caller's second name says.
  const std::string destination =
      import ? plodrin::ImportDir() + "/" + plodrin::BaseNameOf(s_Name) : s_SecondName;
  return DialogBox(0, win::WithLanguageBase(plodrin::kConvertDialog), h_Frame,
                   [&, this](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                     if (message == WM_INITDIALOG) {
                       SetDlgItemText(dlg, kFrom, s_Name.c_str());
                       SetDlgItemText(dlg, kTo, destination.c_str());
                       SetDlgItemText(dlg, kLanguage, Upper(language).c_str());
                       for (const char* e : {"UTF-8", "CP1252", "CP1250", "CP1251", "CP1253", "CP932", "CP936",
                                             "CP949", "CP950", "ISO-8859-1", "ISO-8859-2", "ISO-8859-15", "UTF-16"})
                         AddItem(dlg, kCodePage, e);
                       SetDlgItemText(dlg, kCodePage, encoding.c_str());
                       for (UINT t : kLineEndTexts) AddItem(dlg, kLineEnds, dusmora::UiText(t));
                       SendDlgItemMessage(dlg, kLineEnds, CB_SETCURSEL, 0, 0);
                       // Line ends can be chosen for an export only; ImportFile takes no such
                       // argument.
                       EnableWindow(GetDlgItem(dlg, kLineEnds), !import);
                       // The program opens an import under this very name.
                       EnableWindow(GetDlgItem(dlg, kTo), !import);
                       return TRUE;
                     }
                     if (message != WM_COMMAND) return FALSE;
                     if (HelpOrCancel(dlg, wParam)) return TRUE;
                     if (wParam != IDOK) return FALSE;
                     // Everything is read back from the controls, the disabled destination of an
                     // import included, and checked before any file is touched. The first check
                     // that fails refuses and ends the handling.
                     const std::string to = Trimmed(ItemText(dlg, kTo));
                     const std::string lang = Trimmed(ItemText(dlg, kLanguage));
                     const std::string enc = Trimmed(ItemText(dlg, kCodePage));
                     if (to.empty()) {
                       Refuse(dlg, dusmora::UiText(kNeedDestination), kTo);
                       return TRUE;
                     }
                     if (plodrin::CodePageOfLanguage(lang) == 0) {
                       Refuse(dlg, dusmora::FormatText(dusmora::UiText(kUnknownLanguage), {lang}), kLanguage);
                       return TRUE;
                     }
                     if (!dusmora::IsKnownEncoding(enc)) {
                       Refuse(dlg, dusmora::FormatText(dusmora::UiText(kUnknownCodePage), {enc}), kCodePage);
                       return TRUE;
                     }
                     // Must come before the overwrite question: agreeing to that would otherwise
                     // replace the source with its own conversion.
                     if (plodrin::SameFile(s_Name, to)) {
                       Refuse(dlg, dusmora::UiText(kSameFile), kTo);
                       return TRUE;
                     }
                     std::error_code ec;
                     // With the error code exists does not throw; a path that cannot be examined
                     // counts as absent, and no question is asked.
                     if (std::filesystem::exists(to, ec)) {
                       const std::string ask = dusmora::FormatText(dusmora::UiText(kOverwrite), {to});
                       const std::string caption = dusmora::UiText(kCaption);
                       if (MessageBox(dlg, ask.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) {
                         // IDOK with the result still 0 tells the caller that only this file was
                         // passed over, whereas IDCANCEL means the user stops altogether.
                         EndDialog(dlg, IDOK);  // this file is skipped
                         return TRUE;
                       }
                     }
                     // The index follows the order in which kLineEndTexts was added: 1 is CrLf and
                     // 2 is Lf. Any other value, such as the error value for no selection, leaves
                     // the line ends unchanged.
                     const LRESULT ends = SendDlgItemMessage(dlg, kLineEnds, CB_GETCURSEL, 0, 0);
                     std::string error;
                     const bool ok = import ? plodrin::ImportFile(s_Name, to, enc, lang, error)
                                            : plodrin::ExportFile(s_Name, to, enc, lang,
                                                                  ends == 1   ? plodrin::LineEnds::CrLf
                                                                  : ends == 2 ? plodrin::LineEnds::Lf
                                                                              : plodrin::LineEnds::Unchanged,
                                                                  error);
                     if (!ok) {
                       Refuse(dlg, error, kCodePage);  // another code page may do
                       return TRUE;
                     }
                     // Set only here, after the file was converted, so 1 is never reported for a
                     // refused or skipped one.
                     if (pu_Result) *pu_Result = 1;
                     EndDialog(dlg, IDOK);
                     return TRUE;
                   });
}

// Null names become empty strings, because building a std::string from a null pointer is
// undefined.
std::unique_ptr<ct_ConvertDialog> NewConvertDialog(HWND frame, const char* name, const char* secondName,
                                                   int16_t direction, int16_t formatNumber, uint16_t* resultWord) {
  return std::make_unique<ct_ConvertDialog>(frame, name ? name : "", secondName ? secondName : "", direction,
                                            formatNumber, resultWord);
}

namespace plodrin {

// The name becomes part of a folder name, so separators and dots are kept out. The test against
// 0x80 rejects letters that isalnum may accept in some locales.
bool IsValidProjectName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) && c < 0x80) && c != '-' && c != '_') return false;
  return true;
}

void SetProjectDefSink(ProjectDefSink sink) { g_ProjectSink = std::move(sink); }

// For the directory "/p" and the name "abc" this writes "/p/ABC.PRJ/project.ini". Names that
// differ only in letter case therefore share one folder. A folder that already exists is no error,
// and its project.ini is written anew.
bool WriteProjectDefinition(const ProjectDefinition& def, std::string& error) {
  const std::string folder = def.directory + "/" + Upper(def.name) + ".PRJ";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string body = "[Project]\r\nName=" + Upper(def.name) + "\r\nSourceLanguage=" + Upper(def.sourceLanguage) +
                           "\r\nTargetLanguage=" + Upper(def.targetLanguage) + "\r\nFormat=" + def.format + "\r\n";
  // When the folder could not be made, ec is set and the write is not attempted; both failures
  // give the same message.
  if (ec || !WriteFileSafely(folder + "/project.ini", body)) {
    error = dusmora::FormatText(dusmora::UiText(kCannotCreateProject), {def.name});
    return false;
  }
  return true;
}

}  // namespace plodrin

// Returns IDOK only after the definition was stored. Every refusal, a failed store included, keeps
// the dialog open with what the user typed.
int ct_ProjectDefDialog::Execute() {
  const auto codes = plodrin::PairCodes();
  return DialogBox(0, win::WithLanguageBase(plodrin::kProjectDefDialog), h_Frame,
                   [&](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                     if (message == WM_INITDIALOG) {
                       SetDlgItemText(dlg, kSource, codes.first.c_str());
                       SetDlgItemText(dlg, kTarget, codes.second.c_str());
                       SetDlgItemText(dlg, kDirectory, plodrin::ImportDir().c_str());
                       return TRUE;
                     }
                     if (message != WM_COMMAND) return FALSE;
                     if (HelpOrCancel(dlg, wParam)) return TRUE;
                     if (wParam != IDOK) return FALSE;
                     plodrin::ProjectDefinition def;
                     def.name = Trimmed(ItemText(dlg, kName));
                     def.sourceLanguage = Trimmed(ItemText(dlg, kSource));
                     def.targetLanguage = Trimmed(ItemText(dlg, kTarget));
                     def.directory = Trimmed(ItemText(dlg, kDirectory));
                     def.format = Trimmed(ItemText(dlg, kFormat));
                     if (!plodrin::IsValidProjectName(def.name)) {
                       Refuse(dlg, dusmora::UiText(kBadProjectName), kName);
                       return TRUE;
                     }
                     // Source comes before target, so when both codes are unknown the source is
                     // named first. Each code travels with its control's number, which puts the
                     // focus on the field at fault.
                     for (const auto& [code, id] : {std::pair{def.sourceLanguage, kSource}, std::pair{def.targetLanguage, kTarget}})
                       if (plodrin::CodePageOfLanguage(code) == 0) {
                         Refuse(dlg, dusmora::FormatText(dusmora::UiText(kUnknownLanguage), {code}), id);
                         return TRUE;
                       }
                     std::error_code ec;
                     // The directory must exist already; only the project folder inside it is
                     // created. The error code keeps is_directory from throwing and makes an
                     // unreadable path count as no directory.
                     if (def.directory.empty() || !std::filesystem::is_directory(def.directory, ec)) {
                       Refuse(dlg, dusmora::FormatText(dusmora::UiText(kNoDirectory), {def.directory}), kDirectory);
                       return TRUE;
                     }
                     // The format names a section of the tag file: one line of printable text.
                     for (unsigned char c : def.format)
                       if (c < ' ' || c == '[' || c == ']') def.format.clear();
                     std::string error;
                     // The sink replaces the default writer entirely: when one is set, no
                     // project.ini is written from here. It has to fill the error text on failure,
                     // since that is what the user is shown.
                     const bool stored = g_ProjectSink ? g_ProjectSink(def, error) : plodrin::WriteProjectDefinition(def, error);
                     if (!stored) {
                       Refuse(dlg, error, kName);
                       return TRUE;
                     }
                     EndDialog(dlg, IDOK);
                     return TRUE;
                   });
}

std::unique_ptr<ct_ProjectDefDialog> NewProjectDefDialog(HWND frame) { return std::make_unique<ct_ProjectDefDialog>(frame); }
