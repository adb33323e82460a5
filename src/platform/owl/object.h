// The base of every window object: the link between one window of the
// window layer and the C++ object that answers its messages through
// response tables, the child list, and closing and shut-down.
//
// Ownership: a parent object owns its child objects and deletes them with
// itself; the application owns its main window. ShutDownWindow destroys
// the window and deletes the object.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/owl/response.h"
#include "platform/win/user.h"

class TModule;
class TApplication;

// Object flags.
inline constexpr WORD WB_ALIAS = 0x0001;       // the object stands for a window it did not create
inline constexpr WORD WB_AUTOCREATE = 0x0002;  // created by the parent's SetupWindow
inline constexpr WORD WB_FROMRESOURCE = 0x0004;
inline constexpr WORD WB_KBHANDLER = 0x0008;  // takes the keyboard interface while active
inline constexpr WORD WB_MDICHILD = 0x0010;
inline constexpr WORD WB_MDIFRAME = 0x0020;
inline constexpr WORD WB_TRANSFER = 0x0040;

// Transfer directions.
inline constexpr WORD TF_GETDATA = 0;
inline constexpr WORD TF_SETDATA = 1;
inline constexpr WORD TF_SIZEDATA = 2;

// Status codes of objects and the application (0 = sound).
inline constexpr int EM_INVALIDWINDOW = -1;
inline constexpr int EM_OUTOFMEMORY = -2;
inline constexpr int EM_INVALIDCHILD = -3;
inline constexpr int EM_INVALIDCLIENT = -4;
inline constexpr int EM_INVALIDMAINWINDOW = -5;
inline constexpr int EM_INVALIDMODULE = -6;

class TWindowsObject {
 public:
  TWindowsObject(TWindowsObject* parent, LPCSTR title = nullptr, TModule* module = nullptr);
  virtual ~TWindowsObject();
  TWindowsObject(const TWindowsObject&) = delete;
  TWindowsObject& operator=(const TWindowsObject&) = delete;

  HWND HWindow = 0;
  TWindowsObject* Parent = nullptr;
  std::string Title{};
  int Status = 0;
  void* TransferBuffer = nullptr;

  virtual const char* nameOf() const { return "TWindowsObject"; }

  // ---- creation and ending ----
  virtual BOOL Create() = 0;
  // Runs once the window exists: creates the auto-create children and fills
  // the controls from the transfer buffer. Derived classes call it first.
  virtual void SetupWindow();
  BOOL CreateChildren();
  virtual BOOL CanClose();        // every child agrees
  virtual void CloseWindow();     // CanClose, then ShutDownWindow
  virtual void ShutDownWindow();  // Destroy, then delete this
  virtual void Destroy();         // the window only; the object stays
  void Show(int showCommand);
  void SetCaption(LPCSTR title);

  // ---- flags and identity ----
  void SetFlags(WORD mask, BOOL on);
  BOOL IsFlagSet(WORD mask) const { return (flags_ & mask) == mask; }
  void EnableAutoCreate() { SetFlags(WB_AUTOCREATE, TRUE); }
  void DisableAutoCreate() { SetFlags(WB_AUTOCREATE, FALSE); }
  void EnableTransfer() { SetFlags(WB_TRANSFER, TRUE); }
  void DisableTransfer() { SetFlags(WB_TRANSFER, FALSE); }
  void EnableKBHandler() { SetFlags(WB_KBHANDLER, TRUE); }
  virtual int GetId() const;
  TModule* GetModule() const { return module_; }
  TApplication* GetApplication() const;

  // ---- the child list, in creation order ----
  void ForEach(const std::function<void(TWindowsObject* child, void* param)>& action, void* param = nullptr);
  TWindowsObject* FirstThat(const std::function<BOOL(TWindowsObject* child, void* param)>& test,
                            void* param = nullptr);
  TWindowsObject* ChildWithId(int id);
  const std::vector<TWindowsObject*>& Children() const { return children_; }

  // ---- data transfer ----
  // A control copies its state to or from `buffer` and returns its size.
  virtual WORD Transfer(void* buffer, WORD direction);
  // The alignment of the control's slot, as a member of its type would
  // have it in the caller's buffer record.
  virtual size_t TransferAlignment() const { return 1; }
  // Walks the children that take part in transfer, in creation order, each
  // slot placed as the next member of a record.
  virtual void TransferData(WORD direction);

  // ---- messages ----
  // Looks `key` up in the object's response tables and runs the response
  // with Result preset to 1; runs `fallback` (a default procedure of this
  // class) when no table answers. The frame's direct dispatch of a record
  // ("run command n through the response table") uses this too.
  void DispatchAMessage(TResponseKey key, TMessage& msg, void (TWindowsObject::*fallback)(TMessage&));
  virtual void DefWndProc(TMessage& msg);           // the window layer's default processing
  virtual void DefCommandProc(TMessage& msg);       // a command nobody here answers: on to the parent
  virtual void DefChildProc(TMessage& msg);         // a control's notification the parent leaves
  virtual void DefNotificationProc(TMessage& msg);  // a control leaves its notification to the parent
  // The answer to one message of the window (the window procedure's body).
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The client window object of an MDI frame; null for other windows.
  virtual TWindowsObject* GetClient() { return nullptr; }
  // The MDI system keys of a frame (its active child); FALSE elsewhere.
  virtual BOOL TranslateSystemKeys(MSG&) { return FALSE; }

  // The object of a window made by this library; null for any other window.
  static TWindowsObject* GetObjectPtr(HWND hwnd);

  static const TResponseTable& ResponseTable();
  virtual const TResponseTable& Responses() const { return ResponseTable(); }

  // ---- responses every window object has ----
  virtual void WMCommand(TMessage& msg);
  virtual void WMClose(TMessage& msg);
  virtual void WMDestroy(TMessage& msg);
  virtual void WMNCDestroy(TMessage& msg);
  virtual void WMQueryEndSession(TMessage& msg);
  virtual void WMActivate(TMessage& msg);
  // WM_HSCROLL and WM_VSCROLL: a scroll bar control's own object first.
  virtual void WMScroll(TMessage& msg);

 protected:
  // Binds the object to its window: the window procedure of our classes
  // finds the object through this.
  void Attach(HWND hwnd);
  void Detach();
  // The procedure DefWndProc hands messages to: DefWindowProc for our own
  // classes, the old procedure of a subclassed control.
  WNDPROC DefaultProc{};
  // The one object whose window is being made: its window's first messages
  // arrive before CreateWindow returns the handle.
  static TWindowsObject*& Creating();
  // The object of hwnd; the object being made, bound now, when hwnd has none.
  static TWindowsObject* FindOrAttach(HWND hwnd);
  // The window procedure of every class this library registers.
  static LRESULT StdWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void AddChild(TWindowsObject* child);
  void RemoveChild(TWindowsObject* child);
  TModule* module_ = nullptr;
  WORD flags_ = 0;
  std::vector<TWindowsObject*> children_{};
};
using PTWindowsObject = TWindowsObject*;
