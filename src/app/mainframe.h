// The program's main window: the MDI frame with the status bar and tool
// bar, the lists of open documents, the global views, the timers and the
// menu state. Split by road: construction, set-up, closing and the end of
// the session in mainframe.cpp; status bar, progress, busy display,
// commands, menus, title, layout and timers in mainframe_status.cpp;
// opening, switching, saving and closing documents in mainframe_open.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/documents.h"
#include "coll/dlist.h"
#include "kelbrin/bin/policy.h"
#include "platform/dusmora/clipboard.h"
#include "platform/dusmora/filedlg.h"
#include "platform/owl/mdi.h"

class ct_StatusBar;
class ct_ToolBar;

inline constexpr UINT kAutoSaveTimer = 1;
inline constexpr UINT kProgressTimer = 2;

class ct_MainFrame : public TMDIFrame {
  OWL_RESPONSE_TABLE
 public:
  using PairDocList = gDLi<ct_PairDoc*, Bn_Bl>;
  using TextDocList = gDLi<ct_TextDoc*, Bn_Bl>;

  explicit ct_MainFrame(const char* title);
  ~ct_MainFrame() override;
  const char* nameOf() const override { return "ct_MainFrame"; }

  // ---- construction, set-up, closing ----
  BOOL CanClose() override;
  void ShutDownWindow() override;
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override { return "Corvane"; }
  void SetupWindow() override;
  TWindowsObject* CreateChild() override { return TMDIFrame::CreateChild(); }
  // Closes every document and text; 0 at the first refusal (the rest stay).
  int CloseChildren() override;
  // Opens the language pair of a file name; null when nothing was opened
  // (also when the pair was open already: it comes to the top).
  virtual void* OpenFile(const char* name, int withWindows, uint16_t startSegment);
  // The closing sequence; 0 when something refused.
  virtual int ExitApp();

  // ---- status bar, progress, busy ----
  void SetStatusText(const char* text, int restore, int mode);
  void UpdateStatusPanes(uint16_t row, int16_t col, uint16_t seg, int16_t pos, uint16_t overwrite, uint16_t state,
                         const std::string& text, uint16_t mode);
  void StartProgress(uint16_t* counter, int32_t base, int32_t total, const char* format);
  void StopProgress();
  // The percentage a progress display shows: 32-bit, 0..100, 0 for a
  // total of 0 or less.
  static int ProgressPercent(uint16_t counter, int32_t base, int32_t total);
  void BeginBusy();
  void EndBusy();
  void EnableCommand(UINT id, int enable);
  void CheckCommand(UINT id, int check);
  void UpdateNavigation();
  void SetFullMenu();
  void SetEmptyMenu(int force);
  void ShowPlainTitle();
  void ShowDocTitle();
  void LayoutChildren();
  void SetAutoSave(int enabled, uint16_t minutes);
  [[noreturn]] static void RaiseError(int* code);

  // ---- documents ----
  void SaveText(ct_TxtRows* text, int automatic);
  void AddRecentFiles();
  void UpdateRecentFiles(const char* name);
  void OpenRecentFile(int index);
  int AskGlobalViewOnly();
  // The document of the active MDI child and whether it is a single text.
  ct_DocBase* ActiveDoc(int16_t* kind = nullptr) const;
  // An open name in any registry list: the owning document comes to the
  // top. True when the name was open.
  bool ActivateOpenFile(const std::string& fullName);
  // Writes the '$' backup of every modified registered text and keeps it
  // for the next open (the end of a session nobody can answer for).
  void WriteEndOfSessionBackups();

  // ---- responses ----
  void WMClose(TMessage& msg) override;
  void WMDestroy(TMessage& msg) override;
  void WMSize(TMessage& msg) override;
  void WMMove(TMessage& msg) override;
  void WMQueryEndSession(TMessage& msg) override;
  void WMEndSession(TMessage& msg);
  void WMSysCommand(TMessage& msg);
  void WMMouseActivate(TMessage& msg);
  void WMDrawClipboard(TMessage& msg);
  void WMChangeCBChain(TMessage& msg);
  void WMDDEInitiate(TMessage& msg);
  void WMDDEAck(TMessage& msg);
  void UMLinkLost(TMessage& msg);
  void UMRestartSearch(TMessage& msg);
  void RestartSearches(int fromStart);
  void UMFirstIdle(TMessage& msg);
  void CMQuit(TMessage& msg);
  void WMSetCursor(TMessage& msg);
  void WMMenuSelect(TMessage& msg);
  void WMTimer(TMessage& msg);
  void UMSharedStatusText(TMessage& msg);
  void UMClearStatusText(TMessage& msg);
  void UMReflowProgress(TMessage& msg);
  void UMProgressTick(TMessage& msg);
  void UMSelectionState(TMessage& msg);
  void UMCommandState(TMessage& msg);
  void UMUpdateTitle(TMessage& msg);
  void UMLayout(TMessage& msg);
  void CMOpenPair(TMessage& msg);
  void CMOpenText(TMessage& msg);
  void CMCloseDoc(TMessage& msg);
  void CMCloseAll(TMessage& msg);
  void CMSave(TMessage& msg);
  void CMSaveAs(TMessage& msg);
  void CMSaveAll(TMessage& msg);
  void CMRecentFile(TMessage& msg);
  void CMNextPair(TMessage& msg);
  void CMPrevPair(TMessage& msg);
  void CMNextText(TMessage& msg);
  void CMPrevText(TMessage& msg);
  void CMFirstPair(TMessage& msg);
  void CMFirstText(TMessage& msg);
  void CMListPairs(TMessage& msg);
  void CMListTexts(TMessage& msg);
  void CMSourceWindow(TMessage& msg);
  void CMTargetWindow(TMessage& msg);
  void CMDictWindow(TMessage& msg);
  void CMNotebookWindow(TMessage& msg);
  void CMNetWindow(TMessage& msg);
  void CMGlobalText(TMessage& msg);
  void CMGlobalPairs(TMessage& msg);
  void UMOpenPair(TMessage& msg);
  void UMSaveAs(TMessage& msg);
  void UMCloseDoc(TMessage& msg);
  void UMNextPair(TMessage& msg);
  void UMPrevPair(TMessage& msg);
  // Reactions to the outside library's notices and the outside dialogs.
  void UMLanguageChanged(TMessage& msg);
  void UMReloadNet(TMessage& msg);
  void UMSettingsChanged(TMessage& msg);
  void UMFontsChanged(TMessage& msg);
  void UMProjectChanged(TMessage& msg);
  void UMIgnoredNotice(TMessage& msg);
  void UMWorkDirChanged(TMessage& msg);
  void UMChooseProject(TMessage& msg);
  void WMSysColorChange(TMessage& msg);
  void UMRecordingStopped(TMessage& msg);
  void UMRecordMacro(TMessage& msg);
  void UMPlayMacro(TMessage& msg);
  void CMPrintSetup(TMessage& msg);
  void CMDictionary(TMessage& msg);
  void CMProject(TMessage& msg);
  void CMProfile(TMessage& msg);
  void CMNetSettings(TMessage& msg);
  void CMSettingsDialog72(TMessage& msg);
  void CMCodePages(TMessage& msg);
  void CMAlignOptions(TMessage& msg);
  void CMInsertExtract(TMessage& msg);
  void CMRecordMacro(TMessage& msg);
  void CMStopRecording(TMessage& msg);
  void CMMacro(TMessage& msg);
  void CMWorkDir(TMessage& msg);
  void CMHelpIndex(TMessage& msg);
  void CMHelpOnHelp(TMessage& msg);
  void CMAbout(TMessage& msg);
  void CMModuleDialog(TMessage& msg);

  // ---- fields ----
  uint16_t u_LayoutDirty = 0;
  ct_StatusBar* po_StatusBar = nullptr;
  ct_ToolBar* po_ToolBar = nullptr;
  uint16_t u_StatusBarVisible = 1;
  uint16_t u_ToolBarVisible = 1;
  int16_t i_LanguageBase = 0;
  ct_GlobalDoc* pco_AllSet = nullptr;
  ct_AllTextDoc* pco_AllTxt = nullptr;
  PairDocList co_PairDocs{};
  TextDocList co_TextDocs{};
  ct_ClipChain o_ClipChain{};
  uint16_t u_AutoSaveTimer = 0;
  uint16_t u_AutoSaveMinutes = 0;
  uint16_t u_MinuteCount = 0;
  // The status cache.
  uint16_t u_Row = 0;
  int16_t i_Col = 0;
  uint16_t u_Seg = 0;
  int16_t i_Pos = 0;
  uint16_t u_Overwrite = 1;
  uint16_t u_State = 6;
  std::string s_LastText = "y";
  uint16_t u_StatusMode = 0;
  uint16_t u_RefreshLevel = 2;
  // The progress display.
  uint16_t* pu_Counter = nullptr;
  int32_t l_Base = 0;
  int32_t l_Total = 0;
  std::string s_ProgressFormat{};
  uint16_t u_ProgressTimer = 0;
  ct_FileDlg o_OpenPairDlg{1, dusmora::kFileDlgReadOnlyBox};
  ct_FileDlg o_OpenTextDlg{1, 0};
  ct_FileDlg o_SaveAsDlg{0, 0};
  HCURSOR h_SavedCursor = 0;
  uint16_t u_Busy = 0;
  uint16_t u_PlainTitle = 0;
  uint16_t u_FirstIdlePending = 1;
  std::string s_SavingFormat{};
  std::string s_SavedFormat{};
  uint16_t u_FullMenu = 0;
  uint16_t u_SessionEnding = 0;  // the end of the session is under way

 private:
  // The documents and their windows go without a question; their texts
  // stay with the registry, which the program releases last.
  void DropDocuments();
  void SwitchPair(int step);
  void SwitchText(int step);
  void BringKindToTop(uint32_t mask);
  void ToggleGlobalView(ct_DocBase* view);
  void OpenPairName(const std::string& name, int withWindows);
  void OpenTextName(const std::string& name, int withWindows);
  void RunProfileDialog(char page);
  std::string ProgramTitle() const;
  std::string LoadUiString(UINT id) const;
};

namespace app {
// The per-kind command sets of the command-state answer: for a window kind
// 0..5, whether the command is enabled (1), disabled (0) or left as it is
// (-1); the commands that need the terminology link follow linkHasServer.
int KindCommandState(int kind, UINT id, bool linkHasServer);
}  // namespace app

// The frame of the run (null before InitMainWindow and after the end).
ct_MainFrame* GetMainFrame();
void SetMainFrame(ct_MainFrame* frame);
// Runs when the frame is asked to close (by the user or the end of the
// session), while every window still shows: the program keeps its last
// screen there.
void SetFrameEndingHook(std::function<void()> hook);
