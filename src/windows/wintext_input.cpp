// Character input, deletion at and before the cursor, the two editing modes,
// the display bytes and the bookmarks. Every edit goes through the stream of
// the cursor's text, which checks protection, records undo and moves the
// marks; the cursor, a mark itself, so ends behind what was typed.
#include "windows/wintext.h"

#include "app/messages.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/settings.h"
#include "platform/win/user.h"
#include "windows/windialogs.h"

namespace {

// The first byte of a double-byte character typed into any window, waiting
// for its second byte.
uint8_t g_PendingLead = 0;

bool IsAcceptedChar(uint8_t ch) { return ch == 0x0A || ch == 0x10 || ch == 0x11 || ch >= 0x1E; }

bool IsMarkScript(int16_t script) { return script == -1 || script == -10; }

// Backspace removes one character of a cluster, not the whole cluster that
// the two mark scripts delete as one: their scripts read 0 while it runs.
class PlainScripts {
 public:
  explicit PlainScripts(ct_Views& view) : r_View(view) {
    for (uint16_t part = view.First(); part != 0; part = view.Next(part)) {
      ct_TxtRows* text = view.GetText(part);
      a_Saved.push_back({text->i_MainScript, text->i_AltScript});
      if (IsMarkScript(text->i_MainScript)) text->i_MainScript = 0;
      if (IsMarkScript(text->i_AltScript)) text->i_AltScript = 0;
    }
  }
  ~PlainScripts() {
    std::size_t i = 0;
    for (uint16_t part = r_View.First(); part != 0; part = r_View.Next(part), ++i) {
      ct_TxtRows* text = r_View.GetText(part);
      text->i_MainScript = a_Saved[i].first;
      text->i_AltScript = a_Saved[i].second;
    }
  }
  PlainScripts(const PlainScripts&) = delete;
  PlainScripts& operator=(const PlainScripts&) = delete;

 private:
  ct_Views& r_View;
  std::vector<std::pair<int16_t, int16_t>> a_Saved{};
};

}  // namespace

uint8_t& ct_WinText::PendingLeadByte() { return g_PendingLead; }

int16_t ct_WinText::InsertChar(uint8_t ch) {
  if (!IsAcceptedChar(ch)) {
    MessageBeep(MB_ICONEXCLAMATION);
    return 0;
  }
  ct_TxtRows* text = CursorText();
  const bool doubleByte = text->i_MainScript > 0;
  if (doubleByte && g_PendingLead == 0 && IsDBCSLeadByte(static_cast<char>(ch), text->i_MainScript)) {
    g_PendingLead = ch;
    return 1;
  }
  text->SetPos(o_Cursor.GetTextPos(), 1);
  // A lead byte left over from a double-byte text never goes into a text
  // whose script has no double-byte characters: there it would be a stray
  // byte of a character that does not exist.
  if (g_PendingLead != 0) {
    if (doubleByte) text->TypeChar(static_cast<char>(g_PendingLead));
    g_PendingLead = 0;
  }
  const int16_t done = text->TypeChar(static_cast<char>(ch));
  // Overwriting replaces the next character only when the typed one went in:
  // a refused insertion (a full segment, say) must not cost a character.
  if (done != 0 && u_Overwrite != 0) DeleteChar();
  return done;
}

int16_t ct_WinText::InsertTab() {
  ct_TxtRows* text = CursorText();
  text->SetPos(o_Cursor.GetTextPos(), 1);
  if (u_Overwrite != 0) {
    DeleteChar();
    // Where the removed character stood: the cursor, which DeleteChar left
    // there (a step of the stream from column 0 would pass it).
    text = CursorText();
    text->SetPos(o_Cursor.GetTextPos(), 1);
  }
  return text->TypeChar('\t');
}

int16_t ct_WinText::DeleteChar() {
  o_Anchor = o_Cursor;
  // So the cursor ends where it stood once the character before it is gone.
  o_Cursor.CharsRight(1);
  ct_TxtRows* text = o_Anchor.GetText();
  text->SetPos(o_Anchor.GetTextPos(), 1);
  if (text->DeleteChar() != 0) return 1;
  o_Cursor = o_Anchor;
  return 0;
}

int16_t ct_WinText::Backspace() {
  const PlainScripts plain(o_View);
  if (CursorLeft() == 0) return 0;
  if (DeleteChar() != 0) return 1;
  CursorRight();
  return 0;
}

int16_t ct_WinText::SetOverwrite(int16_t on) {
  u_Overwrite = on != 0 ? 1 : 0;
  // The caret keeps one shape in both modes; only the window that owns it
  // makes it again.
  if (u_Focused != 0) {
    DestroyCaret();
    CreateCaret(HWindow, 0, 2, u_LineHeight);
  }
  SendCommandState(0);
  PlaceCaret();
  return 1;
}

int16_t ct_WinText::SetTagProtection(int16_t on) {
  u_TagProtection = on != 0 ? 1 : 0;
  const uint8_t mask = on != 0 ? engine::kAttrMarker | engine::kAttrTag : 0;
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) o_View.GetText(part)->u_ProtectedMask = mask;
  Redraw();
  SendCommandState(0);
  return 1;
}

int16_t ct_WinText::SetDisplayBytes(uint8_t segLimitByte, uint8_t tagByte) {
  b_SegLimitDisplay = segLimitByte;
  b_TagDisplay = tagByte;
  return Rewrap(u_LineBreak, 0, 0, 1);
}

int16_t ct_WinText::GetDisplayBytes(uint8_t& segLimitByte, uint8_t& tagByte) const {
  segLimitByte = b_SegLimitDisplay;
  tagByte = b_TagDisplay;
  return 1;
}

int16_t ct_WinText::EditFoldAttributes() {
  uint8_t segLimits = 0;
  uint8_t tags = 0;
  GetDisplayBytes(segLimits, tags);
  ct_FoldAttrDialog dialog(this, &segLimits, &tags);
  if (dialog.Execute() != IDOK) return 0;
  ct_Settings& settings = GetSettings();
  const int kind = i_Kind >= 0 && i_Kind < dusmora::kWindowKinds ? i_Kind : static_cast<int>(wintext::kTxt);
  uint8_t* entry = settings.ab_Arrange[settings.b_Arrangement % dusmora::kArrangements][kind];
  if (entry[0] != tags) {
    entry[0] = tags;
    settings.u_Modified = 1;
  }
  if (entry[1] != segLimits) {
    entry[1] = segLimits;
    settings.u_Modified = 1;
  }
  SetDisplayBytes(segLimits, tags);
  return 1;
}

// ---- bookmarks ----

int16_t ct_WinText::SetBookmark(uint16_t number) {
  KB_REQUIRE(number >= 1, kb::mod::WinText1, 815);
  KB_REQUIRE(number <= 999, kb::mod::WinText1, 816);
  if (i_Kind == wintext::kDic || i_Kind == wintext::kRem) return 0;
  CursorText()->SetBookmark(number, o_Cursor.GetTextPos());
  return 1;
}

int16_t ct_WinText::GotoBookmark(uint16_t number, int16_t part) {
  KB_REQUIRE(number >= 1, kb::mod::WinText1, 830);
  KB_REQUIRE(number <= 999, kb::mod::WinText1, 831);
  if (i_Kind == wintext::kDic || i_Kind == wintext::kRem) return 0;
  uint16_t target = o_Cursor.u_Part;
  if (part != 0) {
    target = 0;
    for (uint16_t p = o_View.First(); p != 0; p = o_View.Next(p))
      if (p == static_cast<uint16_t>(part)) target = p;
    if (target == 0) return 0;
  }
  ct_TxtRows* text = o_View.GetText(target);
  const ct_TextPos at = text->GetBookmark(number);
  // A bookmark read from its file may point beyond a text changed since.
  if (at.u_Seg == 0 || !text->IsValidPos(at)) return 0;
  o_Cursor.SetPartPos(target, at.u_Seg, at.i_Col);
  return 1;
}

// ---- responses ----

void ct_WinText::AddInputResponses(std::vector<TResponseEntry>& list) {
  using W = ct_WinText;
  list.insert(list.end(), {
      Response(WM_FIRST + UM_DELETECHAR, &W::AnswerOf<&W::DeleteChar>),
      Response(WM_FIRST + UM_BACKSPACE, &W::AnswerOf<&W::Backspace>),
  });
}
