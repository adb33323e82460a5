// The parser of our resource text format.
//
// A resource file is UTF-8 text in sections. Each section starts with a
// header line in square brackets; the lines after it, up to the next
// header, belong to it. Blank lines are ignored; ';' outside quotes starts
// a comment that runs to the end of the line. Tokens are separated by
// blanks or tabs:
//   number  decimal (with '-' where a field may be negative) or 0x hex
//   word    letters, digits and _ . - / # ! etc., unquoted (names, keywords)
//   text    in double quotes; escapes \\ \" \t \n and \xHH (a raw byte).
//           Characters are stored as bytes of code page 1252; a character
//           that page lacks is an error.
//   symbols [ ] { } | +
// A resource id is a number (0 to 65535) or a name: a word that is not a
// number, or a text. Names compare without regard to ASCII case and may not
// start with '#' (in a lookup "#123" stands for the number 123).
//
// [strings]            string table entries, any number of sections:
//   <number> <text>
//
// [names]              the name table: a name standing for a numbered resource
//   <name> <kind> <number> [+ language]
//                       kind: menu dialog accelerators icon cursor bitmap;
//                       "+ language": the number is the German resource's, and
//                       a lookup adds the interface-language base (0, 1000, 2000)
//
// [files]              icons, cursors and bitmaps held in image files
//   <kind> <id> <text>  kind: icon cursor bitmap; the text is a file name
//                       relative to the program directory (no leading '/', no "..")
//
// [menu <id>]          a menu bar (or a popup loaded on its own)
//   item <command> <text> [flags]
//   separator
//   popup <text> [flags] {      its items follow, up to a line holding only }
//   }
//                       flags: grayed disabled checked break barbreak;
//                       '&' in a text marks the mnemonic, "&&" is a plain '&'
//
// [dialog <id>]        a dialog template; positions and sizes in dialog units
//   rect <x> <y> <width> <height>           required
//   style <style>                           default 0
//   caption <text>
//   font <points> <text>                    adds DS_SETFONT to the style
//   class <text>                            the dialog's own window class
//   control <id> <class> <text> <x> <y> <width> <height> [<style>]
//                       class: button edit static listbox combobox scrollbar,
//                       or a text for a class of the program's own; id -1 is
//                       0xFFFF. Controls are created in the order written.
//   <style> is names or numbers joined by '|' (WS_ DS_ BS_ ES_ SS_ LBS_
//   CBS_ SBS_ names). A control always has WS_CHILD | WS_VISIBLE unless the
//   style clears one with '~', e.g. "ES_AUTOHSCROLL | ~WS_VISIBLE".
//
// [accelerators <id>]  an accelerator table, tried in the order written
//   <key> <command>
//                       key: modifiers Shift+ Ctrl+ Alt+ (any order) before a
//                       virtual key: a VK_ name (VK_ADD, VK_F4 ...), a letter
//                       A-Z or a digit 0-9 (the key carrying it); or, with at
//                       most Alt+, a one-character text for a typed character
//
// Example:
//   [names]
//   Main accelerators 1
//   [accelerators 1]
//   Ctrl+VK_ADD 405
//   Alt+S       255
//
// Every error names the file, the line and what is wrong. The parser goes on
// after an error so that one run reports them all; a line in error adds
// nothing, nor do the lines of a section whose header is in error; a
// resource defined twice keeps its first definition.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/res_types.h"

namespace win {

struct ResourceError {
  std::string file{};
  int line = 0;  // 1-based
  std::string message{};
  std::string Text() const;  // "file:line: message"
};

// Adds the resources of `text` (the content of the file `fileName`) to `set`;
// definitions already in `set` count for the duplicate checks. Appends every
// error to `errors`; returns true when the file had none.
bool ParseResources(std::string_view text, const std::string& fileName, ResourceSet& set,
                    std::vector<ResourceError>& errors);

}  // namespace win
