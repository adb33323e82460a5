/*
 * Reads and writes the macro file: one line per macro, then an autotext section handled by
 * ct_AutoTextList. ReadMacroLine undoes what WriteMacroFile writes, which works for names that
 * IsStorableMacroName accepts.
 */
#include "app/macrofile.h"

#include "app/keystring.h"

namespace app {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view s, std::string_view what = kBlanks) {
  std::size_t b = s.find_first_not_of(what);
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(what);
  return s.substr(b, e - b + 1);
}

// Text that itself begins with the mark must be escaped too, or reading would take it for escaped
// text.
bool NeedsEscape(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos || text.starts_with(kTextEscapeMark);
}

}  // namespace

std::string EscapeText(std::string_view text) {
  if (!NeedsEscape(text)) return std::string(text);
  std::string out(kTextEscapeMark);
  for (char ch : text) {
    if (ch == '\\')
      out += "\\\\";
    else if (ch == '\r')
      out += "\\r";
    else if (ch == '\n')
      out += "\\n";
    else
      out += ch;
  }
  return out;
}

std::string UnescapeText(std::string_view stored) {
  if (!stored.starts_with(kTextEscapeMark)) return std::string(stored);
  std::string out;
  for (std::size_t i = kTextEscapeMark.size(); i < stored.size(); ++i) {
    char ch = stored[i];
    // An escaped character other than r or n stands for itself, which restores a doubled
    // backslash; a single one at the very end is kept.
    if (ch == '\\' && i + 1 < stored.size()) {
      char next = stored[++i];
      out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    } else {
      out += ch;
    }
  }
  return out;
}

// Refuses what ReadMacroLine would split or trim: "=" ends the name, a tab or "<" starts the hot
// key, and outer blanks are dropped.
bool IsStorableMacroName(std::string_view name) {
  if (name.empty()) return false;
  if (name.find_first_of("=<\t\r\n") != std::string_view::npos) return false;
  return name.front() != ' ' && name.back() != ' ';
}

ct_MacroRecord ReadMacroLine(std::string_view line, bool& isMacro) {
  ct_MacroRecord m;
  // The first "=" divides the line, so the keys may contain more of them. "Greet", a tab and
  // "<CTRL_F5> =Hi" give the name Greet, code 116, modifiers 2 and the keys Hi.
  std::size_t eq = line.find('=');
  isMacro = eq != std::string_view::npos;
  if (!isMacro) return m;
  m.keys = UnescapeText(line.substr(eq + 1));
  std::string_view rest = line.substr(0, eq);
  std::size_t at = rest.rfind('\t');
  if (at == std::string_view::npos) {
    rest = Trim(rest);
    // Without a tab, the last "<" is taken as the start of the hot key.
    at = rest.rfind('<');
  }
  std::string_view hotKeyText;
  if (at != std::string_view::npos) {
    hotKeyText = Trim(rest.substr(at));
    rest = rest.substr(0, at);
  }
  m.name = std::string(Trim(rest));
  if (!hotKeyText.empty()) ParseHotKeyText(hotKeyText, m.hotKey, m.modifiers);
  return m;
}

void ReadMacroFile(std::string_view bytes, std::vector<ct_MacroRecord>& macros, ct_AutoTextList& autotext) {
  std::size_t pos = 0;
  bool autoText = false;
  while (pos < bytes.size() && !autoText) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line;
    for (char ch : bytes.substr(pos, end - pos))
      if (ch != '\r') line += ch;
    pos = end < bytes.size() ? end + 1 : end;
    if (line == "[AutoText]") {
      autoText = true;
      break;
    }
    bool isMacro = false;
    ct_MacroRecord m = ReadMacroLine(line, isMacro);
    // The "[Macros]" heading and blank lines have no "=" and drop out here. Macros are appended to
    // those already in the vector.
    if (isMacro) macros.push_back(std::move(m));
  }
  autotext.Read(autoText ? bytes.substr(pos) : std::string_view{});
}

std::string WriteMacroFile(const std::vector<ct_MacroRecord>& macros, ct_AutoTextList& autotext) {
  std::string out = "[Macros]\r\n";
  for (const ct_MacroRecord& m : macros) {
    out += m.name;
    if (m.hotKey != 0) {
      out += '\t';
      out += HotKeyToken(m.hotKey, m.modifiers);
    }
    out += " =";
    out += EscapeText(m.keys);
    out += "\r\n";
  }
  out += "\r\n[AutoText]\r\n";
  autotext.Write(out);
  return out;
}

}  // namespace app
