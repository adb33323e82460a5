// The text windows until the real ones exist: plain MDI children titled
// with their text's file name, showing the text's first segments. They
// take part in their document's window group as the real windows will:
// they ask about their text before closing, save it, and go on shutdown.
#include <filesystem>
#include <map>

#include "app/documents.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/seams.h"
#include "engine/txtrows.h"
#include "platform/owl/application.h"
#include "platform/owl/window.h"

namespace {

class PlainTextWindow : public TWindow {
  OWL_RESPONSE_TABLE
 public:
  PlainTextWindow(TWindowsObject* frame, const app::TextWindowInfo& info, uint32_t mask, const std::string& title)
      : TWindow(frame, title.c_str()), o_Info(info), u_Mask(mask) {}
  const char* nameOf() const override { return "PlainTextWindow"; }
  LPCSTR GetClassName() override { return "CorvanePlainText"; }
  void GetWindowClass(WNDCLASS& wc) override {
    TWindow::GetWindowClass(wc);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  }
  void SetupWindow() override;
  void Paint(HDC dc, PAINTSTRUCT& ps) override;
  void WMQueryEndSession(TMessage& msg) override;
  void WMClose(TMessage& msg) override;
  void WMDestroy(TMessage& msg) override;
  void UMShutdown(TMessage& msg);
  void UMSave(TMessage& msg);
  void UMCursorMoved(TMessage& msg);
  void UMGetSegment(TMessage& msg) { msg.Result = 0; }
  void WMMDIActivate(TMessage& msg);
  void ReportState(ct_MainFrame* frame);
  bool b_StateDue = false;

  app::TextWindowInfo o_Info{};
  uint32_t u_Mask = 0;
};

class PlainFactory : public app::TextWindowFactory {
 public:
  HWND Make(TWindowsObject* frame, ct_DocBase* doc, int16_t kind, uint32_t mask, ct_TxtRows* text,
            bool global) override;
  app::TextWindowInfo InfoOf(HWND window) const override {
    auto it = co_Windows.find(window);
    return it == co_Windows.end() ? app::TextWindowInfo{} : it->second;
  }
  int SaveTexts(HWND window, int mode) override {
    const app::TextWindowInfo info = InfoOf(window);
    if (info.text == nullptr || info.global) return 0;
    return info.text->Save(static_cast<int16_t>(mode));
  }
  int SaveCurrentTextAs(HWND window, const char* name) override {
    const app::TextWindowInfo info = InfoOf(window);
    return info.text != nullptr ? info.text->WriteTo(name, 0) : 0;
  }
  std::string GetCurrentTextName(HWND window) const override {
    const app::TextWindowInfo info = InfoOf(window);
    return info.text != nullptr ? info.text->o_Name.GetStr() : "";
  }
  std::map<HWND, app::TextWindowInfo> co_Windows{};
};

PlainFactory g_Plain;
app::TextWindowFactory* g_Factory = nullptr;

// Where a window of a pair goes: source and target side by side above,
// notebook, dictionary and network in a row below; single texts fill.
RECT PlaceOf(int16_t kind, TWindowsObject* frame) {
  RECT client{0, 0, 640, 400};
  if (auto* mdi = dynamic_cast<TMDIFrame*>(frame); mdi != nullptr && mdi->ClientWnd != nullptr)
    GetClientRect(mdi->ClientWnd->HWindow, &client);
  // The bottom row stays free for the minimised windows of the global views.
  constexpr int kIconRow = 44;
  const int w = client.right, h = client.bottom > 2 * kIconRow ? client.bottom - kIconRow : client.bottom;
  const int upper = h * 3 / 5;
  switch (kind) {
    case app::kKindSource: return RECT{0, 0, w / 2, upper};
    case app::kKindTarget: return RECT{w / 2, 0, w, upper};
    case app::kKindNotebook: return RECT{0, upper, w / 3, h};
    case app::kKindDictionary: return RECT{w / 3, upper, 2 * w / 3, h};
    case app::kKindNetwork: return RECT{2 * w / 3, upper, w, h};
    default: return RECT{0, 0, w, h};
  }
}

HWND PlainFactory::Make(TWindowsObject* frame, ct_DocBase* doc, int16_t kind, uint32_t mask, ct_TxtRows* text,
                        bool global) {
  if (frame == nullptr) return 0;
  std::string title = text != nullptr ? std::filesystem::path(text->o_Name.GetStr()).filename().string() : "";
  // The global views' own texts are named "Global" already.
  if (global && title.rfind("Global", 0) != 0) title = "Global: " + title;
  app::TextWindowInfo info{doc, kind, text, global};
  auto* window = new PlainTextWindow(frame, info, mask, title);
  const RECT r = PlaceOf(kind, frame);
  window->Attr.X = r.left;
  window->Attr.Y = r.top;
  window->Attr.W = r.right - r.left;
  window->Attr.H = r.bottom - r.top;
  if (global) window->Attr.Style |= WS_MINIMIZE;
  TWindowsObject* made = frame->GetApplication() != nullptr ? frame->GetApplication()->MakeWindow(window) : nullptr;
  return made != nullptr ? made->HWindow : 0;
}

void PlainTextWindow::SetupWindow() {
  TWindow::SetupWindow();
  g_Plain.co_Windows[HWindow] = o_Info;
  if (o_Info.doc != nullptr) o_Info.doc->Add(HWindow, u_Mask);
}

void PlainTextWindow::Paint(HDC dc, PAINTSTRUCT&) {
  if (o_Info.text == nullptr) return;
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
  RECT client;
  GetClientRect(HWindow, &client);
  int y = 2;
  const uint16_t count = o_Info.text->GetSegCount();
  for (uint16_t s = 1; s <= count && y < client.bottom; ++s) {
    const ct_Row& row = o_Info.text->GetRow(s);
    std::string line(row.GetText(), row.GetLen());
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    TextOut(dc, 4, y, line.data(), static_cast<int>(line.size()));
    y += lineHeight;
  }
}

void PlainTextWindow::WMQueryEndSession(TMessage& msg) {
  msg.Result = 1;
  if (o_Info.text == nullptr || o_Info.global) return;
  if (o_Info.kind == app::kKindDictionary || o_Info.kind == app::kKindNetwork) return;
  msg.Result = o_Info.text->QuerySave(HWindow, o_Info.kind == app::kKindTarget ? 1 : 0) ? 1 : 0;
}

// The close box closes the document through the frame, so every window of
// a pair is asked and goes together.
void WindowCloseToFrame(HWND window) {
  ct_MainFrame* frame = GetMainFrame();
  if (frame == nullptr || frame->ClientWnd == nullptr) return;
  SendMessage(frame->ClientWnd->HWindow, WM_MDIACTIVATE, window, 0);
  PostMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
}

void PlainTextWindow::WMClose(TMessage&) { WindowCloseToFrame(HWindow); }

void PlainTextWindow::WMDestroy(TMessage& msg) {
  if (o_Info.doc != nullptr) o_Info.doc->Remove(HWindow);
  g_Plain.co_Windows.erase(HWindow);
  TWindow::WMDestroy(msg);
}

void PlainTextWindow::UMShutdown(TMessage&) {
  if (o_Info.doc != nullptr) o_Info.doc->Remove(HWindow);
  g_Plain.co_Windows.erase(HWindow);
  o_Info = app::TextWindowInfo{};
  ShutDownWindow();
}

void PlainTextWindow::UMSave(TMessage& msg) {
  msg.Result = o_Info.text != nullptr && !o_Info.global ? o_Info.text->Save(1) : 0;
}

void PlainTextWindow::UMCursorMoved(TMessage&) {
  ct_MainFrame* frame = GetMainFrame();
  if (frame == nullptr || o_Info.text == nullptr) return;
  if (b_StateDue && frame->u_FullMenu) ReportState(frame);
  const uint16_t state = o_Info.text->GetSegCount() > 0 ? o_Info.text->GetRow(1).GetState() : 0;
  frame->UpdateStatusPanes(1, 1, 1, 1, 0, state, "", 0);
}

// Come to the front, the window tells the frame its command state at the
// next idle step (once the full menu is up), as the text windows do when
// theirs changes: its kind's command set (bit 17), read-only (bit 9), and
// the document title in the frame (bit 15 off).
void PlainTextWindow::WMMDIActivate(TMessage& msg) {
  DefWndProc(msg);
  if (msg.WParam != 0) b_StateDue = true;
}

void PlainTextWindow::ReportState(ct_MainFrame* frame) {
  b_StateDue = false;
  uint32_t bits = 1u << 17;
  if (o_Info.text->u_ReadOnly) bits |= 1u << 9;
  if (o_Info.kind != app::kKindDictionary) bits |= 1u << 10;
  PostMessage(frame->HWindow, UM_COMMANDSTATE, static_cast<WPARAM>(o_Info.kind), static_cast<LPARAM>(bits));
}

const TResponseTable& PlainTextWindow::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(),
                                    {
                                        Response(WM_FIRST + WM_QUERYENDSESSION, &PlainTextWindow::WMQueryEndSession),
                                        Response(WM_FIRST + WM_CLOSE, &PlainTextWindow::WMClose),
                                        Response(WM_FIRST + WM_DESTROY, &PlainTextWindow::WMDestroy),
                                        Response(WM_FIRST + UM_SHUTDOWN, &PlainTextWindow::UMShutdown),
                                        Response(WM_FIRST + UM_SAVE, &PlainTextWindow::UMSave),
                                        Response(WM_FIRST + UM_CURSORMOVED, &PlainTextWindow::UMCursorMoved),
                                        Response(WM_FIRST + UM_GETSEGMENT, &PlainTextWindow::UMGetSegment),
                                        Response(WM_FIRST + WM_MDIACTIVATE, &PlainTextWindow::WMMDIActivate),
                                    });
  return table;
}

}  // namespace

namespace app {
TextWindowFactory& GetTextWindowFactory() { return g_Factory != nullptr ? *g_Factory : g_Plain; }
void SetTextWindowFactory(TextWindowFactory* factory) { g_Factory = factory; }
}  // namespace app
