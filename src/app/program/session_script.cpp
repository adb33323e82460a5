/*
 * Turns the text of a session script into a list of steps, or into the first fault with its line
 * number. ReadScript cuts the text into lines, checks each for length and control characters,
 * splits off the verb and lets the helpers read the operands; dialog lines are cut again at
 * semicolons and read by ReadDialogStep. Verbs, key names and fixed words are matched in lower
 * case, while typed text and file names keep theirs. Ranges are checked here, so the code that
 * runs the steps can use the numbers as they are.
 */
#include "app/program/session_script.h"

#include <cctype>
#include <charconv>
#include <map>

#include "platform/win/user.h"

namespace session {

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 0x7F would be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Keys are stored in lower case, so callers must lower the name before looking it up. Several
// spellings share one code, such as "prior" and "pgup".
const std::map<std::string, uint8_t>& NamedKeys() {
  static const std::map<std::string, uint8_t> keys = {
      {"return", VK_RETURN}, {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
      {"tab", VK_TAB},       {"space", VK_SPACE},  {"back", VK_BACK},     {"backspace", VK_BACK},
      {"delete", VK_DELETE}, {"del", VK_DELETE},   {"insert", VK_INSERT}, {"ins", VK_INSERT},
      {"home", VK_HOME},     {"end", VK_END},      {"prior", VK_PRIOR},   {"pgup", VK_PRIOR},
      {"next", VK_NEXT},     {"pgdn", VK_NEXT},    {"left", VK_LEFT},     {"right", VK_RIGHT},
      {"up", VK_UP},         {"down", VK_DOWN},    {"add", VK_ADD},       {"subtract", VK_SUBTRACT},
      {"alt", VK_MENU},      {"menu", VK_MENU},
  };
  return keys;
}

// The whole text must be one decimal number: "12x", "+5", " 5" and values too large for an int are
// refused, while "-5" passes if low allows it. On failure *out keeps its old value.
bool ReadInt(const std::string& s, int low, int high, int* out) {
  if (s.empty()) return false;
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return false;
  *out = v;
  return true;
}

// The first word and the rest (leading blanks of the rest dropped).
std::pair<std::string, std::string> Split(const std::string& s) {
  // "fill 101 abc" gives "fill" and "101 abc", so calling it again on the second part walks
  // through the words. Blanks inside and at the end of the rest are kept; a blank text gives two
  // empty strings.
  const size_t start = s.find_first_not_of(" \t");
  if (start == std::string::npos) return {"", ""};
  const size_t end = s.find_first_of(" \t", start);
  if (end == std::string::npos) return {s.substr(start), ""};
  const size_t rest = s.find_first_not_of(" \t", end);
  return {s.substr(start, end - start), rest == std::string::npos ? "" : s.substr(rest)};
}

// Dropping '\r' as well lets scripts with CRLF line ends read the same as those with LF.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

bool Printable(const std::string& s) {
  // Read as unsigned, so bytes from 0x80 up pass and text in a code page or UTF-8 is accepted; tab
  // is the one character below 0x20 allowed.
  for (unsigned char c : s)
    if (c < 0x20 && c != '\t') return false;
  return true;
}

// On failure the reason goes to *why, which must not be null; the caller adds the line number.
std::optional<DialogStep> ReadDialogStep(const std::string& text, std::string* why) {
  auto [verb, rest] = Split(text);
  verb = Lower(verb);
  DialogStep step;
  auto idThen = [&](std::string* after) {
    auto [idText, tail] = Split(rest);
    // The range takes a 16-bit id written either signed or unsigned, so both -1 and 65535 are
    // accepted; the number is stored as written.
    if (!ReadInt(idText, -32768, 65535, &step.id)) {
      *why = "a control id is a number";
      return false;
    }
    if (after != nullptr) *after = TrimRight(tail);
    return true;
  };
  if (verb == "click") {
    step.kind = DialogStep::Kind::Click;
    std::string tail;
    if (!idThen(&tail)) return std::nullopt;
    if (!tail.empty()) {
      *why = "click takes one control id";
      return std::nullopt;
    }
  } else if (verb == "fill" || verb == "choose") {
    step.kind = verb == "fill" ? DialogStep::Kind::Fill : DialogStep::Kind::Choose;
    // The text may be empty: "fill 101" stores an empty string for control 101.
    if (!idThen(&step.text)) return std::nullopt;
  } else if (verb == "check") {
    step.kind = DialogStep::Kind::Check;
    std::string tail;
    if (!idThen(&tail)) return std::nullopt;
    tail = Lower(tail);
    if (tail.empty() || tail == "on") step.on = true;
    else if (tail == "off") step.on = false;
    else {
      *why = "check takes on or off";
      return std::nullopt;
    }
  } else if (verb == "key") {
    step.kind = DialogStep::Kind::Key;
    auto key = ReadKey(TrimRight(rest));
    if (!key) {
      *why = "unknown key";
      return std::nullopt;
    }
    step.key = *key;
  } else if (verb == "type") {
    step.kind = DialogStep::Kind::Type;
    step.text = rest;
  } else {
    *why = "unknown dialog step \"" + verb + "\"";
    return std::nullopt;
  }
  return step;
}

bool ReadPoint(const std::string& rest, Step* step) {
  auto [xs, tail] = Split(rest);
  auto [ys, more] = Split(tail);
  // A third word is refused, as are negative numbers: "120 40" passes, "120 40 1" and "-1 40" do
  // not. x may already be stored when y fails, so the step must be dropped on false.
  return more.empty() && ReadInt(xs, 0, 32767, &step->x) && ReadInt(ys, 0, 32767, &step->y);
}

}  // namespace

std::optional<KeyStroke> ReadKey(const std::string& text) {
  KeyStroke key;
  std::string rest = text;
  for (;;) {
    const size_t plus = rest.find('+');
    // A plus at the very end is not a separator but may be the key itself: "ctrl++" takes off
    // "ctrl" and leaves "+", which becomes VK_ADD. "ctrl+" keeps its plus, matches no key name and
    // is refused.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string mod = Lower(rest.substr(0, plus));
    if (mod == "shift") key.shift = true;
    else if (mod == "ctrl") key.ctrl = true;
    else if (mod == "alt") key.alt = true;
    else return std::nullopt;
    rest = rest.substr(plus + 1);
  }
  if (rest.empty()) return std::nullopt;
  if (rest.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    if (std::isalnum(c)) {
      // For letters and digits the virtual key code is the upper-case character, so "a" and "A"
      // both give 0x41. Case does not imply shift; that has to be written as "shift+a".
      key.vk = static_cast<uint8_t>(std::toupper(c));
      return key;
    }
    if (c == '+') {
      key.vk = VK_ADD;
      return key;
    }
    return std::nullopt;
  }
  const std::string name = Lower(rest);
  // "f4" gives VK_F1 + 4 - 1, which is VK_F4. A lone "f" was taken as a letter above, and "f25"
  // fails the range, is not in the name table and is refused.
  if (name[0] == 'f' && name.size() <= 3) {
    int n = 0;
    if (ReadInt(name.substr(1), 1, 24, &n)) {
      key.vk = static_cast<uint8_t>(VK_F1 + n - 1);
      return key;
    }
  }
  auto it = NamedKeys().find(name);
  if (it == NamedKeys().end()) return std::nullopt;
  key.vk = it->second;
  return key;
}

std::optional<Script> ReadScript(const std::string& bytes, ReadError* error) {
  auto fail = [error](int line, std::string message) -> std::optional<Script> {
    if (error != nullptr) *error = ReadError{line, std::move(message)};
    return std::nullopt;
  };
  if (bytes.size() > kMaxScriptBytes) return fail(0, "the script is larger than 1 MiB");
  Script script;
  int lineNo = 0;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    // A last line without a newline ends at the end of the text; at then becomes size + 1, which
    // stops the loop.
    if (end == std::string::npos) end = bytes.size();
    std::string line = TrimRight(bytes.substr(at, end - at));
    at = end + 1;
    ++lineNo;
    // Length is measured after trailing blanks are cut, and this check and the next apply to
    // comment lines too.
    if (line.size() > kMaxLineBytes) return fail(lineNo, "the line is longer than 4096 bytes");
    if (!Printable(line)) return fail(lineNo, "the line holds a control character");
    auto [verbRaw, rest] = Split(line);
    // Only a '#' that starts the first word makes a comment; "type # x" types "# x". Skipped lines
    // have been counted already, so reported numbers match the text.
    if (verbRaw.empty() || verbRaw[0] == '#') continue;
    const std::string verb = Lower(verbRaw);
    Step step;
    step.line = lineNo;
    if (verb == "key") {
      step.kind = Step::Kind::Key;
      auto key = ReadKey(rest);
      if (!key) return fail(lineNo, "unknown key \"" + rest + "\"");
      step.key = *key;
    } else if (verb == "type") {
      step.kind = Step::Kind::Type;
      step.text = rest;
    } else if (verb == "click" || verb == "rclick" || verb == "dblclick" || verb == "move") {
      step.kind = verb == "click"    ? Step::Kind::Click
                  : verb == "rclick" ? Step::Kind::RightClick
                  : verb == "move"   ? Step::Kind::Move
                                     : Step::Kind::DoubleClick;
      if (!ReadPoint(rest, &step)) return fail(lineNo, verb + " takes two numbers: x y");
    } else if (verb == "answer") {
      static const std::map<std::string, int> answers = {{"yes", IDYES},     {"no", IDNO},       {"cancel", IDCANCEL},
                                                         {"ok", IDOK},       {"abort", IDABORT}, {"retry", IDRETRY},
                                                         {"ignore", IDIGNORE}};
      auto it = answers.find(Lower(rest));
      if (it == answers.end()) return fail(lineNo, "answer takes yes, no, cancel, ok, abort, retry or ignore");
      step.kind = Step::Kind::Answer;
      step.answer = it->second;
    } else if (verb == "file") {
      step.kind = Step::Kind::File;
      // "cancel" has its meaning only as the sole word; "file cancel B.ENG" gives two names.
      if (Lower(rest) == "cancel") {
        step.cancel = true;
      } else {
        // Names are split at blanks and there is no quoting, so a name cannot contain a blank.
        for (std::string tail = rest; !tail.empty();) {
          auto [name, more] = Split(tail);
          step.names.push_back(name);
          tail = more;
        }
        if (step.names.empty()) return fail(lineNo, "file takes names, or cancel");
      }
    } else if (verb == "dialog") {
      step.kind = Step::Kind::Dialog;
      size_t from = 0;
      // The <= lets an empty rest make one harmless pass. Empty parts are skipped, so "click 1 ;"
      // gives one step, while a line of only semicolons gives none and is refused below. Every
      // semicolon separates, so a text inside a dialog step cannot hold one.
      while (from <= rest.size()) {
        size_t semi = rest.find(';', from);
        if (semi == std::string::npos) semi = rest.size();
        const std::string part = TrimRight(rest.substr(from, semi - from));
        if (!Split(part).first.empty()) {
          std::string why;
          auto ds = ReadDialogStep(part, &why);
          if (!ds) return fail(lineNo, why);
          step.dialog.push_back(*ds);
        }
        from = semi + 1;
      }
      if (step.dialog.empty()) return fail(lineNo, "dialog takes steps");
    } else if (verb == "command") {
      step.kind = Step::Kind::Command;
      if (!ReadInt(rest, 1, 65535, &step.command)) return fail(lineNo, "command takes a number 1..65535");
    } else if (verb == "shot") {
      step.kind = Step::Kind::Shot;
      if (rest.empty()) return fail(lineNo, "shot takes a file name");
      step.text = rest;
    } else if (verb == "expect-title" || verb == "expect-box" || verb == "expect-active") {
      step.kind = verb == "expect-title"  ? Step::Kind::ExpectTitle
                  : verb == "expect-box" ? Step::Kind::ExpectBox
                                         : Step::Kind::ExpectActive;
      step.text = rest;
    } else if (verb == "expect-windows") {
      step.kind = Step::Kind::ExpectWindows;
      // The expected count goes into command, the field the ExpectWindows check compares with.
      if (!ReadInt(rest, 0, 1000, &step.command)) return fail(lineNo, "expect-windows takes a number 0..1000");
    } else if (verb == "signal") {
      step.kind = Step::Kind::Signal;
      step.text = Lower(rest);
      if (step.text != "term" && step.text != "hup") return fail(lineNo, "signal takes term or hup");
    } else {
      return fail(lineNo, "unknown action \"" + verbRaw + "\"");
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace session
