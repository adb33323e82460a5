// Opening, switching, saving and closing documents, and the recent-file
// list of the File menu. A file is never open twice: before a name is
// opened it is looked up in every registry list, and the document that
// owns it comes to the top instead.
#include <cstdio>
#include <filesystem>

#include "app/commands.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "app/seams.h"
#include "app/textlist.h"
#include "engine/fonttable.h"
#include "kelbrin/bin/binstore.h"
#include "platform/dusmora/langservices.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/plodrin/plodrin.h"
#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"

namespace {

namespace fs = std::filesystem;

// Swaps only the last extension, or adds one where there is none: "a.b.ENG" with "GER" gives
// "a.b.GER". The extension is passed without its dot, which replace_extension supplies.
std::string WithExt(const std::string& name, const char* ext) {
  fs::path p(name);
  p.replace_extension(ext);
  return p.string();
}

// Drops the directory and the last extension, so the reserved names in OpenFile are recognised
// whatever extension they come with.
std::string NamePart(const std::string& name) { return fs::path(name).stem().string(); }

// Compares without regard to letter case. The loop stops at the end of the shorter string, so the
// last line must check that both ended there: "CORV" against "CORVFILE" stops at 4 with b not
// finished and gives false.
bool IEquals(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == '\0';
}

// The name of an existing file as the disk has it (a name in another
// letter case finds the file); the absolute name otherwise.
std::string Resolved(const std::string& name) {
  // The error code form keeps a failing lookup of the current directory from throwing.
  // lexically_normal then folds "." and ".." by text alone, without asking the disk.
  std::error_code ec;
  const fs::path abs = fs::absolute(name, ec).lexically_normal();
  const std::string dir = abs.parent_path().string() + "/";
  return dusmora::FindFileNoCase(dir, abs.filename().string());
}

// Equal strings match even when no such file is on the disk. Otherwise both files must exist, and
// their identity on the disk decides, so two spellings or links that lead to one file count as the
// same.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

const char* NameOf(ct_TxtRows* text) { return text->o_Name.GetStr(); }

// The format is expected to hold one %s. The result then takes at most the two lengths plus the
// closing null, which the buffer covers with room to spare; snprintf cuts whatever would be
// longer.
std::string Formatted(const std::string& format, const std::string& value) {
  std::vector<char> buffer(format.size() + value.size() + 64);
  std::snprintf(buffer.data(), buffer.size(), format.c_str(), value.c_str());
  return buffer.data();
}

// A default-made handle marks the end of the list. Next(h) is read after fn returns, so fn must
// not delete the entry it is given.
template <class List, class Fn>
void ForEachDoc(List& list, Fn fn) {
  for (auto h = list.First(); h != typename List::Handle{}; h = list.Next(h)) fn(list[h]);
}

}  // namespace

// ---- finding open files -------------------------------------------------------------------

ct_DocBase* ct_MainFrame::ActiveDoc(int16_t* kind) const {
  // Set before the early returns, so a caller that gets null also gets a kind of -1 instead of an
  // old value.
  if (kind != nullptr) *kind = -1;
  if (ClientWnd == nullptr) return nullptr;
  TWindowsObject* child = ClientWnd->GetActiveChild();
  if (child == nullptr) return nullptr;
  const app::TextWindowInfo info = app::GetTextWindowFactory().InfoOf(child->HWindow);
  if (kind != nullptr) *kind = info.kind;
  return info.doc;
}

// Works in two steps: first the text is looked for in the four registry lists, then the document
// that owns it among the pairs and single texts. The name should have gone through Resolved, as
// the callers here do, so that it has the same form as the registered ones.
bool ct_MainFrame::ActivateOpenFile(const std::string& fullName) {
  ct_TxtRows* found = nullptr;
  ct_TextList* foundIn = nullptr;
  for (ct_TextList* list : {&co_TxtList, &co_SrcList, &co_DstList, &co_RemList}) {
    for (ct_TxtRows* t = list->First(); t != nullptr && found == nullptr; t = list->Next())
      if (SameFile(NameOf(t), fullName)) {
        found = t;
        foundIn = list;
      }
    if (found != nullptr) break;
  }
  // False is the sign for the callers that they may go on and open the file.
  if (found == nullptr) return false;
  ct_DocBase* owner = nullptr;
  ForEachDoc(co_PairDocs, [&](ct_PairDoc* d) {
    if (d->po_Source == found || d->po_Target == found || d->po_Notebook == found) owner = d;
  });
  ForEachDoc(co_TextDocs, [&](ct_TextDoc* d) {
    if (d->po_Text == found) owner = d;
  });
  // A text opened without windows has no document in either list, because that document was
  // deleted right after loading. The global view stands in for it: the text view for the single
  // texts, the pair view for the other three lists.
  if (owner == nullptr) owner = foundIn == &co_TxtList ? static_cast<ct_DocBase*>(pco_AllTxt) : pco_AllSet;
  // Even when there is no view to activate the result stays true, since the file is open and must
  // not be opened again.
  if (owner != nullptr) owner->Activate();
  return true;
}

// ---- opening ------------------------------------------------------------------------------

void* ct_MainFrame::OpenFile(const char* name, int withWindows, uint16_t startSegment) {
  ct_ProjectSettings& project = GetProjectSettings();
  const int16_t sourceScript = GetLangScript(project.ac_Source);
  const int16_t targetScript = GetLangScript(project.ac_Target);
  // The target name stands for the whole pair, whichever of its files was given: with a target
  // extension of "GER", both "letter.ENG" and "letter.GER" become "letter.GER". The lookups, the
  // question and the recent-file list below all use this name.
  std::string target = Resolved(WithExt(name != nullptr ? name : "", project.ac_Target));

  const std::string part = NamePart(target);
  // These three names are refused without a message, in any letter case and with any extension.
  if (IEquals(part, "CORVFILE") || IEquals(part, "CORVVESK") || IEquals(part, "CORVAIDX")) return nullptr;
  // Any of the pair's files open already, in a pair or as a single text.
  for (const char* ext : std::initializer_list<const char*>{project.ac_Target, project.ac_Source, "REM"})
    if (ActivateOpenFile(Resolved(WithExt(target, ext)))) return nullptr;

  std::error_code ec;
  // A missing target leads to three ways on: Yes creates it from the source, No goes on without
  // creating it, and Cancel or a box that could not be shown (0) gives up before anything has
  // changed.
  if (!fs::exists(target, ec)) {
    const std::string text = Formatted(LoadUiString(93), target);
    const int answer = MessageBox(HWindow, text.c_str(), LoadUiString(94).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL || answer == 0) return nullptr;
    if (answer == IDYES) {
      uint16_t second = 0;
      const uint16_t first = GetPairFileCodes(project.ac_Source, project.ac_Target, &second);
      CreateTarget(WithExt(target, project.ac_Source).c_str(), first, second, 0);
    }
  }

  // The device context is needed only by AddFont. FindFont answers 0 for a language that has no
  // font in the table yet, and the font is added then. The context goes back before the document
  // is built.
  HDC dc = GetDC(HWindow);
  ct_FontTable& fonts = GetFontTable();
  uint16_t sourceFont = fonts.FindFont(project.ac_Source);
  if (sourceFont == 0) sourceFont = fonts.AddFont(project.ac_Source, dc);
  uint16_t targetFont = fonts.FindFont(project.ac_Target);
  if (targetFont == 0) targetFont = fonts.AddFont(project.ac_Target, dc);
  ReleaseDC(HWindow, dc);

  u_RefreshLevel = 2;
  auto* doc = new ct_PairDoc(this, target, static_cast<int16_t>(sourceFont), static_cast<int16_t>(targetFont),
                             sourceScript, targetScript, withWindows, startSegment);
  // With windows, the frame keeps the document in its list and the name joins the recent files.
  // Without them, the document object is needed only while it loads and is deleted at once.
  if (withWindows) {
    co_PairDocs.AddLast(&doc);
    UpdateRecentFiles(target.c_str());
  } else {
    delete doc;
  }
  // Tested after the document has been built, when the registry count includes its target text.
  // The first target brings up the global view; later ones find it there already.
  if (co_DstList.GetCount() == 1 && pco_AllSet == nullptr) pco_AllSet = new ct_GlobalDoc(this);
  // The frame itself serves only as a value that is not null, to tell "opened" from the null
  // returns above.
  return this;
}

// Yes means no separate windows, so the callers turn 1 into withWindows 0. No, or a box that
// failed, gives 0 and the files get their windows.
int ct_MainFrame::AskGlobalViewOnly() {
  return MessageBox(HWindow, LoadUiString(48).c_str(), ProgramTitle().c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

namespace {
// Each filter is a label and a pattern, both ended by a null. Source and target take the filter
// numbers 1 and 2; the callers add their own after them and then the extra null that ends the
// whole list.
std::string PairFilters(const ct_MainFrame& frame, const std::string& sourceLabel, const std::string& targetLabel) {
  const ct_ProjectSettings& project = GetProjectSettings();
  std::string f;
  auto add = [&f](const std::string& text) {
    f += text;
    f.push_back('\0');
  };
  add(sourceLabel + " (*." + project.ac_Source + ")");
  add(std::string("*.") + project.ac_Source);
  add(targetLabel + " (*." + project.ac_Target + ")");
  add(std::string("*.") + project.ac_Target);
  (void)frame;
  return f;
}
}  // namespace

void ct_MainFrame::CMOpenPair(TMessage&) {
  std::string filters = PairFilters(*this, LoadUiString(10), LoadUiString(11));
  // The conversion formats follow the two pair filters, so filter 3 is format 1. Another filter
  // put before them would shift the "filter - 2" below.
  AppendFormatFilters(GetFormatList(), filters, 1);
  // The dialog reads up to an empty string, so this second null must come after the last filter.
  filters.push_back('\0');
  if (!o_OpenPairDlg.Open(HWindow, LoadUiString(14).c_str(), filters.c_str())) return;
  const std::vector<std::string> names = o_OpenPairDlg.GetNames();
  int withWindows = 1;
  // The question comes only for several files; a single one gets its windows.
  if (names.size() > 1) withWindows = AskGlobalViewOnly() ? 0 : 1;
  const int filter = o_OpenPairDlg.GetFilterIndex();
  for (const std::string& chosen : names) {
    std::string name = fs::path(chosen).lexically_normal().string();
    // A name typed without an extension is taken as a source file.
    if (!fs::path(name).has_extension()) name += std::string(".") + GetProjectSettings().ac_Source;
    BeginBusy();
    if (filter > 2) {
      uint16_t result = 0;
      auto dialog = NewConvertDialog(HWindow, name.c_str(), "", 1, static_cast<int16_t>(filter - 2), &result);
      const int ok = dialog != nullptr && dialog->Execute() == IDOK;
      // A cancelled conversion ends the whole command, the remaining names included. The busy
      // state is given back here because this way out skips the EndBusy at the end of the loop.
      if (!ok) {
        EndBusy();
        return;
      }
      // The converted file is looked for beside the project file under the chosen name: with the
      // project in "d:/proj", "c:/in/letter.doc" becomes "d:/proj/letter.doc". OpenFile then puts
      // the target extension on it.
      if (result != 0) {
        const std::string converted =
            fs::path(GetProjectSettings().GetFileName()).parent_path().string() + "/" + fs::path(name).filename().string();
        OpenFile(converted.c_str(), withWindows, 0);
      }
    } else {
      OpenPairName(name, withWindows);
    }
    EndBusy();
    // Checked after each file, so a long selection stops when the reserve is gone and the pairs
    // opened so far stay.
    if (!BnSto::HasReserve()) break;
  }
  if (!withWindows && pco_AllSet != nullptr) pco_AllSet->Activate();
  // The registry count decides and not the result of OpenFile, which is null also for a pair that
  // was open already.
  if (co_DstList.GetCount() > 0) SetFullMenu();
  UpdateNavigation();
}

// The recent-file list holds target names, so the name is turned into one before the comparison,
// which is exact. Start segment 0 is used when the setting is off or the pair isn't listed.
void ct_MainFrame::OpenPairName(const std::string& name, int withWindows) {
  const std::string target = WithExt(name, GetProjectSettings().ac_Target);
  uint16_t start = 0;
  ct_Settings& settings = GetSettings();
  if (settings.u_ReturnToSegment)
    for (int i = 0; i < settings.GetRecentCount(); ++i)
      if (target == settings.GetRecentFile(i)) start = settings.GetLastSegment(i);
  OpenFile(target.c_str(), withWindows, start);
}

void ct_MainFrame::CMOpenText(TMessage&) {
  std::string filters = PairFilters(*this, LoadUiString(10), LoadUiString(11));
  for (const std::string& s : {LoadUiString(13), std::string("*.txt"), LoadUiString(12), std::string("*.*")}) {
    filters += s;
    filters.push_back('\0');
  }
  filters.push_back('\0');
  if (!o_OpenTextDlg.Open(HWindow, LoadUiString(15).c_str(), filters.c_str())) return;
  const std::vector<std::string> names = o_OpenTextDlg.GetNames();
  int withWindows = 1;
  if (names.size() > 1) withWindows = AskGlobalViewOnly() ? 0 : 1;
  BeginBusy();
  for (const std::string& chosen : names) {
    if (chosen.empty()) continue;
    // Resolved first, so that the lookup of open files and the new document both get the name as
    // the disk has it.
    OpenTextName(Resolved(chosen), withWindows);
    if (!BnSto::HasReserve()) break;
  }
  EndBusy();
  if (!withWindows && pco_AllTxt != nullptr) pco_AllTxt->Activate();
  if (co_TxtList.GetCount() > 0) SetFullMenu();
  UpdateNavigation();
}

// The extension serves as the language code and chooses both font and script: "letter.ENG" asks
// for "ENG". Unlike OpenFile, this way leaves the recent-file list alone.
void ct_MainFrame::OpenTextName(const std::string& name, int withWindows) {
  if (ActivateOpenFile(name)) return;
  std::string ext = fs::path(name).extension().string();
  // extension() includes the dot, which the font table and GetLangScript are not given elsewhere
  // either.
  if (!ext.empty()) ext.erase(0, 1);
  HDC dc = GetDC(HWindow);
  uint16_t font = GetFontTable().FindFont(ext.c_str());
  if (font == 0) font = GetFontTable().AddFont(ext.c_str(), dc);
  ReleaseDC(HWindow, dc);
  const int16_t script = GetLangScript(ext.c_str());
  u_RefreshLevel = 2;
  auto* doc = new ct_TextDoc(this, name, static_cast<int16_t>(font), script, withWindows);
  if (withWindows) co_TextDocs.AddLast(&doc);
  else delete doc;
  // The first single text brings up the global text view, as OpenFile does for pairs.
  if (co_TxtList.GetCount() == 1 && pco_AllTxt == nullptr) pco_AllTxt = new ct_AllTextDoc(this);
}

// ---- closing ------------------------------------------------------------------------------

void ct_MainFrame::CMCloseDoc(TMessage&) {
  int16_t kind = -1;
  ct_DocBase* doc = ActiveDoc(&kind);
  // A close posted while its window went away finds no document: nothing to do.
  if (doc == nullptr) return;
  // Not inside a document's building or a long operation (a box's loop
  // brings it there): the window asks again when that has ended.
  if (app::IsBuildingDocument() || GetBusyFlag()) {
    // The client window can't be null here, because ActiveDoc found a document through it.
    if (TWindowsObject* child = ClientWnd->GetActiveChild()) app::DeferClose(child->HWindow);
    return;
  }
  bool droppedText = false, droppedPairs = false;
  // When the last text is about to close, its global view goes first, unless that view is itself
  // the active document. The flag remembers this, because Close may still refuse. The branch below
  // does the same for the last pair.
  if (kind == app::kKindSingleText && co_TxtList.GetCount() == 1 && doc != pco_AllTxt && pco_AllTxt != nullptr) {
    delete pco_AllTxt;
    pco_AllTxt = nullptr;
    droppedText = true;
  } else if (kind != app::kKindSingleText && co_DstList.GetCount() == 1 && doc != pco_AllSet && pco_AllSet != nullptr) {
    delete pco_AllSet;
    pco_AllSet = nullptr;
    droppedPairs = true;
  }
  // The lists hold bare pointers, so the document is taken out of them before it is deleted. Each
  // loop breaks after its Delete, since the handle must not be used to go on.
  if (doc->Close()) {
    for (auto h = co_TextDocs.First(); h != TextDocList::Handle{}; h = co_TextDocs.Next(h))
      if (co_TextDocs[h] == doc) {
        co_TextDocs.Delete(h);
        break;
      }
    for (auto h = co_PairDocs.First(); h != PairDocList::Handle{}; h = co_PairDocs.Next(h))
      if (co_PairDocs[h] == doc) {
        co_PairDocs.Delete(h);
        break;
      }
    delete doc;
  } else {
    // The close was refused and the text stays open, so the global view dropped above is built
    // again. The null test prevents a second one.
    if (droppedText && pco_AllTxt == nullptr) pco_AllTxt = new ct_AllTextDoc(this);
    if (droppedPairs && pco_AllSet == nullptr) pco_AllSet = new ct_GlobalDoc(this);
  }
  // With neither global view left, no document counts as open and the menu shrinks to the empty
  // form.
  if (pco_AllSet == nullptr && pco_AllTxt == nullptr) SetEmptyMenu(0);
  UpdateNavigation();
}

void ct_MainFrame::CMCloseAll(TMessage&) { CloseChildren(); }

// ---- saving -------------------------------------------------------------------------------

void ct_MainFrame::CMSave(TMessage& msg) {
  TWindowsObject* child = ClientWnd != nullptr ? ClientWnd->GetActiveChild() : nullptr;
  if (child == nullptr) return;
  // A WParam of 13 marks an automatic save, as in CMSaveAll, and is passed on as 0; an ordinary
  // command passes 1.
  app::GetTextWindowFactory().SaveTexts(child->HWindow, msg.WParam == 13 ? 0 : 1);
}

void ct_MainFrame::CMSaveAs(TMessage&) {
  TWindowsObject* child = ClientWnd != nullptr ? ClientWnd->GetActiveChild() : nullptr;
  if (child == nullptr) return;
  std::string filters;
  for (const std::string& s : {LoadUiString(13), std::string("*.txt"), LoadUiString(12), std::string("*.*")}) {
    filters += s;
    filters.push_back('\0');
  }
  AppendFormatFilters(GetFormatList(), filters, 0);
  filters.push_back('\0');
  if (!o_SaveAsDlg.SaveAs(HWindow, LoadUiString(16).c_str(), filters.c_str())) return;
  const int filter = o_SaveAsDlg.GetFilterIndex();
  // Filters 1 and 2 are the plain ones set up above and save the text directly. From 3 on a
  // conversion format was chosen, and its number is again the filter less 2.
  if (filter <= 2) {
    app::GetTextWindowFactory().SaveCurrentTextAs(child->HWindow, o_SaveAsDlg.GetName());
  } else {
    uint16_t result = 0;
    const std::string current = app::GetTextWindowFactory().GetCurrentTextName(child->HWindow);
    auto dialog = NewConvertDialog(HWindow, current.c_str(), o_SaveAsDlg.GetName(), 0, static_cast<int16_t>(filter - 2),
                                   &result);
    if (dialog != nullptr) dialog->Execute();
  }
}

void ct_MainFrame::CMSaveAll(TMessage& msg) {
  const int automatic = msg.WParam == 13;
  // SaveText takes its status messages from these two members, so they are loaded once before the
  // loops and cleared only after the last one.
  s_SavingFormat = LoadUiString(34);
  s_SavedFormat = LoadUiString(35);
  for (ct_TxtRows* t = co_TxtList.First(); t != nullptr; t = co_TxtList.Next()) SaveText(t, automatic);
  for (ct_TxtRows* t = co_SrcList.First(); t != nullptr; t = co_SrcList.Next()) SaveText(t, automatic);
  for (ct_TxtRows* t = co_DstList.First(); t != nullptr; t = co_DstList.Next()) {
    // Bookmarks go first, while u_Modified still tells of the change. The test uses this flag in
    // an automatic run too: a target changed before the last automatic save but not since gets its
    // bookmarks written, while SaveText skips the text.
    if (t->u_Modified) t->SaveBookmarks(0);
    SaveText(t, automatic);
  }
  for (ct_TxtRows* t = co_RemList.First(); t != nullptr; t = co_RemList.Next()) SaveText(t, automatic);
  s_SavingFormat.clear();
  s_SavedFormat.clear();
}

void ct_MainFrame::SaveText(ct_TxtRows* text, int automatic) {
  // Two flags are kept apart, so an automatic run writes only what changed since the previous one,
  // while an ordinary save goes by u_Modified.
  const bool due = automatic ? text->u_ModifiedSinceAutosave != 0 : text->u_Modified != 0;
  if (!due) return;
  SetStatusText(Formatted(s_SavingFormat, NameOf(text)).c_str(), 0, 0);
  text->Save(automatic ? 0 : 1);
  SetStatusText(Formatted(s_SavedFormat, NameOf(text)).c_str(), 0, 0);
}

// ---- recent files -------------------------------------------------------------------------

void ct_MainFrame::AddRecentFiles() {
  // Without a window there is no menu to fill.
  if (HWindow == 0) return;
  HMENU file = GetSubMenu(GetMenu(HWindow), 0);
  if (file == 0) return;
  const ct_Settings& settings = GetSettings();
  // At most nine entries, to fit the digits 1 to 9 and the command ids 261 to 269.
  for (int i = 0; i < settings.GetRecentCount() && i < 9; ++i) {
    // A skipped entry leaves a gap in the numbers on purpose of the id: it must remain 261 plus
    // the list index, because CMRecentFile subtracts 261 to find the file.
    if (settings.GetRecentName(i).empty()) continue;
    // Index 2 gives "&3 " and the file name, with the digit as the menu's access key, and the id
    // 263.
    const std::string text = "&" + std::to_string(i + 1) + " " + settings.GetRecentFile(i);
    AppendMenu(file, MF_STRING, static_cast<UINT>(261 + i), text.c_str());
  }
}

void ct_MainFrame::UpdateRecentFiles(const char* name) {
  if (name == nullptr || *name == '\0') return;
  if (HWindow != 0)
    if (HMENU file = GetSubMenu(GetMenu(HWindow), 0))
      for (UINT id = 269; id >= 261; --id) RemoveMenu(file, id, MF_BYCOMMAND);
  GetSettings().AddRecentFile(name);
  // The list is the profile's: it is kept when the profile is saved, which
  // the question at exit offers.
  GetSettings().u_Modified = 1;
  AddRecentFiles();
}

void ct_MainFrame::CMRecentFile(TMessage& msg) { OpenRecentFile(static_cast<int>(msg.WParam) - 261); }

void ct_MainFrame::OpenRecentFile(int index) {
  const ct_Settings& settings = GetSettings();
  const char* name = settings.GetRecentFile(index);
  if (name == nullptr) return;
  // Read before the pair opens, because OpenFile changes the recent-file list and the index may
  // then mean another file.
  const uint16_t start = settings.u_ReturnToSegment ? settings.GetLastSegment(index) : 0;
  const std::string copy = name;  // the list changes while the pair opens
  if (OpenFile(copy.c_str(), 1, start) != nullptr) SetFullMenu();
}

// ---- switching ----------------------------------------------------------------------------

void ct_MainFrame::SwitchPair(int step) {
  int16_t kind = -1;
  ct_DocBase* doc = ActiveDoc(&kind);
  if (doc == nullptr) return;
  // A single text or a global view has no place in the list of pairs, so the switch starts at the
  // first pair.
  if (kind == app::kKindSingleText || doc == pco_AllSet || doc == pco_AllTxt) {
    // The empty message only fills the parameter; CMFirstPair doesn't read it.
    TMessage m;
    CMFirstPair(m);
    return;
  }
  for (auto h = co_PairDocs.First(); h != PairDocList::Handle{}; h = co_PairDocs.Next(h)) {
    if (co_PairDocs[h] != doc) continue;
    auto other = step > 0 ? co_PairDocs.Next(h) : co_PairDocs.Prev(h);
    if (other == PairDocList::Handle{}) other = step > 0 ? co_PairDocs.First() : co_PairDocs.Last();
    co_PairDocs[other]->Activate();
    return;
  }
}

// The counterpart of SwitchPair for single texts, with the same ring; from a pair or a global view
// it goes to the first text.
void ct_MainFrame::SwitchText(int step) {
  int16_t kind = -1;
  ct_DocBase* doc = ActiveDoc(&kind);
  if (doc == nullptr) return;
  if (kind != app::kKindSingleText || doc == pco_AllSet || doc == pco_AllTxt) {
    TMessage m;
    CMFirstText(m);
    return;
  }
  for (auto h = co_TextDocs.First(); h != TextDocList::Handle{}; h = co_TextDocs.Next(h)) {
    if (co_TextDocs[h] != doc) continue;
    auto other = step > 0 ? co_TextDocs.Next(h) : co_TextDocs.Prev(h);
    if (other == TextDocList::Handle{}) other = step > 0 ? co_TextDocs.First() : co_TextDocs.Last();
    co_TextDocs[other]->Activate();
    return;
  }
}

void ct_MainFrame::CMNextPair(TMessage&) { SwitchPair(1); }
void ct_MainFrame::CMPrevPair(TMessage&) { SwitchPair(-1); }
void ct_MainFrame::CMNextText(TMessage&) { SwitchText(1); }
void ct_MainFrame::CMPrevText(TMessage&) { SwitchText(-1); }

void ct_MainFrame::CMFirstPair(TMessage&) {
  // The length is tested first, because an empty list has no first entry to activate.
  if (co_PairDocs.GetLen() > 0) co_PairDocs[co_PairDocs.First()]->Activate();
}

void ct_MainFrame::CMFirstText(TMessage&) {
  if (co_TextDocs.GetLen() > 0) co_TextDocs[co_TextDocs.First()]->Activate();
}

void ct_MainFrame::BringKindToTop(uint32_t mask) {
  int16_t kind = -1;
  ct_DocBase* doc = ActiveDoc(&kind);
  // Single texts are left alone; the mask picks among the windows of the other documents.
  if (doc == nullptr || kind == app::kKindSingleText) return;
  doc->BringToTop(mask);
}

void ct_MainFrame::CMSourceWindow(TMessage&) { BringKindToTop(app::kMaskSource); }
void ct_MainFrame::CMTargetWindow(TMessage&) { BringKindToTop(app::kMaskTarget); }
void ct_MainFrame::CMDictWindow(TMessage&) { BringKindToTop(app::kMaskDictionary); }
void ct_MainFrame::CMNotebookWindow(TMessage&) { BringKindToTop(app::kMaskNotebook); }
void ct_MainFrame::CMNetWindow(TMessage&) { BringKindToTop(app::kMaskNetwork); }

void ct_MainFrame::ToggleGlobalView(ct_DocBase* view) {
  if (view == nullptr) return;
  TWindowsObject* child = ClientWnd != nullptr ? ClientWnd->GetActiveChild() : nullptr;
  // The view closes only when it is the active document and not an icon. In all other cases the
  // command brings it up, so a view hidden behind others needs one call to show and a second to
  // close.
  if (child == nullptr || ActiveDoc() != view || IsIconic(child->HWindow)) view->Activate();
  else view->Close();
}

void ct_MainFrame::CMGlobalText(TMessage&) { ToggleGlobalView(pco_AllTxt); }
void ct_MainFrame::CMGlobalPairs(TMessage&) { ToggleGlobalView(pco_AllSet); }

// ---- the message forms of the commands ------------------------------------------------------

void ct_MainFrame::UMOpenPair(TMessage& msg) { CMOpenPair(msg); }
void ct_MainFrame::UMSaveAs(TMessage& msg) { CMSaveAs(msg); }
// A posted close passes the same checks as the command, with the delay while a document is being
// built or a long operation runs.
void ct_MainFrame::UMCloseDoc(TMessage& msg) { CMCloseDoc(msg); }
void ct_MainFrame::UMNextPair(TMessage& msg) { CMNextPair(msg); }
void ct_MainFrame::UMPrevPair(TMessage& msg) { CMPrevPair(msg); }
