// The network window's lookups: asking the network, choosing the hits that
// may be proposed, writing them as triples adapted by the compare, paging,
// and handing a Dst row to the target window.
#include <algorithm>
#include <string>

#include "app/documents.h"
#include "app/messages.h"
#include "app/seams.h"
#include "app/textlist.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "platform/carriage/rendezvous.h"
#include "platform/dusmora/langservices.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/owl/application.h"
#include "platform/vesk/vesknet.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"
#include "translation/winvesk.h"
#include "veskcmp/compare.h"
#include "veskcmp/veskdict.h"

namespace {

constexpr const char* kTrimmed = " \n\r\t";

std::string String(UINT id) {
  char buffer[256] = {};
  LoadString(0, win::WithLanguageBase(id), buffer, sizeof buffer);
  return buffer;
}

// A segment's text up to its marker: the first character from the end
// whose attribute byte is 0x81 starts it.
std::string UpToMarker(const ct_Row& row) {
  // A row without such a byte is returned whole. With 12 characters and the byte at index 9, the
  // loop stops at i = 10 and nine characters are returned.
  uint16_t end = row.GetLen();
  for (uint16_t i = row.GetLen(); i > 0; --i)
    if (row.GetAttr(static_cast<uint16_t>(i - 1)) == (engine::kAttrMarker | engine::kAttrFirst)) {
      end = static_cast<uint16_t>(i - 1);
      break;
    }
  return std::string(row.GetText(), end);
}

void Trim(std::string& s) {
  // A string of blanks only has no first character to keep and is cleared. For two blanks, "ab"
  // and one blank, a is 2, the last kept index is 3, and the length is 2.
  const std::size_t a = s.find_first_not_of(kTrimmed);
  if (a == std::string::npos) {
    s.clear();
    return;
  }
  s = s.substr(a, s.find_last_not_of(kTrimmed) - a + 1);
}

}  // namespace

ct_VeskCompare& ct_WinVesk::Compare() {
  static ct_VeskCompare compare;
  return compare;
}

void ct_WinVesk::ConnectCompare() {
  ct_VeskCompare& compare = Compare();
  // The compare is shared by all network windows, so a link opened for one of them is kept for the
  // others.
  if (compare.po_Link != nullptr) return;
  TApplication* application = GetApplication();
  TWindowsObject* main = application != nullptr ? application->MainWindow : nullptr;
  ct_VeskDict::Open(compare, main, carriage::RendezvousDirFromEnvironment());
}

uint16_t ct_WinVesk::CursorSeg() const { return o_Cursor.GetTextPos().u_Seg; }

// *A lookup is requested.*
void ct_WinVesk::UMReferenceProposal(TMessage& msg) {
  // The asking window leaves the segment's text in the shared exchange text; trimming works on a
  // copy.
  std::string lookup = ExchangeText();
  Trim(lookup);
  o_LookupText.Assign(lookup.c_str());
  // Text and segment are kept beyond this call, because FetchResults uses them to recognise the
  // asking segment, also when CMNextTriple fetches more hits later.
  po_RequestingText = win::FarPointer<ct_TxtRows>(msg.LParam);
  u_RequestingSeg = static_cast<uint16_t>(msg.WParam);
  // The window's own answer to a reset: the global window also takes the
  // asking pair's fonts and scripts.
  SendMessage(HWindow, UM_RESETVIEW, msg.WParam, msg.LParam);
  if (Lookup()) FormatResults();
  else MessageBeep(MB_ICONEXCLAMATION);
  UpdateAfterCommand(0);
  ct_TxtRows* text = CursorText();
  // More than one segment means that at least one triple was written; a mere "nothing found" text
  // in the last segment does not raise the window.
  if (text != nullptr && text->GetSegCount() > 1 && po_Document != nullptr) po_Document->BringToTop(app::kMaskNetwork);
}

bool ct_WinVesk::Lookup() {
  ct_VeskNet* net = GetVeskNet();
  // Only a network not yet loaded gets here. Any answer but Yes leaves it unloaded, so the next
  // lookup asks again.
  if (net->i_State < ct_VeskNet::kLoaded) {
    if (MessageBox(HWindow, String(26).c_str(), String(7).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
      return false;
    const ct_ProjectSettings& project = GetProjectSettings();
    net->SetPairDirectory(project.GetWorkDir());
    std::vector<std::string> patterns;
    int caseSensitive = 0;
    for (const ct_TagPattern& p : project.a_TagPatterns) {
      patterns.push_back(p.s_Pattern);
      // The network takes one flag for all patterns, so a single case-sensitive pattern makes it
      // set.
      caseSensitive = caseSensitive || p.u_CaseSensitive;
    }
    net->SetTagPatterns(patterns, caseSensitive);
    // A network file named without a directory lies in the working directory.
    std::string file = project.s_NetFile;
    if (!file.empty() && file.front() != '/') file = project.GetWorkDir() + "/" + file;
    net->Load(file.c_str(), project.ac_Source, project.ac_Target);
    net->Attach(this);
    ConnectCompare();
  }
  if (net->i_Reattach != 0) net->Attach(this);
  ct_TxtRows* text = CursorText();
  dusmora::Text query(o_LookupText.GetStr());
  const bool scripts = text != nullptr && text->i_MainScript != text->i_AltScript;
  // The query is converted before the search, and FetchResults converts the stored sources back
  // for display.
  if (scripts) ConvertFromScript(&query);
  const ct_FileName* own = text != nullptr ? &text->o_Name : nullptr;
  if (net->BeginSearch(query.GetStr(), own, u_RequestingSeg) == 0) {
    NothingFound();
    return false;
  }
  return FetchResults();
}

void ct_WinVesk::NothingFound() {
  ct_TxtRows* text = CursorText();
  if (text == nullptr) return;
  const uint16_t last = text->GetSegCount();
  const ct_Row& row = text->GetRow(last);
  // Said once: a second failure finds the segment longer than five.
  if (row.GetLen() <= 5) {
    const std::string said = String(63);
    text->Insert({last, 0}, said.data(), static_cast<uint16_t>(said.size()), 1, 0);
  }
  // The cursor goes to the last character of the row as it is after the insertion, or to column 0
  // if the row is still empty.
  o_Cursor.SetSegCol(last, static_cast<int16_t>(std::max<int>(0, text->GetRow(last).GetLen() - 1)));
  UpdateAfterCommand(0);
}

// *Fetching the next acceptable hit.*
bool ct_WinVesk::FetchResults() {
  ct_VeskNet* net = GetVeskNet();
  ct_TxtRows* text = CursorText();
  const bool scripts = text != nullptr && text->i_MainScript != text->i_AltScript;
  // The network keeps the place in the hit list, so each round takes the next hit, and a later
  // call goes on after the last one accepted.
  for (;;) {
    // Cleared in each round, so that the translation of a rejected hit cannot turn up in the next
    // one.
    o_HitTarget.Assign("");
    o_NetTarget.Assign("");
    int16_t key = 0, segment = 0;
    int16_t st = net->NextHit(&o_OldSource, &o_HitFile, &key, &segment, &i_Match);
    if (scripts) {
      dusmora::Text t(o_OldSource.GetStr());
      ConvertForScript(&t, text->i_AltScript);
      o_OldSource.Assign(t.GetStr());
    }
    if (st == ct_VeskNet::kPassOver) continue;
    if (st == ct_VeskNet::kNoMoreHits) {
      NothingFound();
      return false;
    }
    // A stored unit brings its translation from the network itself and is accepted only if
    // GetTarget also reports a stored unit; no open text is consulted and no state is checked.
    if (st == ct_VeskNet::kStoredUnit) {
      st = net->GetTarget(&o_NetTarget, &key, &segment);
      o_HitTarget.Assign(o_NetTarget.GetStr());
      if (st == ct_VeskNet::kStoredUnit) return true;
      continue;
    }
    uint16_t state = 0;
    ct_TxtRows* open = co_DstList.FindByName(o_HitFile.GetStr());
    if (open != nullptr && open == po_RequestingText && segment == static_cast<int16_t>(u_RequestingSeg)) {
      // The segment being looked up itself: never proposed.
      o_HitTarget.Assign(o_OldSource.GetStr());
      state = 0;
    } else if (open != nullptr && segment > 0 && segment < open->GetSegCount()) {
      // The hit's file is open, so its text and state come from the row in memory, which may be
      // newer than what the network has stored.
      std::string t = UpToMarker(open->GetRow(static_cast<uint16_t>(segment)));
      Trim(t);
      o_HitTarget.Assign(t.c_str());
      state = open->GetRow(static_cast<uint16_t>(segment)).GetState();
    } else {
      // Here GetTarget's result serves as the segment state, whereas for a stored unit it is read
      // as the kind of hit.
      state = static_cast<uint16_t>(net->GetTarget(&o_NetTarget, &key, &segment));
      o_HitTarget.Assign(o_NetTarget.GetStr());
    }
    if (state == engine::kStateTranslated || state == engine::kStateChecked) return true;
    // Finished segments have been accepted above. Of the rest, option bit 8 rejects all; without
    // it, a hit is proposed only if its target differs from its source.
    if (GetSettings().u_Options & 8) continue;
    if (o_HitTarget.CompTo(o_OldSource, 1) != 0) return true;
  }
}

// *Writing a result.*
void ct_WinVesk::FormatResults() {
  ct_TxtRows* text = CursorText();
  if (text == nullptr) return;
  // The last segment is not counted: 1 segment gives number 1, 4 give number 2, 7 give number 3.
  const uint16_t n = static_cast<uint16_t>((text->GetSegCount() - 1) / 3 + 1);
  const std::string number = std::to_string(n);
  // A text too long for a row with its marker is cut; the marker stays whole,
  // so the triple keeps its three segments.
  auto rowOf = [](const char* text, const std::string& marker) {
    std::string row(text);
    // The 2 stands for the bytes 0x1E and 0x1F around the marker. The minimum keeps the unsigned
    // subtraction from wrapping when a marker, such as one with a long file name, exceeds the row.
    const std::size_t room = engine::kRowMaxLen - std::min<std::size_t>(marker.size() + 2, engine::kRowMaxLen);
    if (row.size() > room) row.resize(room);
    return row + '\x1E' + marker + '\x1F';
  };
  const std::string oldRow = rowOf(o_OldSource.GetStr(), number);
  const std::string newRow = rowOf(o_LookupText.GetStr(), number);
  const std::string dstRow =
      rowOf(o_HitTarget.GetStr(), std::to_string(i_Match) + ' ' + o_HitFile.GetName().GetStr());
  const uint16_t undo = text->u_UndoOn;
  // Undo is off while the program writes the rows, so they do not become the user's undo steps;
  // the former setting is put back below.
  text->u_UndoOn = 0;
  // The rows go in front of the last segment: a text with 1 segment ends up with Old, New and Dst
  // as 1, 2 and 3 and the former last one as 4.
  uint16_t at = static_cast<uint16_t>(text->GetSegCount() - 1);
  for (const std::string* row : {&oldRow, &newRow, &dstRow})
    text->InsertRow(at++, row->data(), static_cast<uint16_t>(row->size()));
  const uint16_t count = text->GetSegCount();
  text->o_UpdList.Add(0, {static_cast<uint16_t>(count - 3), 0}, {count, 0});
  ct_VeskCompare& compare = Compare();
  compare.i_TermMarking = (GetSettings().u_Options & 2) ? 1 : 0;
  // The CR that separates triples goes in only after the compare, so it is not part of the
  // compared text. PaintRow relies on it being there from the second triple on.
  compare.Compare(&text->GetRow(static_cast<uint16_t>(count - 3)), &text->GetRow(static_cast<uint16_t>(count - 2)),
                  &text->GetRow(static_cast<uint16_t>(count - 1)), i_SourceLangType, text->i_MainScript, i_Match, 1);
  if (n != 1) text->Insert({static_cast<uint16_t>(count - 3), 0}, "\r", 1, 1, 1);
  text->u_UndoOn = undo;
  UpdateAfterCommand(3);
  ShowTriple(static_cast<uint16_t>(count - 3), static_cast<uint16_t>(count - 1));
}

void ct_WinVesk::ShowTriple(uint16_t oldSeg, uint16_t dstSeg) {
  GotoSegment(oldSeg);
  CursorRowToTop();
  // The Old row is put on top first. Then the cursor visits the end of the Dst row so that a long
  // one is scrolled into view, and returns to its start.
  GotoSegment(dstSeg);
  SegmentEnd(0);
  EnsureCursorVisible();
  SegmentStart(0);
}

// *Taking a proposal.*
void ct_WinVesk::WMLButtonDblClk(TMessage& msg) {
  // The menu commands also come through here, and their wParam holds no mouse key flags, so the
  // message is checked before the Control key.
  if (msg.Message == WM_LBUTTONDBLCLK && (msg.WParam & MK_CONTROL)) {
    ct_WinText::WMLButtonDblClk(msg);  // the word under the mouse is selected
    return;
  }
  ct_TxtRows* text = CursorText();
  const uint16_t s = CursorSeg();
  if (text == nullptr || s == 0 || s >= text->GetSegCount()) return;
  // Any row of a triple leads to its Dst row: segments 4, 5 and 6 all give 6.
  const auto t = static_cast<uint16_t>((s - 1) / 3 * 3 + 3);
  if (t >= text->GetSegCount()) return;
  const ct_Row& dst = text->GetRow(t);
  const std::string all(dst.GetText(), dst.GetLen());
  // Only the text in front of the marker is handed over, and it must be in place before the target
  // window is told to fetch it.
  ExchangeText() = all.substr(0, all.find('\x1E'));
  if (po_Document == nullptr) return;
  po_Document->Send(app::kMaskTarget, UM_REFERENCEPROPOSAL, 13, 0);
  po_Document->BringToTop(app::kMaskTarget);
}

void ct_WinVesk::CMSegmentTranslated(TMessage& msg) { WMLButtonDblClk(msg); }
void ct_WinVesk::CMReferenceLookup(TMessage& msg) { WMLButtonDblClk(msg); }

void ct_WinVesk::CMNextTriple(TMessage&) {
  ct_TxtRows* text = CursorText();
  if (text == nullptr) return;
  // b counts the segments before the cursor's triple. From segment 5 it is 3, so the next triple
  // runs from 7 to 9 and exists only if segment 9 comes before the last one.
  const auto b = static_cast<uint16_t>((CursorSeg() - 1) / 3 * 3);
  if (b + 6 < text->GetSegCount()) {
    ShowTriple(static_cast<uint16_t>(b + 4), static_cast<uint16_t>(b + 6));
    UpdateAfterCommand(0);
    return;
  }
  // No further triple is on display, so the running search is asked for another hit, which is
  // appended and shown.
  if (FetchResults()) {
    FormatResults();
    UpdateAfterCommand(3);
    Redraw();
  } else {
    MessageBeep(MB_ICONEXCLAMATION);
  }
}

void ct_WinVesk::CMPreviousTriple(TMessage&) {
  // From segment 5, k is 1 and the triple from 1 to 3 is shown; segments 1 to 3 give 0 and a beep.
  // From the last segment, say 10, k is 3 and the final triple, 7 to 9, is shown.
  const auto k = static_cast<uint16_t>((CursorSeg() - 1) / 3);
  if (k == 0) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  ShowTriple(static_cast<uint16_t>(3 * k - 2), static_cast<uint16_t>(3 * k));
  UpdateAfterCommand(0);
}
