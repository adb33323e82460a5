// The target window drives the alignment of its pair: it loads the
// settings and the dictionary, creates the run over its own text and the
// source window's, performs one step per "next" command, shows the last
// pair's probability in the status bar and ends the run. The run edits
// both texts through the windows' segment access, so each of its joins,
// insertions, deletions and moves is an ordinary undoable edit.
#include <cstdio>
#include <string>

#include "align/alignment.h"
#include "align/boxuser.h"
#include "align/dicts.h"
#include "align/table.h"
#include "app/commands.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/statusblock.h"
#include "platform/win/kernel_global.h"
#include "platform/win/kernel_text.h"
#include "platform/win/user.h"
#include "translation/windst.h"
#include "translation/wintexts.h"
#include "windows/winalign.h"
#include "windows/winfactory.h"

namespace {

constexpr unsigned kStrInsertEmpty = 120;
constexpr unsigned kStrProbability = 121;
constexpr unsigned kStrComplete = 122;
constexpr unsigned kStrCaption = 200;

// The questions of a run in message boxes owned by the target window; in
// the unattended form every question is taken as OK unasked.
class ct_DriverUser : public ct_AlignBoxUser {
 public:
  explicit ct_DriverUser(HWND owner) : ct_AlignBoxUser(owner) {}
  int16_t Ask(int16_t question, const std::string& caption) override {
    return b_Unattended ? 1 : ct_AlignBoxUser::Ask(question, caption);
  }
  void ShowPosition() override {
    if (!b_Unattended) ct_AlignBoxUser::ShowPosition();
  }
  bool b_Unattended = false;
};

std::string ProgramDir() {
  std::string dir = GetPaths().GetProgramPath();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

// The run and the objects it works through, which must outlive it: the
// two windows' accesses and the user. The source window is remembered by
// handle as well, so that a step after it went ends the run instead.
struct ct_WinDst::ct_AlignDriver {
  ct_AlignDriver(ct_WinSet& source, ct_WinDst& target)
      : h_Source(source.HWindow),
        p_SourceWindow(&source),
        o_Source(source),
        o_Target(target),
        o_User(target.HWindow),
        o_Run(o_Source, o_Target, o_User, ProgramDir()) {
    o_Run.SetCaption(transwin::LoadText(kStrCaption));
  }
  bool SourceAlive() const { return IsWindow(h_Source) && wintext::WinSetOf(h_Source) == p_SourceWindow; }

  HWND h_Source = 0;
  ct_WinSet* p_SourceWindow = nullptr;
  ct_WinTextAccess o_Source;
  ct_WinTextAccess o_Target;
  ct_DriverUser o_User;
  ct_Alignment o_Run;
};

void ct_WinDst::ct_AlignDriverEnd::operator()(ct_AlignDriver* driver) const { delete driver; }

void ct_WinDst::StartAlignment(bool unattended) {
  if (po_AlignDriver) {
    StopAlignment(0);
    return;
  }
  std::string file = ProgramDir() + "align.ini";
  ct_AlignTable& table = GetAlignTable();
  if (!table.IsLoaded() && table.LoadOptions(file) == 0) return;
  if (table.LoadTagTables(file, GetProjectSettings().GetFormatName()) == 0) return;
  ct_AlignDicts& dicts = GetAlignDicts();
  if (!dicts.IsLoaded()) {
    file.replace(file.size() - 3, 3, "dct");
    if (dicts.LoadDictionary(file) == 0) return;
  }
  ClearBlock(1);
  o_Cursor.GoViewStart();
  SendToSet(kSetMaskSrc, UM_CLEARBLOCK, 0, 0);
  SendToSet(kSetMaskSrc, UM_SYNCPARTNER, winsync::kCodeTopSkip, MAKELONG(1, 1));
  SendToSet(kSetMaskSrc, UM_PUBLISHWINDOW, 0, 0);
  if (ct_WinSet* source = ct_WinSet::TakePublishedWindow(); source != nullptr && source != this) {
    po_AlignDriver.reset(new ct_AlignDriver(*source, *this));
    po_AlignDriver->o_User.b_Unattended = unattended;
    po_Alignment = &po_AlignDriver->o_Run;
  }
  SendCommandState(0);
  if (!po_AlignDriver) return;
  SendToSet(kSetMaskSrc, UM_ALIGNSTARTED, 0, 0);
  if (i_DictionaryView) {
    TMessage view(HWindow, WM_COMMAND, CM_SEARCHDICT, 0);
    CMDictionaryView(view);
  }
  if (u_SyncMode == winsync::kOn) u_SyncMode = winsync::kAligning;
  AlignStep();
}

void ct_WinDst::AlignStep() {
  if (!po_AlignDriver) return;
  if (!po_AlignDriver->SourceAlive()) {
    StopAlignment(0);
    return;
  }
  const int32_t mine = static_cast<int32_t>(SendMessage(HWindow, UM_GETENDSEGMENT, 0, 0));
  const int32_t theirs = SendToSet(kSetMaskSrc, UM_GETENDSEGMENT, 0, 0);
  if (mine != theirs && !po_AlignDriver->o_User.b_Unattended) {
    const std::string question = transwin::LoadText(kStrInsertEmpty);
    if (MessageBox(HWindow, question.c_str(), po_AlignDriver->o_Run.Caption().c_str(),
                   MB_OKCANCEL | MB_ICONWARNING) != IDOK)
      return;
  }
  BeginBusy();
  const int16_t p = po_AlignDriver->o_Run.Step();
  EndBusy();
  if (p < 0) {
    StopAlignment(po_AlignDriver->o_User.b_Unattended ? 0 : 1);
    return;
  }
  SendCommandState(0);
  UpdateAfterCommand(0);
  ShowAlignStatus(p);
}

void ct_WinDst::ShowAlignStatus(int16_t probability) {
  ct_StatusBlock& block = GetStatusBlock();
  if (block.h_Text != 0) {
    block.pc_Text = static_cast<char*>(GlobalLock(block.h_Text));
    if (block.pc_Text != nullptr) {
      const std::string format = transwin::LoadText(kStrProbability);
      wsprintf(block.pc_Text, kStatusBlockSize, format.c_str(), static_cast<int>(probability));
    }
    GlobalUnlock(block.h_Text);
  }
  if (u_Focused) SendMessage(HWindow, UM_CURSORMOVED, 0, 0);
  else SendToSet(kSetMaskSrc, UM_CURSORMOVED, 0, 0);
  if (const HWND frame = app::MainWindowHandle(); frame != 0) SendMessage(frame, UM_SHAREDSTATUSTEXT, 0, 0);
}

void ct_WinDst::StopAlignment(int16_t complete) {
  if (complete) {
    const std::string text = transwin::LoadText(kStrComplete);
    const std::string caption =
        po_AlignDriver ? po_AlignDriver->o_Run.Caption() : transwin::LoadText(kStrCaption);
    MessageBox(HWindow, text.c_str(), caption.c_str(), MB_ICONINFORMATION);
  }
  if (!po_AlignDriver) return;
  // The run saves the statistics as it goes.
  po_Alignment = nullptr;
  po_AlignDriver.reset();
  if (GetAlignDicts().IsLoaded()) GetAlignDicts().FreeDictionary();
  SendToSet(kSetMaskSrc, UM_ALIGNSTOPPED, 0, 0);
  if (!i_DictionaryView) {
    TMessage view(HWindow, WM_COMMAND, CM_SEARCHDICT, 0);
    CMDictionaryView(view);
  }
  if (u_SyncMode == winsync::kAligning) u_SyncMode = winsync::kOn;
  SendCommandState(0);
}

void ct_WinDst::CMAlignStart(TMessage&) { StartAlignment(); }

void ct_WinDst::CMAlignContinue(TMessage&) { AlignStep(); }

void ct_WinDst::UMAlignStart(TMessage& msg) { CMAlignStart(msg); }

void ct_WinDst::UMAlignNext(TMessage& msg) { CMAlignContinue(msg); }

void ct_WinDst::CMDeleteAlignedSegment(TMessage&) {
  if (po_AlignDriver) DeleteSegment(o_Cursor.GetTextPos().u_Seg);
}

void ct_WinDst::CMAlignUnattended(TMessage&) {
  if (!po_AlignDriver) StartAlignment(true);
  // Each step pairs a segment of a side, joins or ends; the bound keeps a
  // text that refuses edits from holding the window.
  int32_t bound = 0;
  if (po_AlignDriver)
    bound = 4 * (static_cast<int32_t>(po_AlignDriver->o_Source.SegmentCount()) + SegmentCount()) + 16;
  for (; po_AlignDriver && bound > 0; --bound) {
    po_AlignDriver->o_User.b_Unattended = true;
    AlignStep();
  }
  if (po_AlignDriver) po_AlignDriver->o_User.b_Unattended = false;
}

const TResponseTable& ct_WinDst::AlignResponseTable() {
  static const TResponseTable table(
      &ct_WinSync::ResponseTable(),
      {
          Response(CM_FIRST + CM_ALIGNSTART, &ct_WinDst::CMAlignStart),
          Response(CM_FIRST + CM_ALIGNNEXT, &ct_WinDst::CMAlignContinue),
          Response(WM_FIRST + UM_ALIGNSTART, &ct_WinDst::UMAlignStart),
          Response(WM_FIRST + UM_ALIGNNEXT, &ct_WinDst::UMAlignNext),
          Response(CM_FIRST + CM_DELETEALIGNEDSEGMENT, &ct_WinDst::CMDeleteAlignedSegment),
          Response(CM_FIRST + CM_ALIGNUNATTENDED, &ct_WinDst::CMAlignUnattended),
      });
  return table;
}
