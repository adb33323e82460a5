// A scripted session: what a user does, one action a line, in a plain
// format a person writes by hand (see the README):
//
//   # a comment; blank lines are skipped
//   key ctrl+F4          a key, with any of shift+, ctrl+, alt+ before it
//   type Some words      the rest of the line, typed
//   click 120 40         a left click at a point of the screen (also
//   rclick, dblclick, move)
//   answer yes           the answer to the next message box: yes, no,
//                        cancel, ok, abort, retry, ignore
//   file /tmp/A.ENG B.ENG   the names chosen in the next file dialog
//   file cancel          the next file dialog is cancelled
//   dialog fill 101 abc ; check 102 on ; click 1
//                        the steps of the next modal dialog: click ID,
//                        fill ID TEXT, check ID on|off, choose ID TEXT,
//                        key NAME, type TEXT
//   command 257          a menu command to the main window
//   shot /tmp/screen.png the screen now, as a PNG
//   expect-title TEXT    the main window's title must read TEXT
//   expect-box TEXT      a message box shown so far must hold TEXT
//   expect-windows N     the main window holds N document windows
//   expect-active TEXT   the active document window's title must read TEXT
//   signal term          the session ends as by SIGTERM (or hup)
//
// The reader checks every line and names the first bad one; a script it
// refuses runs nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace session {

struct KeyStroke {
  uint8_t vk = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct DialogStep {
  enum class Kind { Click, Fill, Check, Choose, Key, Type } kind = Kind::Click;
  int id = 0;
  std::string text{};
  bool on = true;
  KeyStroke key{};
};

struct Step {
  enum class Kind {
    Key, Type, Click, RightClick, DoubleClick, Move, Answer, File, Dialog, Command, Shot, ExpectTitle,
    ExpectBox, ExpectWindows, ExpectActive, Signal
  } kind = Kind::Key;
  int line = 0;
  KeyStroke key{};
  std::string text{};             // Type, Shot, Expect*, Signal ("term" or "hup")
  int x = 0;
  int y = 0;
  int answer = 0;                 // Answer: IDYES ...
  int command = 0;                // Command; ExpectWindows: the count
  bool cancel = false;            // File
  std::vector<std::string> names{};  // File
  std::vector<DialogStep> dialog{};
};

struct Script {
  std::vector<Step> steps{};
};

struct ReadError {
  int line = 0;
  std::string message{};
};

inline constexpr size_t kMaxScriptBytes = 1 << 20;
inline constexpr size_t kMaxLineBytes = 4096;

// Reads a whole script; on failure `error` names the line and the fault.
std::optional<Script> ReadScript(const std::string& bytes, ReadError* error);
// A key name as the script writes it ("F4", "RETURN", "a", "ctrl+shift+TAB").
std::optional<KeyStroke> ReadKey(const std::string& text);

}  // namespace session
