// The calls the shell makes into parts that come later: the text windows,
// the link to the terminology program and the keyboard macros. Each is a
// small interface with a stand-in that answers as "not there yet"; the
// later parts install their own objects in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/types.h"

class ct_DocBase;
class ct_TxtRows;
class TWindowsObject;

namespace app {

// Window kinds of the text windows and the kind masks they join their
// document's window group with.
enum WindowKind : int16_t {
  kKindSource = 0,
  kKindTarget = 1,
  kKindDictionary = 2,
  kKindNotebook = 3,
  kKindNetwork = 4,
  kKindSingleText = 5,
};
inline constexpr uint32_t kMaskSource = 0x10000;
inline constexpr uint32_t kMaskTarget = 0x20000;  // also single texts
inline constexpr uint32_t kMaskDictionary = 0x40000;
inline constexpr uint32_t kMaskNotebook = 0x80000;
inline constexpr uint32_t kMaskNetwork = 0x100000;

// What the frame needs to know of a text window: its document and kind.
struct TextWindowInfo {
  ct_DocBase* doc = nullptr;
  int16_t kind = -1;
  ct_TxtRows* text = nullptr;
  bool global = false;  // a window of a global view
};

// Makes the text windows. Each window is an MDI child of the frame's
// client, joins its document's group with its mask, answers
// WM_QUERYENDSESSION (asks about its text), UM_SHUTDOWN (goes away) and
// UM_SAVE.
class TextWindowFactory {
 public:
  virtual ~TextWindowFactory() = default;
  // The window over `text`; 0 when it could not be made.
  virtual HWND Make(TWindowsObject* frame, ct_DocBase* doc, int16_t kind, uint32_t mask, ct_TxtRows* text,
                    bool global) = 0;
  // The document and kind of a text window; null doc for other windows.
  virtual TextWindowInfo InfoOf(HWND window) const = 0;
  // The window's save (mode 1 final, 0 automatic); 1 when done.
  virtual int SaveTexts(HWND window, int mode) = 0;
  // Writes the text at the window's cursor under name; 1 when done.
  virtual int SaveCurrentTextAs(HWND window, const char* name) = 0;
  virtual std::string GetCurrentTextName(HWND window) const = 0;
};
// Until the text windows exist: plain MDI children titled with their
// text's file name, showing its first lines.
TextWindowFactory& GetTextWindowFactory();
void SetTextWindowFactory(TextWindowFactory* factory);  // null: the plain one

// The frame's side of the link to the terminology program.
class TermLinkCalls {
 public:
  virtual ~TermLinkCalls() = default;
  virtual void SetProgramPath(const char*) {}
  virtual void SetStartOptions(uint16_t /*mode*/, uint16_t /*number*/, const char* /*text*/) {}
  virtual void Connect(HWND /*frame*/, int /*start*/) {}
  virtual void Disconnect() {}
  virtual bool HasServer() const { return false; }
  virtual void SetActiveClient(HWND) {}
  virtual void OnAck(HWND /*frame*/, WPARAM, LPARAM) {}
  virtual void OnTerminate(HWND /*frame*/, WPARAM, LPARAM) {}
  // Brings the terminology program forward, on the term when one is given.
  virtual void ShowTerm(const char* /*term*/) {}
  // Borrows the terminology program's spelling engine for a run of window;
  // non-zero when it was handed over. The wait lets through only what
  // cannot start new work. Every borrowed engine is handed back.
  virtual int AcquireSpeller(HWND /*window*/) { return 0; }
  virtual void ReleaseSpeller() {}
};
// Until the link exists: one that is never connected.
TermLinkCalls& GetTermLink();
void SetTermLink(TermLinkCalls* link);

// The macro set's calls the shell makes.
class MacroCalls {
 public:
  virtual ~MacroCalls() = default;
  virtual void SetInstance(HINSTANCE) {}
  virtual void SetMainWindow(HWND) {}
  virtual void Load() {}
  // 0 when the user cancelled the question about unsaved macros.
  virtual int AskSave(HWND, const char* /*caption*/) { return 1; }
  virtual void RecordMessage(const MSG*, int) {}
  virtual bool IsRecording() const { return false; }
  virtual uint16_t Count() const { return 0; }
  // Alt pressed alone while recording: the frame appends it on SC_KEYMENU.
  virtual bool TakeAltPending() { return false; }
  virtual void AppendRecorded(const char*, int) {}
  // The profile whose macro file the set holds ("" none).
  virtual const char* ProfileCode() const { return ""; }
};
// The program's macro set (the newest ct_MacroSet); while none exists, an
// empty set that records nothing. SetMacroSet puts another in its place
// (null: the program's again).
MacroCalls& GetMacroSet();
void SetMacroSet(MacroCalls* macros);

// What the frame asks of the text windows after the profile changed: the
// display characters from the profile's glyphs. Nothing until they install
// their own (null puts nothing back).
void SetDisplayCharsUpdate(std::function<void()> update);
void UpdateDisplayChars();

// The alignment options dialog on one of its pages, owned by the frame;
// nothing until the alignment installs it.
void SetAlignOptionsDialog(std::function<void(TWindowsObject* frame, char page)> run);
void RunAlignOptionsDialog(TWindowsObject* frame, char page);

}  // namespace app
