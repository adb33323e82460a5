/*
 * Splits one line of a resource file into tokens, and turns single words into numbers, style bits
 * and key codes. Tokenize walks the line once with one position, which it hands to ReadText when a
 * quote opens and takes back after the closing quote. Inside quotes each character goes from UTF-8
 * to a code point and then to one code page 1252 byte. The word lookups keep no state between
 * calls apart from constant tables, so their order doesn't matter. Failures come back as false
 * with a message that holds no file or line, or as an empty optional.
 */
#include "platform/win/res_tokens.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>

namespace win::res {

namespace {

// Code page 1252 above 0x7F: 0xA0..0xFF are the Latin-1 characters; these
// are the others (0x81, 0x8D, 0x8F, 0x90 and 0x9D hold nothing).
constexpr struct {
  char32_t unicode;
  uint8_t byte;
} kCp1252Extra[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// Below 0x80 and from 0xA0 to 0xFF the code point is its own byte; the rest need the table. So
// U+20AC gives 0x80, while U+0080 itself gives nothing.
std::optional<uint8_t> Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
  for (const auto& e : kCp1252Extra)
    if (e.unicode == c) return e.byte;
  return std::nullopt;
}

// Decodes one UTF-8 character at `pos`; 0 length when the bytes are not UTF-8.
size_t DecodeUtf8At(std::string_view s, size_t pos, char32_t& out) {
  // The cast matters where char is signed: a negative value shifted right would not match the
  // lead-byte patterns.
  const auto b = static_cast<uint8_t>(s[pos]);
  // The high bits of the first byte give the length: 0xE2 >> 4 is 14, so three bytes. A
  // continuation byte such as 0x82 matches no pattern and gives 0.
  size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || pos + len > s.size()) return 0;
  // The shifted mask keeps just the payload of the lead byte. For E2 82 AC it leaves 2, and the
  // loop makes 0x82 and then 0x20AC of it.
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto t = static_cast<uint8_t>(s[pos + k]);
    if ((t & 0xC0) != 0x80) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
  // which is below 0x80, and is refused.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;  // overlong or no character
  out = c;
  return len;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Works on one byte, so a character of several UTF-8 bytes is shown by its first one, as in 0xC3.
std::string CharText(char c) {
  if (static_cast<uint8_t>(c) >= 0x21 && static_cast<uint8_t>(c) < 0x7F) return std::string("'") + c + "'";
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", static_cast<uint8_t>(c));
  return buf;
}

// Reads a quoted text starting after its opening quote; `pos` ends after the closing one.
bool ReadText(std::string_view line, size_t& pos, std::string& out, std::string& error) {
  // Running off the end, or a backslash as the last byte, leads to the missing-quote error below.
  // On failure `out` and `pos` keep what was read so far.
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (pos + 1 >= line.size()) break;
      const char e = line[pos + 1];
      // Steps over the backslash and its letter together, so for \x the first digit is now at
      // `pos`. Each `continue` below goes on with the outer loop and skips the UTF-8 decoding.
      pos += 2;
      switch (e) {
        case '\\': out += '\\'; continue;
        case '"': out += '"'; continue;
        case 't': out += '\t'; continue;
        case 'n': out += '\n'; continue;
        case 'x': {
          // A digit beyond the end of the line counts as -1, the same as a character that is no
          // digit, so "\x4" followed by the closing quote is an error.
          const int hi = pos < line.size() ? HexDigit(line[pos]) : -1;
          const int lo = pos + 1 < line.size() ? HexDigit(line[pos + 1]) : -1;
          if (hi < 0 || lo < 0) {
            error = "\\x needs two hexadecimal digits";
            return false;
          }
          if (hi == 0 && lo == 0) {
            error = "texts may not hold a NUL byte";
            return false;
          }
          // The byte goes in without passing the code page table, so \x81 works although no
          // character maps to it. \xE9 gives 14 * 16 + 9 = 233.
          out += static_cast<char>(hi * 16 + lo);
          pos += 2;
          continue;
        }
        default: error = "unknown escape \\" + std::string(1, e) + " (known: \\\\ \\\" \\t \\n \\xHH)"; return false;
      }
    }
    char32_t u = 0;
    const size_t len = DecodeUtf8At(line, pos, u);
    if (len == 0) {
      error = "the text is not valid UTF-8";
      return false;
    }
    const auto byte = Cp1252Byte(u);
    if (!byte) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "character U+%04X has no byte in code page 1252", static_cast<unsigned>(u));
      error = buf;
      return false;
    }
    // A raw NUL in the line is valid UTF-8 and maps to byte 0, so it has to be caught here as well
    // as in the \x case.
    if (*byte == 0) {
      error = "texts may not hold a NUL byte";
      return false;
    }
    out += static_cast<char>(*byte);
    // Input and output advance differently: a euro sign takes three bytes of the line and adds one
    // to `out`.
    pos += len;
  }
  error = "the text has no closing quote";
  return false;
}

// strchr also finds the terminating NUL of its string, so '\0' would pass as a symbol without the
// second test.
bool IsSymbol(char c) { return std::strchr("[]{}|+", c) != nullptr && c != '\0'; }

// '~' is a word character and '|' is not, so "A|~B" splits into A, | and ~B without blanks.
bool IsWordChar(char c) {
  const auto b = static_cast<uint8_t>(c);
  return b > 0x20 && b < 0x7F && c != '"' && c != ';' && !IsSymbol(c);
}

}  // namespace

// An empty line or a lone comment succeeds with no tokens. On failure `tokens` holds those before
// the bad spot; on success `error` is left as it was.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  tokens.clear();
  size_t pos = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == ' ' || c == '\t') {
      ++pos;
    } else if (c == ';') {
      break;
    } else if (c == '"') {
      Token t{Token::Kind::Text, {}};
      ++pos;
      if (!ReadText(line, pos, t.text, error)) return false;
      tokens.push_back(std::move(t));
    } else if (IsSymbol(c)) {
      tokens.push_back(Token{Token::Kind::Symbol, std::string(1, c)});
      ++pos;
    } else if (IsWordChar(c)) {
      // A word ends at the first character that can't belong to it, and no blank is needed: abc"d"
      // is a word followed by a text.
      const size_t start = pos;
      while (pos < line.size() && IsWordChar(line[pos])) ++pos;
      tokens.push_back(Token{Token::Kind::Word, std::string(line.substr(start, pos - start))});
    } else {
      // What gets here is a control character, 0x7F or a byte above it, so accented letters are
      // accepted in quotes only.
      error = "unexpected character " + CharText(c) + " (texts go in double quotes)";
      return false;
    }
  }
  return true;
}

// Checks the form but not the range of a field: 70000 is a number here although it doesn't fit a
// WORD, so the caller has to test the limits.
std::optional<int64_t> NumberOf(std::string_view word) {
  bool negative = false;
  std::string_view digits = word;
  if (!digits.empty() && digits[0] == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  int base = 10;
  // The sign is already gone, so "-0x10" gives -16. A bare "0x" stays decimal and fails at the x.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  // Twelve digits, leading zeros included, stay below 2^48 even in hex, so neither the conversion
  // nor the negation can overflow.
  if (digits.empty() || digits.size() > 12) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // from_chars stops at the first character it can't use, so "12ab" would pass as 12 without the
  // test of `end`.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return negative ? -value : value;
}

bool IsNumberWord(std::string_view word) { return NumberOf(word).has_value(); }

// Some names stand for 0, such as BS_PUSHBUTTON, so test the optional and not the value. A leading
// '~' is not stripped here, and nothing checks that a style suits its control.
std::optional<DWORD> StyleValue(std::string_view name) {
  // Built on the first call; the keys are views of string literals, which outlive the map.
  static const std::map<std::string_view, DWORD> table = {
      {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
      {"WS_MINIMIZE", WS_MINIMIZE}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
      {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_MAXIMIZE", WS_MAXIMIZE},
      {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME},
      {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU},
      {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
      {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
      {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW}, {"WS_POPUPWINDOW", WS_POPUPWINDOW},
      {"WS_CHILDWINDOW", WS_CHILDWINDOW},
      // dialogs
      {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40},
      {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100},
      // buttons
      {"BS_PUSHBUTTON", 0x00}, {"BS_DEFPUSHBUTTON", 0x01}, {"BS_CHECKBOX", 0x02}, {"BS_AUTOCHECKBOX", 0x03},
      {"BS_RADIOBUTTON", 0x04}, {"BS_3STATE", 0x05}, {"BS_AUTO3STATE", 0x06}, {"BS_GROUPBOX", 0x07},
      {"BS_USERBUTTON", 0x08}, {"BS_AUTORADIOBUTTON", 0x09}, {"BS_OWNERDRAW", 0x0B}, {"BS_LEFTTEXT", 0x20},
      // edits
      {"ES_LEFT", 0x0000}, {"ES_CENTER", 0x0001}, {"ES_RIGHT", 0x0002}, {"ES_MULTILINE", 0x0004},
      {"ES_UPPERCASE", 0x0008}, {"ES_LOWERCASE", 0x0010}, {"ES_PASSWORD", 0x0020}, {"ES_AUTOVSCROLL", 0x0040},
      {"ES_AUTOHSCROLL", 0x0080}, {"ES_NOHIDESEL", 0x0100}, {"ES_OEMCONVERT", 0x0400}, {"ES_READONLY", 0x0800},
      {"ES_WANTRETURN", 0x1000},
      // statics
      {"SS_LEFT", 0x00}, {"SS_CENTER", 0x01}, {"SS_RIGHT", 0x02}, {"SS_ICON", 0x03}, {"SS_BLACKRECT", 0x04},
      {"SS_GRAYRECT", 0x05}, {"SS_WHITERECT", 0x06}, {"SS_BLACKFRAME", 0x07}, {"SS_GRAYFRAME", 0x08},
      {"SS_WHITEFRAME", 0x09}, {"SS_SIMPLE", 0x0B}, {"SS_LEFTNOWORDWRAP", 0x0C}, {"SS_NOPREFIX", 0x80},
      // list boxes
      {"LBS_NOTIFY", 0x0001}, {"LBS_SORT", 0x0002}, {"LBS_NOREDRAW", 0x0004}, {"LBS_MULTIPLESEL", 0x0008},
      {"LBS_OWNERDRAWFIXED", 0x0010}, {"LBS_OWNERDRAWVARIABLE", 0x0020}, {"LBS_HASSTRINGS", 0x0040},
      {"LBS_USETABSTOPS", 0x0080}, {"LBS_NOINTEGRALHEIGHT", 0x0100}, {"LBS_MULTICOLUMN", 0x0200},
      {"LBS_WANTKEYBOARDINPUT", 0x0400}, {"LBS_EXTENDEDSEL", 0x0800}, {"LBS_DISABLENOSCROLL", 0x1000},
      {"LBS_STANDARD", 0x0001 | 0x0002 | WS_VSCROLL | WS_BORDER},
      // combo boxes
      {"CBS_SIMPLE", 0x0001}, {"CBS_DROPDOWN", 0x0002}, {"CBS_DROPDOWNLIST", 0x0003},
      {"CBS_OWNERDRAWFIXED", 0x0010}, {"CBS_OWNERDRAWVARIABLE", 0x0020}, {"CBS_AUTOHSCROLL", 0x0040},
      {"CBS_OEMCONVERT", 0x0080}, {"CBS_SORT", 0x0100}, {"CBS_HASSTRINGS", 0x0200},
      {"CBS_NOINTEGRALHEIGHT", 0x0400}, {"CBS_DISABLENOSCROLL", 0x0800},
      // scroll bars
      {"SBS_HORZ", 0x00}, {"SBS_VERT", 0x01}, {"SBS_TOPALIGN", 0x02}, {"SBS_LEFTALIGN", 0x02},
      {"SBS_BOTTOMALIGN", 0x04}, {"SBS_RIGHTALIGN", 0x04}, {"SBS_SIZEBOX", 0x08},
  };
  const auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::optional<BYTE> VirtualKeyValue(std::string_view name) {
  static const std::map<std::string_view, BYTE> table = {
      {"VK_CANCEL", VK_CANCEL}, {"VK_BACK", VK_BACK}, {"VK_TAB", VK_TAB}, {"VK_CLEAR", VK_CLEAR},
      {"VK_RETURN", VK_RETURN}, {"VK_SHIFT", VK_SHIFT}, {"VK_CONTROL", VK_CONTROL}, {"VK_MENU", VK_MENU},
      {"VK_PAUSE", VK_PAUSE}, {"VK_CAPITAL", VK_CAPITAL}, {"VK_ESCAPE", VK_ESCAPE}, {"VK_SPACE", VK_SPACE},
      {"VK_PRIOR", VK_PRIOR}, {"VK_NEXT", VK_NEXT}, {"VK_END", VK_END}, {"VK_HOME", VK_HOME},
      {"VK_LEFT", VK_LEFT}, {"VK_UP", VK_UP}, {"VK_RIGHT", VK_RIGHT}, {"VK_DOWN", VK_DOWN},
      {"VK_SELECT", VK_SELECT}, {"VK_PRINT", VK_PRINT}, {"VK_EXECUTE", VK_EXECUTE},
      {"VK_SNAPSHOT", VK_SNAPSHOT}, {"VK_INSERT", VK_INSERT}, {"VK_DELETE", VK_DELETE}, {"VK_HELP", VK_HELP},
      {"VK_NUMPAD0", VK_NUMPAD0}, {"VK_NUMPAD1", VK_NUMPAD1}, {"VK_NUMPAD2", VK_NUMPAD2},
      {"VK_NUMPAD3", VK_NUMPAD3}, {"VK_NUMPAD4", VK_NUMPAD4}, {"VK_NUMPAD5", VK_NUMPAD5},
      {"VK_NUMPAD6", VK_NUMPAD6}, {"VK_NUMPAD7", VK_NUMPAD7}, {"VK_NUMPAD8", VK_NUMPAD8},
      {"VK_NUMPAD9", VK_NUMPAD9}, {"VK_MULTIPLY", VK_MULTIPLY}, {"VK_ADD", VK_ADD},
      {"VK_SEPARATOR", VK_SEPARATOR}, {"VK_SUBTRACT", VK_SUBTRACT}, {"VK_DECIMAL", VK_DECIMAL},
      {"VK_DIVIDE", VK_DIVIDE}, {"VK_NUMLOCK", VK_NUMLOCK}, {"VK_SCROLL", VK_SCROLL},
  };
  const auto it = table.find(name);
  if (it != table.end()) return it->second;
  // VK_F1 .. VK_F24 follow one another from 0x70.
  if (name.size() >= 5 && name.substr(0, 4) == "VK_F") {
    // The size test above guarantees at least one character after "VK_F", so name[4] is in range.
    const auto n = NumberOf(name.substr(4));
    // "VK_F4" gives 0x70 + 4 - 1 = 0x73. The tests of name[4] refuse other spellings of the
    // number, such as VK_F04 and VK_F0x4.
    if (n && *n >= 1 && *n <= 24 && name[4] != '0' && name[4] != '-') return static_cast<BYTE>(VK_F1 + *n - 1);
  }
  return std::nullopt;
}

}  // namespace win::res
