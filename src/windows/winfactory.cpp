/*
 * Creates text windows for the shell and answers its questions about them by window handle. Make
 * picks a registered maker or falls back to ct_WinSet, and the query and save calls turn the
 * handle back into an object with WinSetOf, giving an empty or zero answer for a foreign window.
 * One shared factory holds the makers, so a maker must be registered before the windows that
 * should use it are made.
 */
#include "windows/winfactory.h"

#include "app/documents.h"
#include "engine/txtrows.h"
#include "platform/owl/application.h"
#include "windows/winset.h"

namespace wintext {

namespace {

// The global views keep all pairs or all single texts; their windows save
// nothing through the frame.
bool IsGlobalDoc(const ct_DocBase* doc) {
  // A null document is not global, since dynamic_cast of null gives null.
  return dynamic_cast<const ct_GlobalDoc*>(doc) != nullptr || dynamic_cast<const ct_AllTextDoc*>(doc) != nullptr;
}

}  // namespace

ct_WinSet* WinSetOf(HWND window) {
  return window != 0 ? dynamic_cast<ct_WinSet*>(TWindowsObject::GetObjectPtr(window)) : nullptr;
}

HWND WinFactory::Make(TWindowsObject* frame, ct_DocBase* doc, int16_t kind, uint32_t mask, ct_TxtRows* text,
                      bool global) {
  if (frame == nullptr || text == nullptr || frame->GetApplication() == nullptr) return 0;
  const bool known = kind >= 0 && kind < 6;
  const WindowMaker* maker = nullptr;
  // For a global window of kind 2 the order is a_GlobalMakers[2], a_Makers[2], then plain
  // ct_WinSet; a kind outside 0..5 goes straight to ct_WinSet and does not index the arrays.
  if (known) maker = global && a_GlobalMakers[kind] ? &a_GlobalMakers[kind] : &a_Makers[kind];
  ct_WinSet* window = maker != nullptr && *maker ? (*maker)(frame, doc, kind, mask, text, global)
                                                 : new ct_WinSet(frame, text, kind, doc, mask);
  if (window == nullptr) return 0;
  // The global views start as icons below the pairs.
  if (global) window->Attr.Style |= WS_MINIMIZE;
  TWindowsObject* made = frame->GetApplication()->MakeWindow(window);
  // po_LastMade is set only past this point, so a failed creation keeps the earlier window there.
  if (made == nullptr) return 0;
  po_LastMade = window;
  return made->HWindow;
}

app::TextWindowInfo WinFactory::InfoOf(HWND window) const {
  const ct_WinSet* w = WinSetOf(window);
  if (w == nullptr) return app::TextWindowInfo{};
  return app::TextWindowInfo{w->po_Document, w->GetWinType(), w->CursorText(), IsGlobalDoc(w->po_Document)};
}

int WinFactory::SaveTexts(HWND window, int mode) {
  ct_WinSet* w = WinSetOf(window);
  if (w == nullptr || IsGlobalDoc(w->po_Document)) return 0;
  return w->SaveTexts(static_cast<int16_t>(mode));
}

int WinFactory::SaveCurrentTextAs(HWND window, const char* name) {
  ct_WinSet* w = WinSetOf(window);
  return w != nullptr ? w->CursorText()->WriteTo(name, 0) : 0;
}

std::string WinFactory::GetCurrentTextName(HWND window) const {
  const ct_WinSet* w = WinSetOf(window);
  return w != nullptr ? w->CursorText()->o_Name.GetStr() : "";
}

void WinFactory::RegisterMaker(int16_t kind, WindowMaker maker) {
  if (kind >= 0 && kind < 6) a_Makers[kind] = std::move(maker);
}

void WinFactory::RegisterGlobalMaker(int16_t kind, WindowMaker maker) {
  if (kind >= 0 && kind < 6) a_GlobalMakers[kind] = std::move(maker);
}

WinFactory& GetWinFactory() {
  static WinFactory factory;
  return factory;
}

// The factory is a function-local static, so the address handed over stays valid until the program
// ends.
void InstallTextWindows() { app::SetTextWindowFactory(&GetWinFactory()); }

}  // namespace wintext
