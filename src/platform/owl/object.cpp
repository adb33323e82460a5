/*
 * Ties window handles to objects and routes window messages to their member functions. StdWndProc
 * finds the object in a handle map, or binds the one waiting in Creating() to a handle it does not
 * know, and HandleMessage then looks the message up in the response tables before default
 * processing. Menu commands climb from the focused window's object through its parents, while
 * notifications go to the control's object first and then to its parent. Objects own their
 * children and delete them. The map and the Creating() slot are shared by all windows and have no
 * lock.
 */
#include "platform/owl/object.h"

#include <algorithm>
#include <unordered_map>

#include "platform/owl/application.h"
#include "platform/win/mdi.h"

namespace {

std::unordered_map<HWND, TWindowsObject*>& Objects() {
  // A local static is built at first use, so it is ready whenever the first window appears. Attach
  // adds entries; Detach removes them, as does GetObjectPtr when it meets a dead handle.
  static std::unordered_map<HWND, TWindowsObject*> objects;
  return objects;
}

// Ids and codes beyond this would run into the next key range.
constexpr TResponseKey kRangeWidth = 0x1000;

}  // namespace

TWindowsObject::TWindowsObject(TWindowsObject* parent, LPCSTR title, TModule* module)
    : Parent(parent), Title(title ? title : ""), module_(module) {
  // The module is the one given, else the parent's, else the application.
  if (!module_ && parent) module_ = parent->module_;
  if (!module_) module_ = GetApplicationObject();
  if (Parent) Parent->AddChild(this);
}

TWindowsObject::~TWindowsObject() {
  if (HWindow) {
    // The derived parts are gone: the window's last messages get the
    // default processing only.
    HWND hwnd = HWindow;
    // Detach zeroes HWindow, which is why the handle was copied first.
    Detach();
    DestroyWindow(hwnd);
  }
  // The list is moved out and each child's Parent cleared, so a child's destructor does not call
  // RemoveChild on a list that is being walked.
  std::vector<TWindowsObject*> kids = std::move(children_);
  children_.clear();
  for (TWindowsObject* kid : kids) {
    kid->Parent = nullptr;
    delete kid;
  }
  if (Parent) Parent->RemoveChild(this);
  // The application keeps plain pointers to windows; clearing them here prevents their use after
  // the object is gone.
  if (TApplication* app = GetApplicationObject()) {
    if (app->MainWindow == this) app->MainWindow = nullptr;
    if (app->KBHandlerWnd == this) app->KBHandlerWnd = nullptr;
  }
  // An object deleted before its window's first message must not be bound to the next unknown
  // handle.
  if (Creating() == this) Creating() = nullptr;
}

TApplication* TWindowsObject::GetApplication() const { return GetApplicationObject(); }

// ---- creation and ending ----------------------------------------------------

void TWindowsObject::SetupWindow() {
  // Children come before the transfer because controls need their windows to be filled. A failure
  // is noted in Status and the transfer still runs.
  if (!CreateChildren()) Status = EM_INVALIDCHILD;
  if (TransferBuffer) TransferData(TF_SETDATA);
}

BOOL TWindowsObject::CreateChildren() {
  // By index: a child's set-up may add children of its own to this list.
  for (size_t i = 0; i < children_.size(); ++i) {
    TWindowsObject* kid = children_[i];
    if (kid->IsFlagSet(WB_AUTOCREATE) && !kid->HWindow && !kid->Create()) return FALSE;
  }
  return TRUE;
}

BOOL TWindowsObject::CanClose() {
  // The test is true for a child that refuses, so the search stops at the first refusal. Children
  // without a window are not asked.
  return FirstThat([](TWindowsObject* kid, void*) -> BOOL { return kid->HWindow && !kid->CanClose(); }) ? FALSE
                                                                                                        : TRUE;
}

void TWindowsObject::CloseWindow() {
  if (CanClose()) ShutDownWindow();
}

void TWindowsObject::ShutDownWindow() {
  // The object must have been made with new, and a caller must not touch it after this returns.
  Destroy();
  delete this;
}

void TWindowsObject::Destroy() {
  if (!HWindow) return;
  // WM_NCDESTROY arrives during this call and WMNCDestroy detaches the object, so HWindow is
  // normally 0 afterwards.
  DestroyWindow(HWindow);
  if (HWindow) Detach();  // the window was gone before its WM_NCDESTROY reached us
}

void TWindowsObject::Show(int showCommand) {
  if (HWindow) ShowWindow(HWindow, showCommand);
}

void TWindowsObject::SetCaption(LPCSTR title) {
  Title = title ? title : "";
  if (HWindow) SetWindowText(HWindow, Title.c_str());
}

// ---- flags, identity, children ------------------------------------------------

void TWindowsObject::SetFlags(WORD mask, BOOL on) {
  flags_ = on ? static_cast<WORD>(flags_ | mask) : static_cast<WORD>(flags_ & ~mask);
}

// An object without a window answers 0, the same as a control whose id is 0.
int TWindowsObject::GetId() const { return HWindow ? GetDlgCtrlID(HWindow) : 0; }

void TWindowsObject::ForEach(const std::function<void(TWindowsObject*, void*)>& action, void* param) {
  std::vector<TWindowsObject*> kids = children_;  // an action may delete a child
  for (TWindowsObject* kid : kids) {
    // A child deleted by an earlier action is no longer in the live list, and its pointer is only
    // compared, not followed. Children added during the walk are not visited.
    if (std::find(children_.begin(), children_.end(), kid) != children_.end()) action(kid, param);
  }
}

TWindowsObject* TWindowsObject::FirstThat(const std::function<BOOL(TWindowsObject*, void*)>& test, void* param) {
  std::vector<TWindowsObject*> kids = children_;
  for (TWindowsObject* kid : kids) {
    if (std::find(children_.begin(), children_.end(), kid) != children_.end() && test(kid, param)) return kid;
  }
  return nullptr;
}

TWindowsObject* TWindowsObject::ChildWithId(int id) {
  return FirstThat([id](TWindowsObject* kid, void*) -> BOOL { return kid->GetId() == id; });
}

void TWindowsObject::AddChild(TWindowsObject* child) { children_.push_back(child); }

void TWindowsObject::RemoveChild(TWindowsObject* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// ---- transfer -------------------------------------------------------------------

WORD TWindowsObject::Transfer(void*, WORD) { return 0; }

void TWindowsObject::TransferData(WORD direction) {
  if (!TransferBuffer) return;
  auto* start = static_cast<char*>(TransferBuffer);
  size_t offset = 0;
  ForEach([start, &offset, direction](TWindowsObject* kid, void*) {
    // A child without the flag takes no room in the buffer, so flags and child order together fix
    // the layout.
    if (!kid->IsFlagSet(WB_TRANSFER)) return;
    const size_t align = kid->TransferAlignment();
    // Rounds up to the child's alignment: offset 6 with alignment 8 gives 13 / 8 * 8 = 8, and
    // offset 8 stays 8.
    if (align > 1) offset = (offset + align - 1) / align * align;
    offset += kid->Transfer(start + offset, direction);
  });
}

// ---- the link between window and object -------------------------------------------

TWindowsObject*& TWindowsObject::Creating() {
  static TWindowsObject* creating = nullptr;
  return creating;
}

void TWindowsObject::Attach(HWND hwnd) {
  HWindow = hwnd;
  Objects()[hwnd] = this;
}

void TWindowsObject::Detach() {
  auto it = Objects().find(HWindow);
  // Erases the entry only if it is still this object's; the handle may have been bound to another
  // one since.
  if (it != Objects().end() && it->second == this) Objects().erase(it);
  HWindow = 0;
}

TWindowsObject* TWindowsObject::GetObjectPtr(HWND hwnd) {
  auto it = Objects().find(hwnd);
  if (it == Objects().end()) return nullptr;
  if (!IsWindow(hwnd)) {  // missed its WM_NCDESTROY (the layer was reset)
    it->second->HWindow = 0;
    Objects().erase(it);
    return nullptr;
  }
  return it->second;
}

TWindowsObject* TWindowsObject::FindOrAttach(HWND hwnd) {
  TWindowsObject* object = GetObjectPtr(hwnd);
  // A window's first message comes before the creating call has returned its handle, so the
  // waiting object is bound here. The slot is emptied at once so that one object is not bound to
  // two windows.
  if (!object && Creating()) {
    object = Creating();
    Creating() = nullptr;
    object->Attach(hwnd);
  }
  return object;
}

LRESULT TWindowsObject::StdWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TWindowsObject* object = FindOrAttach(hwnd);
  if (!object) return DefWindowProc(hwnd, message, wParam, lParam);
  return object->HandleMessage(message, wParam, lParam);
}

// ---- dispatch -------------------------------------------------------------------------

LRESULT TWindowsObject::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  TMessage msg(HWindow, message, wParam, lParam);
  // The response may delete this object (ShutDownWindow): nothing here
  // touches it after the dispatch.
  if (message < WM_INTERNAL) {
    DispatchAMessage(WM_FIRST + message, msg, &TWindowsObject::DefWndProc);
  } else {
    // Looking up higher numbers would run into other key ranges: message 0x8001 has the same key
    // as a notification from control id 1.
    DefWndProc(msg);
  }
  // The record is a local, so it can be read even when the response deleted the object.
  return msg.Result;
}

// The fallback is a pointer to member, so naming a virtual such as DefWndProc still calls the
// derived class's override.
void TWindowsObject::DispatchAMessage(TResponseKey key, TMessage& msg, void (TWindowsObject::*fallback)(TMessage&)) {
  if (TResponseFn response = Responses().Find(key)) {
    // One record can pass through several dispatches on its way up, so the starting answer is set
    // again for each response.
    msg.Result = 1;
    (this->*response)(msg);
  } else if (fallback) {
    (this->*fallback)(msg);
  }
}

void TWindowsObject::DefWndProc(TMessage& msg) {
  // An earlier response may have destroyed the window, leaving nothing to call a procedure with.
  if (!HWindow) {
    msg.Result = 0;
    return;
  }
  // A replaced window procedure comes first, because the control's own behaviour lives there.
  // Document windows need DefMDIChildProc, and the others get the plain default.
  if (DefaultProc) {
    msg.Result = CallWindowProc(DefaultProc, HWindow, msg.Message, msg.WParam, msg.LParam);
  } else if (IsFlagSet(WB_MDICHILD)) {
    msg.Result = DefMDIChildProc(HWindow, msg.Message, msg.WParam, msg.LParam);
  } else {
    msg.Result = DefWindowProc(HWindow, msg.Message, msg.WParam, msg.LParam);
  }
}

void TWindowsObject::DefCommandProc(TMessage& msg) {
  if (Parent) {
    // Each parent is tried under the same key, with this method as the fallback, until one
    // responds or the topmost object passes the command to its default processing. Command 24336,
    // for example, is looked up as 0xA000 + 24336 = 65296.
    Parent->DispatchAMessage(CM_FIRST + msg.WParam, msg, &TWindowsObject::DefCommandProc);
  } else {
    DefWndProc(msg);
  }
}

void TWindowsObject::DefChildProc(TMessage& msg) { DefWndProc(msg); }

void TWindowsObject::DefNotificationProc(TMessage& msg) {
  int id = GetId();
  // An id of 0x1000 would give 0x8000 + 0x1000 = 0x9000, the first notification key, so such ids
  // skip the lookup and go to the parent's default.
  if (Parent && id >= 0 && static_cast<TResponseKey>(id) < kRangeWidth) {
    Parent->DispatchAMessage(ID_FIRST + static_cast<TResponseKey>(id), msg, &TWindowsObject::DefChildProc);
  } else if (Parent) {
    Parent->DefChildProc(msg);
  } else {
    DefWndProc(msg);
  }
}

// ---- responses -----------------------------------------------------------------------

const TResponseTable& TWindowsObject::ResponseTable() {
  // The root of the chain: it has no base table, and derived classes' tables link back to it.
  static const TResponseTable table(nullptr, {
      Response(WM_FIRST + WM_COMMAND, &TWindowsObject::WMCommand),
      Response(WM_FIRST + WM_CLOSE, &TWindowsObject::WMClose),
      Response(WM_FIRST + WM_DESTROY, &TWindowsObject::WMDestroy),
      Response(WM_FIRST + WM_NCDESTROY, &TWindowsObject::WMNCDestroy),
      Response(WM_FIRST + WM_QUERYENDSESSION, &TWindowsObject::WMQueryEndSession),
      Response(WM_FIRST + WM_ACTIVATE, &TWindowsObject::WMActivate),
      Response(WM_FIRST + WM_HSCROLL, &TWindowsObject::WMScroll),
      Response(WM_FIRST + WM_VSCROLL, &TWindowsObject::WMScroll),
  });
  return table;
}

void TWindowsObject::WMCommand(TMessage& msg) {
  HWND control = msg.LP.Lo;
  if (control == 0) {
    // A menu or accelerator command: the focused window's object answers
    // first, its parents after it (DefCommandProc), up to the frame.
    TWindowsObject* target = this;
    // Climbs from the focus to the nearest window that has an object. If the focus is outside this
    // window, or no window on the way has an object, this window answers itself.
    for (HWND h = GetFocus(); h && h != HWindow && IsChild(HWindow, h); h = GetParent(h)) {
      if (TWindowsObject* object = GetObjectPtr(h)) {
        target = object;
        break;
      }
    }
    target->DispatchAMessage(CM_FIRST + msg.WParam, msg, &TWindowsObject::DefCommandProc);
    return;
  }
  // A control's notification: its own object first, then this window by id.
  TWindowsObject* child = GetObjectPtr(control);
  if (child && child != this && msg.LP.Hi < kRangeWidth) {
    // Code 1 from a control with id 5 is looked up as 0x9001 in the control's object, then as
    // 0x8005 in its parent.
    child->DispatchAMessage(NF_FIRST + msg.LP.Hi, msg, &TWindowsObject::DefNotificationProc);
  } else if (msg.WParam < kRangeWidth) {
    DispatchAMessage(ID_FIRST + msg.WParam, msg, &TWindowsObject::DefChildProc);
  } else {
    DefChildProc(msg);
  }
}

void TWindowsObject::WMScroll(TMessage& msg) {
  // From a scroll bar control (its handle in the high word): its own object
  // answers by the scroll code. The window's own bars carry no handle.
  TWindowsObject* bar = msg.LP.Hi != 0 ? GetObjectPtr(msg.LP.Hi) : nullptr;
  // The scroll code is in wParam and serves as the notification code for the bar's object.
  if (bar && bar != this && msg.WParam < kRangeWidth) {
    bar->DispatchAMessage(NF_FIRST + msg.WParam, msg, &TWindowsObject::DefNotificationProc);
  } else {
    DefWndProc(msg);
  }
}

void TWindowsObject::WMClose(TMessage&) {
  TApplication* app = GetApplication();
  // For the main window the application is asked in place of the window; any other window asks
  // itself through CloseWindow.
  if (app && app->MainWindow == this) {
    if (app->CanClose()) ShutDownWindow();
  } else {
    CloseWindow();
  }
}

void TWindowsObject::WMDestroy(TMessage& msg) {
  TApplication* app = GetApplication();
  // Destroying the main window ends the message loop, and with it the program's run.
  if (app && app->MainWindow == this) PostQuitMessage(0);
  DefWndProc(msg);
}

void TWindowsObject::WMNCDestroy(TMessage& msg) {
  // Default processing needs HWindow, so it must run before Detach clears it.
  DefWndProc(msg);
  Detach();
}

void TWindowsObject::WMQueryEndSession(TMessage& msg) {
  TApplication* app = GetApplication();
  // A result of zero refuses the end of the session.
  msg.Result = (app && app->MainWindow == this) ? app->CanClose() : CanClose();
}

void TWindowsObject::WMActivate(TMessage& msg) {
  TApplication* app = GetApplication();
  // wParam is 0 when the window is being deactivated, and the keyboard handler is then cleared.
  if (app && IsFlagSet(WB_KBHANDLER)) app->SetKBHandler(msg.WParam != 0 ? this : nullptr);
  DefWndProc(msg);
}
