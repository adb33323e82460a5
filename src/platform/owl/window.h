// The window class of the library: creation attributes, registration of
// the window class, creation, painting and the placement kept in Attr.
#pragma once

#include "platform/owl/object.h"
#include "platform/win/gdi.h"

// The attributes a window is created with. Menu is the menu handle of a
// top-level window (AssignMenu loads it); a child window gets Id instead.
struct TWindowAttr {
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  HMENU Menu = 0;
  int Id = 0;
  void* Param = nullptr;
};

class TWindow : public TWindowsObject {
  OWL_RESPONSE_TABLE
 public:
  // A top-level window is overlapped and placed by the system; a child of
  // a window is a visible child; a child of an MDI frame is a document
  // window in the frame's client.
  TWindow(TWindowsObject* parent, LPCSTR title, TModule* module = nullptr);

  TWindowAttr Attr{};

  const char* nameOf() const override { return "TWindow"; }
  int GetId() const override { return Attr.Id; }

  // Registers the class (GetClassName, GetWindowClass) when it is not yet
  // registered and makes the window; FALSE, with Status set, on failure.
  BOOL Create() override;
  void Destroy() override;  // a document window through its client
  virtual LPCSTR GetClassName();
  virtual void GetWindowClass(WNDCLASS& wc);
  // Loads the menu resource and, once the window exists, puts it up; the
  // menu it replaces is destroyed.
  virtual BOOL AssignMenu(ResourceId menu);

  // Called from WM_PAINT between BeginPaint and EndPaint.
  virtual void Paint(HDC dc, PAINTSTRUCT& ps);

  virtual void WMCreate(TMessage& msg);
  virtual void WMPaint(TMessage& msg);
  virtual void WMMove(TMessage& msg);
  virtual void WMSize(TMessage& msg);

 protected:
  // Makes the window of this object with CreateWindowEx; the window's first
  // messages already reach the object.
  HWND CreateOwnWindow(LPCSTR className);
  HWND CreateDocumentWindow(LPCSTR className);
};
using PTWindow = TWindow*;
