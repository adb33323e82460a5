// The frame's reactions to changes of the profile, the project, the
// interface language and the working directory (the outside library's
// notices), the project chosen at the first idle moment, and the commands
// that open the dialogs of the outside libraries, the help and the macros.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/commands.h"
#include "app/macro_dialogs.h"
#include "app/macroset.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/seams.h"
#include "app/shell_dialogs.h"
#include "app/startup.h"
#include "app/uitext.h"
#include "engine/fonttable.h"
#include "engine/tagclass.h"
#include "platform/dusmora/colortable.h"
#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/help.h"
#include "platform/dusmora/printer.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/statusbar.h"
#include "platform/dusmora/wingroup.h"
#include "platform/owl/module.h"
#include "platform/plodrin/plodrin.h"
#include "platform/vesk/vesknet.h"
#include "platform/win/constants.h"
#include "platform/win/menu_user.h"
#include "platform/win/user.h"

namespace {

constexpr UINT kStrWorkDirTitle = 18;
constexpr UINT kStrNoExtract = 80;
constexpr UINT kStrMergeExtracts = 81;
constexpr uint32_t kProfileDialogFlags = 0x10000;
constexpr uint32_t kReloadNetMask = 2;
constexpr uint32_t kWorkDirMask = 0x30;

// Compares two codes without regard to case, and needs both to end together: "de" matches "DE" but
// not "DEU", because after two equal letters one string is at its end and the other is not.
// Neither pointer may be null.
bool SameNoCase(const char* a, const char* b) {
  // The casts matter because tolower is undefined for negative values other than EOF, which a char
  // above 127 can be where char is signed.
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

HINSTANCE Instance(const TWindowsObject* window) {
  return window->GetModule() != nullptr ? window->GetModule()->hInstance : 0;
}

// Refreshes the net from the project settings, but only if it has already reached the loaded
// state. A net that was never loaded stays that way, so a change of project does not by itself
// cause a first load.
void ReloadLoadedNet() {
  ct_VeskNet* net = GetVeskNet();
  if (net == nullptr || net->i_State < ct_VeskNet::kLoaded) return;
  const ct_ProjectSettings& project = GetProjectSettings();
  net->Load(project.s_NetFile.c_str(), project.ac_Source, project.ac_Target);
}

}  // namespace

// ---- notices of the outside library ----------------------------------------------

void ct_MainFrame::UMLanguageChanged(TMessage&) {
  const ct_Settings& settings = GetSettings();
  // The notice also arrives when the language is the same as before; without this test the menu
  // would be rebuilt each time.
  if (settings.i_UiBase == i_LanguageBase) return;
  i_LanguageBase = settings.i_UiBase;
  SetWindowText(HWindow, ProgramTitle().c_str());
  TWindowsObject* child = ClientWnd != nullptr ? ClientWnd->GetActiveChild() : nullptr;
  if (child != nullptr) {
    // SetFullMenu rebuilds the menu only when this flag is clear, so clearing it forces the menu
    // of the new language to be assigned.
    u_FullMenu = 0;
    SetFullMenu();
    ShowDocTitle();  // the caption keeps naming the active text
  } else {
    // The reverse trick: SetEmptyMenu replaces the menu only when the flag is set, and then clears
    // it itself.
    u_FullMenu = 1;
    SetEmptyMenu(0);
  }
  app::SetUiTextLanguage(settings.ac_UiCode);
  if (po_StatusBar != nullptr && po_StatusBar->HWindow != 0) InvalidateRect(po_StatusBar->HWindow, nullptr, TRUE);
}

void ct_MainFrame::UMSettingsChanged(TMessage&) {
  // Compares each setting with the value the frame last applied and acts only on the differences,
  // so the notice may arrive at any time and need not say what changed.
  const ct_Settings& settings = GetSettings();
  app::MacroCalls& macros = app::GetMacroSet();
  if (!SameNoCase(settings.ac_ProfileCode, macros.ProfileCode())) {
    // The new profile's macros come only when the old ones are safe.
    if (macros.AskSave(HWindow, ProgramTitle().c_str())) {
      // When AskSave returns false this is skipped: the old macros stay in memory, their profile
      // code still differs, and the next notice asks again.
      macros.Load();
      if (macros.Count() == 0) EnableCommand(CM_MACRO, 0);
    }
  }
  // Both sides are reduced to 0 or 1 because they are flags of different origin. A changed
  // interval alone also restarts the timer, for example from 10 to 5 minutes.
  if ((u_AutoSaveTimer ? 1 : 0) != (settings.u_AutoSave ? 1 : 0) || settings.u_AutoSaveMinutes != u_AutoSaveMinutes)
    SetAutoSave(settings.u_AutoSave, settings.u_AutoSaveMinutes);
  bool layout = false;
  if (settings.u_StatusBar != u_StatusBarVisible) {
    u_StatusBarVisible = settings.u_StatusBar;
    if (po_StatusBar != nullptr && po_StatusBar->HWindow != 0)
      ShowWindow(po_StatusBar->HWindow, u_StatusBarVisible ? SW_SHOW : SW_HIDE);
    layout = true;
  }
  if (settings.u_ToolBar != u_ToolBarVisible) {
    u_ToolBarVisible = settings.u_ToolBar;
    layout = true;
  }
  if (po_StatusBar != nullptr) {
    RECT r{};
    GetWindowRect(HWindow, &r);
    // Resize gives back the height the bar has afterwards, so the old one must be read first. A
    // new height calls for a new layout only while the bar is visible, since a hidden bar takes no
    // room from the client window.
    const int before = po_StatusBar->i_Height;
    if (po_StatusBar->Resize(r.bottom - r.top) != before && u_StatusBarVisible) layout = true;
  }
  // Only marks the layout as stale; LayoutChildren reads and clears the mark, and then also shows
  // or hides the tool bar.
  if (layout) u_LayoutDirty = 1;
  app::UpdateDisplayChars();
  GetFontTable().UpdateBrush();
}

void ct_MainFrame::UMFontsChanged(TMessage&) {
  // The fonts are rebuilt against the frame's own device context, which is borrowed from Windows
  // and has to be released with the same window.
  HDC dc = GetDC(HWindow);
  GetFontTable().RebuildFonts(dc);
  ReleaseDC(HWindow, dc);
}

void ct_MainFrame::WMSysColorChange(TMessage&) { GetColorTable().Reload(); }

void ct_MainFrame::UMProjectChanged(TMessage&) {
  ReloadLoadedNet();
  GetTagClassTable()->Load(GetProjectSettings().GetFormatName());
}

void ct_MainFrame::UMReloadNet(TMessage&) { ReloadLoadedNet(); }

void ct_MainFrame::UMIgnoredNotice(TMessage&) {}

void ct_MainFrame::UMWorkDirChanged(TMessage&) {
  // The net is reset and the open dialog goes back to "./", which from now on means the new
  // directory.
  if (ct_VeskNet* net = GetVeskNet()) net->Reset();
  o_OpenPairDlg.SetStartName("./");
}

// ---- the project at the first idle moment ------------------------------------------

void ct_MainFrame::UMChooseProject(TMessage&) {
  ct_Settings& settings = GetSettings();
  // Serves both ways: it carries the current project name into the dialog and the chosen one out.
  // The zero fill supplies the terminator, as the copy below brings over the characters only.
  char name[dusmora::kProjectNameRoom] = {};
  // Strictly smaller, so that at least one zero byte is left after the longest name accepted.
  if (settings.s_Project.size() < sizeof name) {
    std::memcpy(name, settings.s_Project.c_str(), settings.s_Project.size());
  } else {
    // A longer name is no project's: the dialog starts empty and says why.
    MessageBox(HWindow, dusmora::LibraryText(dusmora::kStrProjectName).c_str(), ProgramTitle().c_str(),
               MB_OK | MB_ICONEXCLAMATION);
  }
  // Without a module no dialog can run, and that counts as not chosen.
  const bool chosen = GetModule() != nullptr && GetModule()->ExecDialog(NewProjectDialog(this, name)) == IDOK;
  if (chosen) {
    ct_ProjectSettings& project = GetProjectSettings();
    // The project must be loaded before the lines below, which read its working directory and its
    // languages.
    project.Load(name);
    settings.SetProjectName(name);
    const std::string dir = project.GetWorkDir();
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
      // The working directory is gone: the program stays where it is.
    }
    // The settings may hold a target language of their own for this source language. It replaces
    // the project's target, unless there is none or the two differ only in case.
    const char* target = settings.GetTargetLang(project.ac_Source);
    if (target != nullptr && !SameNoCase(target, project.ac_Target)) {
      if (std::strcmp(target, project.ac_Target) != 0) std::memcpy(project.ac_Target, target, 4);
      // Must follow the copy of the target: ReloadLoadedNet takes both language codes from the
      // project settings, so an earlier notice would load the net for the old pair.
      GetWinRegistry().Send(kReloadNetMask, UM_RELOADNET, 0, 0);
      project.u_Flags = 0;
    }
  }
  // Chosen or not, the texts opened next need the tag classes of the
  // project in force.
  GetTagClassTable()->Load(GetProjectSettings().GetFormatName());
}

// ---- the outside dialogs ------------------------------------------------------------

void ct_MainFrame::CMPrintSetup(TMessage&) { GetPrinter().Setup(HWindow); }

void ct_MainFrame::CMDictionary(TMessage&) { app::GetTermLink().ShowTerm(nullptr); }

void ct_MainFrame::CMProject(TMessage&) {
  if (auto dialog = NewProjectDefDialog(HWindow)) dialog->Execute();
}

// Common path of the three commands below, which differ only in the page letter. Run returns once
// the dialog is finished, and the object belongs to this method, which deletes it.
void ct_MainFrame::RunProfileDialog(char page) {
  ct_ProfileDialog* dialog = NewProfileDialog(Instance(this), this, kProfileDialogFlags, page);
  if (dialog == nullptr) return;
  dialog->Run();
  delete dialog;
}

void ct_MainFrame::CMProfile(TMessage&) { RunProfileDialog('L'); }
void ct_MainFrame::CMNetSettings(TMessage&) { RunProfileDialog('A'); }
void ct_MainFrame::CMSettingsDialog72(TMessage&) { RunProfileDialog('H'); }

void ct_MainFrame::CMCodePages(TMessage&) {
  if (GetModule() != nullptr) GetModule()->ExecDialog(NewCharsetDialog(this));
}

void ct_MainFrame::CMAlignOptions(TMessage&) { app::RunAlignOptionsDialog(this, 'O'); }

void ct_MainFrame::CMInsertExtract(TMessage&) {
  const ct_ProjectSettings& project = GetProjectSettings();
  const std::string title = ProgramTitle();
  char text[1024];
  // Both extracts must be present before anything is merged. With the codes "eng" and "deu" the
  // loop looks for ./extract.eng and then ./extract.deu; the first one missing is named in a
  // message and ends the command.
  for (const char* code : {project.ac_Source, project.ac_Target}) {
    if (std::filesystem::exists(std::string("./extract.") + code)) continue;
    std::snprintf(text, sizeof text, LoadUiString(kStrNoExtract).c_str(), code);
    MessageBox(HWindow, text, title.c_str(), MB_ICONEXCLAMATION);
    return;
  }
  // The overload with an error code does not throw when the directory cannot be read; the question
  // then shows an empty path.
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  std::snprintf(text, sizeof text, LoadUiString(kStrMergeExtracts).c_str(), cwd.c_str(), project.ac_Source,
                project.ac_Target);
  if (MessageBox(HWindow, text, title.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) MergeExtracts(HWindow);
}

void ct_MainFrame::CMWorkDir(TMessage&) {
  ct_FileDlg dialog(0, 0);
  dialog.SetOwner(HWindow);
  const std::string title = LoadUiString(kStrWorkDirTitle);
  dialog.SetTitle(title.c_str());
  dialog.SetStartName("*.*");
  const char* dir = dialog.ChooseDir(Instance(this));
  // Null means that no directory was chosen, so neither the directory nor the other windows are
  // touched.
  if (dir == nullptr) return;
  if (chdir(dir) != 0) return;  // gone since it was chosen: nothing changed
  // Sent only after chdir has succeeded, because the receiver UMWorkDirChanged points the open
  // dialog at "./" and needs the new directory in force.
  GetWinRegistry().Send(kWorkDirMask, UM_WORKDIRCHANGED, 0, 0);
}

void ct_MainFrame::CMHelpIndex(TMessage&) { ShowHelp(HWindow, 0); }

void ct_MainFrame::CMHelpOnHelp(TMessage&) { WinHelp(HWindow, nullptr, HELP_HELPONHELP, 0); }

void ct_MainFrame::CMAbout(TMessage&) {
  if (GetModule() != nullptr)
    GetModule()->ExecDialog(new ct_AboutDialog(this, dusmora::DialogIdFor(kAboutDialog)));
}

void ct_MainFrame::CMModuleDialog(TMessage&) {
  if (GetModule() == nullptr) return;
  const std::vector<std::string>& args = app::ProgramArguments();
  // The first program argument goes to the dialog, or an empty string when the list is empty,
  // since front() on an empty vector is undefined.
  GetModule()->ExecDialog(NewProgramInfoDialog(this, args.empty() ? "" : args.front().c_str()));
}

// ---- macros -----------------------------------------------------------------------------

// While a recording runs, neither a second one (its hook would orphan the
// first) nor the macro list (its Delete could take the macro being
// recorded) may start, whatever the menu shows.
void ct_MainFrame::CMRecordMacro(TMessage&) {
  // The global function returns a pointer that can be null, unlike app::GetMacroSet, which the
  // settings notice uses by reference; hence the test here and in the methods below.
  ct_MacroSet* set = ::GetMacroSet();
  if (set == nullptr || set->GetState() == ct_MacroSet::kRecording) return;
  ct_MacroRecord record;
  ct_MacroDialog dialog(this, 1, nullptr, &record, *set);
  if (dialog.Execute() != IDOK) return;
  // A result of 0 means that recording did not start. Leaving here keeps the menu as it was, so it
  // never offers to stop a recording that does not run.
  if (set->StartRecording(record) == 0) return;
  // The same menu entry changes its id and its text, so one place in the menu serves for start and
  // stop. UMRecordingStopped looks it up by the stop id to turn it back.
  ModifyMenu(GetMenu(HWindow), CM_RECORDMACRO, MF_BYCOMMAND | MF_STRING, CM_STOPRECORDING,
             LoadUiString(kStrStopRecording).c_str());
  EnableCommand(CM_MACRO, 0);
  DrawMenuBar(HWindow);
}

void ct_MainFrame::CMStopRecording(TMessage&) {
  // The menu is not touched here; that is left to UMRecordingStopped, which handles the notice of
  // the stop.
  if (ct_MacroSet* set = ::GetMacroSet()) set->StopRecording();
}

// The stop may come from a key that only posts this notice: the recording
// then still runs and is ended here (its own notice follows and finds the
// menu already turned back).
void ct_MainFrame::UMRecordingStopped(TMessage&) {
  // May run twice for one recording. The second time the state is no longer kRecording and no
  // entry has the stop id, so the calls below change nothing more.
  ct_MacroSet* set = ::GetMacroSet();
  if (set != nullptr && set->GetState() == ct_MacroSet::kRecording) set->StopRecording();
  ModifyMenu(GetMenu(HWindow), CM_STOPRECORDING, MF_BYCOMMAND | MF_STRING, CM_RECORDMACRO,
             LoadUiString(kStrRecordMacro).c_str());
  EnableCommand(CM_MACRO, 1);
  DrawMenuBar(HWindow);
}

void ct_MainFrame::CMMacro(TMessage&) {
  ct_MacroSet* set = ::GetMacroSet();
  if (set == nullptr || set->GetState() == ct_MacroSet::kRecording) return;
  int index = 0;
  ct_MacroDialog dialog(this, 0, &index, nullptr, *set);
  // The dialog reports the chosen macro through index, and the macro runs only after Execute has
  // returned, when the dialog no longer takes the input.
  if (dialog.Execute() == kRunMacro) set->Run(index);
  // The list may have lost its last macro in the dialog, so the count is taken afterwards.
  if (set->Count() == 0) EnableCommand(CM_MACRO, 0);
}

void ct_MainFrame::UMRecordMacro(TMessage& msg) { CMRecordMacro(msg); }
void ct_MainFrame::UMPlayMacro(TMessage& msg) { CMMacro(msg); }

// ---- the choice of a document -------------------------------------------------------------

void ct_MainFrame::CMListPairs(TMessage&) {
  std::vector<ct_DocBase*> pairs;
  for (auto h = co_PairDocs.First(); h != PairDocList::Handle{}; h = co_PairDocs.Next(h)) pairs.push_back(co_PairDocs[h]);
  // Starts as the active document and is passed by address, so the dialog knows the current one
  // and can put the choice in its place. It can still be null after OK when no document is active,
  // hence the test before Activate.
  ct_DocBase* chosen = ActiveDoc();
  ct_SelectPairDialog dialog(this, std::move(pairs), &chosen);
  if (dialog.Execute() == IDOK && chosen != nullptr) chosen->Activate();
}

void ct_MainFrame::CMListTexts(TMessage&) {
  std::vector<ct_DocBase*> texts;
  for (auto h = co_TextDocs.First(); h != TextDocList::Handle{}; h = co_TextDocs.Next(h)) texts.push_back(co_TextDocs[h]);
  ct_DocBase* chosen = ActiveDoc();
  ct_SelectTextDialog dialog(this, std::move(texts), &chosen);
  if (dialog.Execute() == IDOK && chosen != nullptr) chosen->Activate();
}
