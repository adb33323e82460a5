#include "platform/win/desktop.h"

#include "kelbrin/assert.h"
#include "platform/render/codepage.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

UINT ButtonMessage(int button, bool down) {
  switch (button) {
    case 1: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 3: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case 2: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
  }
}

// The program's frame: the first visible overlapped top-level window.
HWND FrameWindow() {
  Window* d = Find(S().desktop);
  if (d == nullptr) return 0;
  for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
    Window* w = Find(*it);
    if (w != nullptr && !w->dead && !(w->style & WS_POPUP) && (w->style & WS_VISIBLE)) return *it;
  }
  return 0;
}

class PresenterInput : public win::InputSource {
 public:
  explicit PresenterInput(int codePage) : i_CodePage(codePage) {}

  bool Wait(int timeoutMs) override {
    present::Presenter& p = present::Active();
    p.Present();
    std::optional<present::Event> e = p.NextEvent(timeoutMs);
    if (!e && timeoutMs < 0) return false;  // told to wait for ever and nothing came: nothing will
    while (e) {
      if (e->kind == present::Event::Kind::Quit) {
        // Closing the desktop window asks the frame to close, as its close box would.
        if (HWND frame = FrameWindow()) PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
        else PostQuitMessage(0);
      } else {
        win::InjectPresenterEvent(*e, i_CodePage);
      }
      e = p.NextEvent(0);
    }
    return true;
  }

 private:
  int i_CodePage = 1252;
};

PresenterInput* g_Attached = nullptr;
int g_ImeCodePage = 0;
kb::AssertSink g_PreviousSink = nullptr;

// An internal error on the desktop: the code goes to standard error as
// always, and the user sees the system-modal box before the program ends.
void DesktopAssertSink(const char* title, const char* text, unsigned style) {
  kb::StderrAssertSink(title, text, style);
  MessageBox(0, text, title, static_cast<UINT>(style));
}

}  // namespace

namespace win {

void InjectPresenterEvent(const present::Event& e, int codePage) {
  using K = present::Event::Kind;
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: {
      InputEvent in;
      in.kind = InputEvent::Kind::Key;
      in.vk = static_cast<BYTE>(e.virtualKey);
      in.scan = static_cast<BYTE>(e.scanCode & 0xFF);
      in.extended = (e.scanCode & 0xFF00) == 0xE000;
      // Character keys follow our layout, whatever the desktop's layout says.
      if (!in.extended) {
        const Layout& layout = GetLayout(GetKeyboardLayout());
        for (int i = 0; i < layout.count; ++i)
          if (layout.keys[i].scan == in.scan) in.vk = layout.keys[i].vk;
      }
      in.up = e.kind == K::KeyUp;
      in.time = GetTickCount();
      if (in.vk != 0) S().input.push_back(in);
      break;
    }
    case K::ImeCommit:
      InjectImeString(render::FromUtf8(g_ImeCodePage != 0 ? g_ImeCodePage : codePage, e.text));
      break;
    case K::MouseMove:
      InjectMouse(WM_MOUSEMOVE, POINT{e.x, e.y});
      break;
    case K::MouseDown:
    case K::MouseUp:
      if (UINT m = ButtonMessage(e.button, e.kind == K::MouseDown)) InjectMouse(m, POINT{e.x, e.y});
      break;
    case K::Resize:
      SetScreenSize(e.x, e.y);
      RefitMaximized();  // a maximised frame keeps filling the desktop window
      break;
    case K::TextInput:   // characters come from the keys through our layout
    case K::MouseWheel:  // the interface has no wheel message
    case K::Quit:
      break;
  }
}

void SetImeCodePage(int codePage) { g_ImeCodePage = codePage; }
int ImeCodePage() { return g_ImeCodePage; }

void AttachPresenter(int codePage) {
  DetachPresenter();
  render::Surface& screen = present::Active().Screen();
  SetScreenSize(screen.Width(), screen.Height());
  g_Attached = new PresenterInput(codePage);
  SetInputSource(g_Attached);
  UseRealClock(true);
  g_PreviousSink = kb::SetAssertSink(DesktopAssertSink);
  SetScreenComposition(true);
}

void DetachPresenter() {
  g_ImeCodePage = 0;
  if (g_Attached == nullptr) return;
  SetInputSource(nullptr);
  SetScreenComposition(false);
  kb::SetAssertSink(g_PreviousSink);
  delete g_Attached;
  g_Attached = nullptr;
}

}  // namespace win
