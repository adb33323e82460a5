// The word count of a window's view: every segment that folding shows,
// counted by translation state, with and without the characters of tags.
#include <string>

#include "app/shell_dialogs.h"
#include "engine/row.h"
#include "engine/txtrows.h"
#include "engine/viewpos.h"
#include "engine/views.h"
#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/filedlg.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/user.h"

namespace {

constexpr int kSaveButton = 102;
constexpr UINT kStrSaveTitle = 43;
constexpr UINT kStrLogFiles = 90;
constexpr UINT kStrAllFiles = 12;
// Keeps the low 13 bits of a row's flags; the higher bits do not reach AddSegment.
constexpr uint16_t kStateBits = 0x1FFF;

}  // namespace

namespace app {

// The order matters: UMStartCount derives the control number from the position in this list.
const std::vector<int>& WordCountFields() {
  using namespace dusmora;
  static const std::vector<int> fields = {
      kCharsNot,     kCharsPartial,     kCharsComplete,     kCharsTotal,      // 110-113
      kWordsNot,     kWordsPartial,     kWordsComplete,     kWordsTotal,      // 114-117
      kCharsNotTags, kCharsPartialTags, kCharsCompleteTags, kCharsTotalTags,  // 120-123
      kWordsNotTags, kWordsPartialTags, kWordsCompleteTags, kWordsTotalTags,  // 124-127
  };
  return fields;
}

}  // namespace app

ct_WordCountDialog::ct_WordCountDialog(TWindowsObject* parent, WORD resource, ct_Views* view)
    : TDialog(parent, resource), po_View(view) {}

void ct_WordCountDialog::SetupWindow() {
  TDialog::SetupWindow();
  // Posted, not sent, so SetupWindow returns before the count starts from the message queue.
  PostMessage(HWindow, kWordCountStart, 0, 0);
}

void ct_WordCountDialog::UMStartCount(TMessage&) {
  // The dialog takes no mouse or keyboard input until the results are in place.
  EnableWindow(HWindow, FALSE);
  Count();
  const std::vector<int>& fields = app::WordCountFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The control numbers skip 118 and 119: index 7 gives 117, index 8 gives 120 and index 15
    // gives 127.
    const int id = static_cast<int>(i < 8 ? 110 + i : 120 + (i - 8));
    SetDlgItemText(HWindow, id, std::to_string(o_Count.au_Counts[fields[i]]).c_str());
  }
  EnableWindow(HWindow, TRUE);
}

void ct_WordCountDialog::Count() {
  // Starts from a fresh object, so a repeated count does not add to the previous one.
  o_Count = ct_WordCount();
  if (po_View != nullptr) {
    ct_ViewSeg seg(*po_View);
    seg.First();
    // Null at first, so the first segment's text loads its settings before AddSegment runs; later
    // segments of the same text reuse them.
    const ct_TxtRows* counted = nullptr;
    do {
      const ct_TxtRows* text = po_View->GetText(seg.u_Part);
      if (text != counted) {
        // Each text counts in its own scripts and marker form.
        counted = text;
        o_Count.u_ControlMarkers = text->u_CtrlMode;
        o_Count.i_MainScript = text->i_MainScript;
        o_Count.i_AltScript = text->i_AltScript;
      }
      const ct_Row& row = text->GetRow(seg.u_Segment);
      o_Count.AddSegment(row.GetAttrs(), row.GetText(), row.GetLen(), row.GetFlags() & kStateBits);
    } while (seg.Next(0));
  }
  // Runs for a null view too, so the fields then show a finished count without segments.
  o_Count.Finish();
}

void ct_WordCountDialog::SavePressed(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  std::string filters;
  // The filter is a run of label and pattern pairs, each string closed by its own null character.
  // The terminator that c_str() supplies after the last pair is the second null that ends the
  // list.
  auto add = [&filters](const std::string& s) {
    filters += s;
    filters.push_back('\0');
  };
  add(dusmora::LibraryText(kStrLogFiles));
  add("*.log");
  add(dusmora::LibraryText(kStrAllFiles));
  add("*.*");
  ct_FileDlg dialog(0, 0);
  // When SaveAs returns false, no log is written.
  if (!dialog.SaveAs(HWindow, dusmora::LibraryText(kStrSaveTitle).c_str(), filters.c_str())) return;
  o_Count.WriteLog(dialog.GetName(), 0);
}

const TResponseTable& ct_WordCountDialog::ResponseTable() {
  // Built once, on the first call, with the TDialog table as its parent.
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(WM_FIRST + kWordCountStart, &ct_WordCountDialog::UMStartCount),
      Response(ID_FIRST + kSaveButton, &ct_WordCountDialog::SavePressed),
  });
  return table;
}
