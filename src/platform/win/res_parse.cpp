// The format is described in res_parse.h and resources/README.md.
#include "platform/win/res_parse.h"

#include <strings.h>

#include <optional>

#include "platform/win/res_tokens.h"

namespace win {

using res::Token;

std::string ResourceError::Text() const { return file + ":" + std::to_string(line) + ": " + message; }

namespace {

constexpr DWORD kSetFont = 0x40;  // DS_SETFONT

bool IsSymbol(const Token& t, char c) { return t.kind == Token::Kind::Symbol && t.text[0] == c; }
bool IsWord(const Token& t, const char* word) {
  return t.kind == Token::Kind::Word && strcasecmp(t.text.c_str(), word) == 0;
}

std::string Shown(const Token& t) {
  if (t.kind == Token::Kind::Text) return "\"" + t.text + "\"";
  return "'" + t.text + "'";
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::optional<ResourceKind> KindOf(const Token& t) {
  static constexpr ResourceKind kinds[] = {ResourceKind::Menu, ResourceKind::Dialog, ResourceKind::Accelerators,
                                           ResourceKind::Icon, ResourceKind::Cursor, ResourceKind::Bitmap};
  for (ResourceKind k : kinds)
    if (IsWord(t, ResourceKindName(k))) return k;
  return std::nullopt;
}

// Reads one file line by line, carrying the open section from each line to the next. A header
// closes the section before it; menus, dialogs and accelerator tables are built in members and
// reach the set when their section ends, while strings, names and files go in at once. An error is
// recorded and costs the line or the section it spoils, then parsing goes on, so one run can
// report many mistakes. One parser serves one Run, since the line and error counts are never
// reset.
class Parser {
 public:
  Parser(const std::string& file, ResourceSet& set, std::vector<ResourceError>& errors)
      : file_(file), set_(set), errors_(errors) {}

  bool Run(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Token> tokens;
    while (!text.empty() || line_ == 0) {
      ++line_;
      const size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::string error;
      if (!res::Tokenize(line, tokens, error)) {
        Error(error);
      } else if (!tokens.empty()) {
        Line(tokens);
      }
    }
    // No header follows the last section, so it is closed here; without this a final menu, dialog
    // or accelerator table would be lost.
    EndSection();
    return count_ == 0;
  }

 private:
  enum class Section { None, Skip, Strings, Names, Files, Menu, Dialog, Accelerators };

  // One level of the menu being read. For a popup, items points into an element of the level
  // above, whose vector must not grow while this level is open; that holds because new lines go to
  // the innermost level alone. The text and line serve the error for a popup left open.
  struct OpenPopup {
    std::vector<MenuItemTemplate>* items = nullptr;
    std::string text{};
    int line = 0;
  };

  void Error(const std::string& message) { ErrorAt(line_, message); }
  void ErrorAt(int line, const std::string& message) {
    errors_.push_back(ResourceError{file_, line, message});
    ++count_;
  }

  // Records a definition; false (with an error) when it exists already.
  bool Claim(const std::string& what, const std::string& shown) {
    const std::string where = file_ + ":" + std::to_string(line_);
    // emplace leaves an existing entry alone, so the message can name the first place. The map
    // lies in the set and so also covers files parsed into it before. Lowering the key makes the
    // names Main and MAIN one definition, as lookups ignore case too.
    auto [it, fresh] = set_.definedAt.emplace(Lower(what), where);
    if (!fresh) Error(shown + " is defined twice (first at " + it->second + ")");
    return fresh;
  }

  void Line(const std::vector<Token>& t) {
    // A '[' opens a header in whichever section is current, even inside an unclosed popup. Reading
    // t[0] relies on Run, which passes on no line without tokens.
    if (IsSymbol(t[0], '[')) return Header(t);
    switch (section_) {
      case Section::None: return Error("a line before the first section header such as [strings]");
      case Section::Skip: return;
      case Section::Strings: return StringLine(t);
      case Section::Names: return NameLine(t);
      case Section::Files: return FileLine(t);
      case Section::Menu: return MenuLine(t);
      case Section::Dialog: return DialogLine(t);
      case Section::Accelerators: return AcceleratorLine(t);
    }
  }

  // ---- numbers, ids and styles ----
  std::optional<int64_t> Number(const Token& t, const std::string& what, int64_t min, int64_t max) {
    const auto n = t.kind == Token::Kind::Word ? res::NumberOf(t.text) : std::nullopt;
    if (!n || *n < min || *n > max) {
      Error(what + " must be a number from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
            Shown(t));
      return std::nullopt;
    }
    return n;
  }

  std::optional<ResourceKey> Id(const Token& t, const std::string& what) {
    if (t.kind == Token::Kind::Symbol) {
      Error(what + " is missing");
      return std::nullopt;
    }
    // Digits alone are always a number, so a too large one is an error rather than a name.
    const bool digits = t.text.find_first_not_of("0123456789") == std::string::npos;
    // The kind is tested as well, so a bare 70000 is a range error while "70000" in quotes is a
    // name.
    if (t.kind == Token::Kind::Word && (digits || res::IsNumberWord(t.text))) {
      const auto n = Number(t, what, 0, 0xFFFF);
      if (!n) return std::nullopt;
      return ResourceKey{static_cast<WORD>(*n), {}};
    }
    if (t.text.empty()) {
      Error(what + " may not be an empty name");
      return std::nullopt;
    }
    // A lookup reads a leading '#' as the mark of a number, so a resource named this way could
    // never be found.
    if (t.text[0] == '#') {
      Error("the name " + Shown(t) + " starts with '#', which stands for a number: write the number itself");
      return std::nullopt;
    }
    return ResourceKey{0, t.text};
  }

  // Names or numbers joined by '|', each name possibly preceded by '~' to clear it.
  std::optional<DWORD> Style(const std::vector<Token>& t, size_t from, DWORD value) {
    if (from >= t.size()) {
      Error("the style is missing");
      return std::nullopt;
    }
    // Bits to clear are gathered apart and taken off at the end, so the order of terms does not
    // matter: starting from WS_CHILD | WS_VISIBLE, the term ~WS_VISIBLE leaves WS_CHILD.
    DWORD clear = 0;
    // Terms stand at every second token with '|' between them. In "A | B", the token after A must
    // be '|' and must not be the last one; after B nothing follows and the loop ends.
    for (size_t i = from; i < t.size(); i += 2) {
      const Token& term = t[i];
      if (term.kind != Token::Kind::Word) {
        Error("a style name or number was expected, not " + Shown(term));
        return std::nullopt;
      }
      const bool clears = term.text[0] == '~';
      const std::string name = clears ? term.text.substr(1) : term.text;
      std::optional<DWORD> bits;
      // The range is checked in 64 bits before the cast, so a number too large for a DWORD is not
      // silently cut down but goes on to the name lookup.
      if (const auto n = res::NumberOf(name); n && *n >= 0 && *n <= 0xFFFFFFFFLL) bits = static_cast<DWORD>(*n);
      else bits = res::StyleValue(name);
      if (!bits) {
        Error("unknown style " + Shown(term));
        return std::nullopt;
      }
      (clears ? clear : value) |= *bits;
      if (i + 1 < t.size() && !IsSymbol(t[i + 1], '|')) {
        Error("styles are joined by '|', found " + Shown(t[i + 1]));
        return std::nullopt;
      }
      if (i + 1 == t.size() - 1) {
        Error("the style ends with '|'");
        return std::nullopt;
      }
    }
    return value & ~clear;
  }

  bool Text(const Token& t, const std::string& what) {
    if (t.kind == Token::Kind::Text) return true;
    Error(what + " must be a text in double quotes, not " + Shown(t));
    return false;
  }

  bool Count(const std::vector<Token>& t, size_t min, size_t max, const char* shape) {
    if (t.size() >= min && t.size() <= max) return true;
    Error(std::string(t.size() < min ? "too few" : "too many") + " items: expected " + shape);
    return false;
  }

  // ---- sections ----
  void Header(const std::vector<Token>& t) {
    // Closing comes first, since it still needs headerLine_ and keep_ of the old section. Skip
    // then stays in force on each error return below, so the lines under a bad header are passed
    // over without an error for every one.
    EndSection();
    section_ = Section::Skip;
    headerLine_ = line_;
    if (!IsSymbol(t.back(), ']')) return Error("a section header ends with ']'");
    if (t.size() < 3) return Error("a section header names its kind, e.g. [strings]");
    const Token& kind = t[1];
    const bool wantsId = IsWord(kind, "menu") || IsWord(kind, "dialog") || IsWord(kind, "accelerators");
    const bool plain = IsWord(kind, "strings") || IsWord(kind, "names") || IsWord(kind, "files");
    if (!wantsId && !plain)
      return Error("unknown section " + Shown(kind) + " (known: strings names files menu dialog accelerators)");
    if (plain) {
      if (t.size() != 3) return Error("the section [" + kind.text + "] takes no id");
      section_ = IsWord(kind, "strings") ? Section::Strings : IsWord(kind, "names") ? Section::Names : Section::Files;
      return;
    }
    if (t.size() != 4) return Error("the section [" + kind.text + "] needs one id: a number or a name");
    const auto key = Id(t[2], "the " + Lower(kind.text) + " id");
    if (!key) return;
    const std::string what = Lower(kind.text) + " " + KeyText(*key);
    // A second definition is still parsed to its end so that its own errors show; keep_ just stops
    // it from being stored.
    keep_ = Claim(what, what);
    if (IsWord(kind, "menu")) {
      section_ = Section::Menu;
      menu_ = MenuTemplate{*key, {}};
      // The bottom entry stands for the menu itself, so lines at the top level and inside popups
      // are added the same way. It points into menu_, so it is renewed with each menu header.
      open_.assign(1, OpenPopup{&menu_.items, {}, line_});
    } else if (IsWord(kind, "dialog")) {
      section_ = Section::Dialog;
      dialog_ = DialogTemplate{};
      dialog_.key = *key;
      haveRect_ = false;
      rectLine_ = false;
    } else {
      section_ = Section::Accelerators;
      table_ = AcceleratorTable{*key, {}};
    }
  }

  void EndSection() {
    switch (section_) {
      case Section::Menu:
        // The bottom entry is the menu and is not reported. Errors come from the innermost popup
        // outwards, each at the line that opened it, and a menu with a popup still open is not
        // stored.
        for (size_t i = open_.size(); i-- > 1;)
          ErrorAt(open_[i].line, "popup \"" + open_[i].text + "\" is not closed with '}'");
        if (keep_ && open_.size() == 1) set_.menus.push_back(std::move(menu_));
        break;
      case Section::Dialog:
        // A rect line with mistakes has had its own error, so this one is for a dialog without any
        // rect line. Storing needs a sound rect, hence the test of haveRect_ below.
        if (!rectLine_) ErrorAt(headerLine_, "dialog " + KeyText(dialog_.key) + " has no rect line");
        // Done at the end because a style line replaces the whole style and may come after the
        // font line. Zero means no font, as the smallest size accepted is 1.
        if (dialog_.fontPoints != 0) dialog_.style |= kSetFont;  // the style tells that a font is given
        if (keep_ && haveRect_) set_.dialogs.push_back(std::move(dialog_));
        break;
      case Section::Accelerators:
        if (keep_) set_.accelerators.push_back(std::move(table_));
        break;
      default: break;
    }
    section_ = Section::None;
  }

  void StringLine(const std::vector<Token>& t) {
    if (!Count(t, 2, 2, "<number> <text>")) return;
    const auto id = Number(t[0], "a string number", 0, 0xFFFF);
    if (!id || !Text(t[1], "the string")) return;
    // The claim comes after the checks, so a faulty line does not reserve its number; a repeated
    // number keeps the first text.
    if (Claim("string " + std::to_string(*id), "string " + std::to_string(*id)))
      set_.strings[static_cast<WORD>(*id)] = t[1].text;
  }

  void NameLine(const std::vector<Token>& t) {
    const char* shape = "<name> <kind> <number> [+ language]";
    if (!Count(t, 3, 5, shape)) return;
    const auto name = Id(t[0], "the name");
    if (!name) return;
    if (!name->ByName()) return Error("the name table maps names; " + Shown(t[0]) + " is a number");
    const auto kind = KindOf(t[1]);
    if (!kind) return Error("unknown kind " + Shown(t[1]) + " (known: menu dialog accelerators icon cursor bitmap)");
    const auto number = Number(t[2], "the number", 0, 0xFFFF);
    if (!number) return;
    bool language = false;
    if (t.size() > 3) {
      // Four items pass the count but never fit the shape; with five, the last two must be '+' and
      // the word language.
      if (t.size() != 5 || !IsSymbol(t[3], '+') || !IsWord(t[4], "language"))
        return Error(std::string("expected ") + shape);
      language = true;
    }
    const std::string what = std::string("name \"") + name->name + "\" for a " + ResourceKindName(*kind);
    if (Claim(what, what)) set_.names.push_back(NameEntry{name->name, *kind, static_cast<WORD>(*number), language});
  }

  void FileLine(const std::vector<Token>& t) {
    if (!Count(t, 3, 3, "<kind> <id> <file name>")) return;
    const auto kind = KindOf(t[0]);
    if (!kind || *kind == ResourceKind::Menu || *kind == ResourceKind::Dialog ||
        *kind == ResourceKind::Accelerators)
      return Error("unknown kind " + Shown(t[0]) + " (known: icon cursor bitmap)");
    const auto key = Id(t[1], std::string("the ") + ResourceKindName(*kind) + " id");
    if (!key || !Text(t[2], "the file name")) return;
    const std::string& file = t[2].text;
    if (file.empty() || file[0] == '/')
      return Error("the file name " + Shown(t[2]) + " must be relative to the program directory");
    // The added slashes let one search find ".." as a whole part anywhere: "a/.." becomes "/a/../"
    // and is refused, while "..a/b" becomes "/..a/b/" and passes.
    const std::string padded = "/" + file + "/";
    if (padded.find("/../") != std::string::npos)
      return Error("the file name " + Shown(t[2]) + " may not leave the program directory");
    const std::string what = std::string(ResourceKindName(*kind)) + " " + KeyText(*key);
    if (Claim(what, what)) set_.files.push_back(ResourceFile{*kind, *key, file});
  }

  // Flags of a menu line from position `from` on; false after an error.
  bool MenuFlags(const std::vector<Token>& t, size_t from, size_t end, MenuItemTemplate& item) {
    // Flags before an unknown one are already set in the item when this fails, so callers must
    // drop the item, as both do.
    for (size_t i = from; i < end; ++i) {
      bool* flag = IsWord(t[i], "grayed")     ? &item.grayed
                   : IsWord(t[i], "disabled") ? &item.disabled
                   : IsWord(t[i], "checked")  ? &item.checked
                   : IsWord(t[i], "break")    ? &item.menuBreak
                   : IsWord(t[i], "barbreak") ? &item.menuBarBreak
                                              : nullptr;
      if (flag == nullptr) {
        Error("unknown menu flag " + Shown(t[i]) + " (known: grayed disabled checked break barbreak)");
        return false;
      }
      *flag = true;
    }
    return true;
  }

  void MenuLine(const std::vector<Token>& t) {
    std::vector<MenuItemTemplate>& items = *open_.back().items;
    if (IsSymbol(t[0], '}')) {
      if (t.size() != 1) return Error("'}' stands alone on its line");
      // The last entry is the menu itself and must stay, since every menu line reads open_.back().
      if (open_.size() == 1) return Error("'}' closes no popup");
      open_.pop_back();
      return;
    }
    if (IsWord(t[0], "separator")) {
      if (t.size() != 1) return Error("a separator takes nothing more");
      MenuItemTemplate item;
      item.separator = true;
      items.push_back(item);
      return;
    }
    if (IsWord(t[0], "item")) {
      if (!Count(t, 3, 8, "item <command> <text> [flags]")) return;
      MenuItemTemplate item;
      const auto id = Number(t[1], "the command id", 0, 0xFFFF);
      if (!id || !Text(t[2], "the item text") || !MenuFlags(t, 3, t.size(), item)) return;
      item.id = static_cast<WORD>(*id);
      item.text = t[2].text;
      items.push_back(std::move(item));
      return;
    }
    if (IsWord(t[0], "popup")) {
      if (t.size() < 3 || !IsSymbol(t.back(), '{')) return Error("a popup line ends with '{'");
      MenuItemTemplate item;
      if (!Text(t[1], "the popup text") || !MenuFlags(t, 2, t.size() - 1, item)) return;
      item.popup = true;
      item.text = t[1].text;
      items.push_back(std::move(item));
      // The pointer is taken after the push, from the element inside the vector; the local item
      // has been moved from and ends with this call.
      open_.push_back(OpenPopup{&items.back().items, t[1].text, line_});
      return;
    }
    Error("a menu line is item, separator, popup or '}', not " + Shown(t[0]));
  }

  void DialogLine(const std::vector<Token>& t) {
    if (IsWord(t[0], "rect")) {
      rectLine_ = true;
      if (!Count(t, 5, 5, "rect <x> <y> <width> <height>")) return;
      // Both x and y are read so that both can be reported; the width and height are read only if
      // the values before them were sound. A value in cy thus proves that all four are there.
      const auto x = Number(t[1], "x", -32768, 32767), y = Number(t[2], "y", -32768, 32767);
      const auto cx = x && y ? Number(t[3], "the width", 0, 32767) : std::nullopt;
      const auto cy = cx ? Number(t[4], "the height", 0, 32767) : std::nullopt;
      if (!cy) return;
      if (haveRect_) return Error("the dialog has a rect already");
      dialog_.x = static_cast<int16_t>(*x);
      dialog_.y = static_cast<int16_t>(*y);
      dialog_.cx = static_cast<int16_t>(*cx);
      dialog_.cy = static_cast<int16_t>(*cy);
      haveRect_ = true;
    } else if (IsWord(t[0], "style")) {
      if (const auto style = Style(t, 1, 0)) dialog_.style = *style;
    } else if (IsWord(t[0], "caption")) {
      if (Count(t, 2, 2, "caption <text>") && Text(t[1], "the caption")) dialog_.caption = t[1].text;
    } else if (IsWord(t[0], "class")) {
      if (Count(t, 2, 2, "class <text>") && Text(t[1], "the class name")) dialog_.className = t[1].text;
    } else if (IsWord(t[0], "font")) {
      if (!Count(t, 3, 3, "font <points> <text>")) return;
      const auto points = Number(t[1], "the font size", 1, 0xFFFF);
      if (!points || !Text(t[2], "the font name")) return;
      dialog_.fontPoints = static_cast<WORD>(*points);
      dialog_.fontFace = t[2].text;
    } else if (IsWord(t[0], "control")) {
      ControlLine(t);
    } else {
      Error("a dialog line is rect, style, caption, font, class or control, not " + Shown(t[0]));
    }
  }

  void ControlLine(const std::vector<Token>& t) {
    if (t.size() < 8) return Error("too few items: expected control <id> <class> <text> <x> <y> <width> <height> [style]");
    DialogControlTemplate c;
    const auto id = Number(t[1], "the control id", -1, 0xFFFF);
    if (!id) return;
    // An id of -1 is allowed and wraps to 0xFFFF, so it and 65535 give the same id.
    c.id = static_cast<WORD>(*id);
    static constexpr const char* kClasses[] = {"Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar"};
    // A quoted class name is taken as written. A bare word must be one of the known classes, in
    // whatever case, and the list's spelling is stored: EDIT becomes "Edit". An empty quoted name
    // matches no class and ends in the error below.
    if (t[2].kind == Token::Kind::Text && !t[2].text.empty()) {
      c.className = t[2].text;
    } else {
      for (const char* name : kClasses)
        if (IsWord(t[2], name)) c.className = name;
      if (c.className.empty())
        return Error("unknown control class " + Shown(t[2]) +
                     " (known: button edit static listbox combobox scrollbar, or a class name in quotes)");
    }
    if (!Text(t[3], "the control text")) return;
    c.text = t[3].text;
    const auto x = Number(t[4], "x", -32768, 32767), y = Number(t[5], "y", -32768, 32767);
    const auto cx = x && y ? Number(t[6], "the width", 0, 32767) : std::nullopt;
    const auto cy = cx ? Number(t[7], "the height", 0, 32767) : std::nullopt;
    if (!cy) return;
    c.x = static_cast<int16_t>(*x);
    c.y = static_cast<int16_t>(*y);
    c.cx = static_cast<int16_t>(*cx);
    c.cy = static_cast<int16_t>(*cy);
    c.style = WS_CHILD | WS_VISIBLE;
    if (t.size() > 8) {
      const auto style = Style(t, 8, c.style);
      if (!style) return;
      c.style = *style;
    }
    dialog_.controls.push_back(std::move(c));
  }

  void AcceleratorLine(const std::vector<Token>& t) {
    if (t.size() < 2) return Error("expected <key> <command>");
    AcceleratorEntry e;
    const auto command = Number(t.back(), "the command id", 0, 0xFFFF);
    if (!command) return;
    e.command = static_cast<WORD>(*command);
    // Positions count from the end because the number of modifiers varies: "Ctrl + Shift + A 100"
    // has six tokens, so keyAt is 4 and the modifiers stand at 0 and 2.
    const size_t keyAt = t.size() - 2;
    for (size_t i = 0; i < keyAt; i += 2) {
      bool* flag = IsWord(t[i], "Shift") ? &e.shift : IsWord(t[i], "Ctrl") ? &e.control
                   : IsWord(t[i], "Alt") ? &e.alt : nullptr;
      if (flag == nullptr) return Error("unknown modifier " + Shown(t[i]) + " (known: Shift Ctrl Alt)");
      if (*flag) return Error("the modifier " + t[i].text + " is given twice");
      if (!IsSymbol(t[i + 1], '+')) return Error("modifiers are joined to the key by '+', found " + Shown(t[i + 1]));
      *flag = true;
    }
    // An odd keyAt gets here when a '+' stands where the key belongs: "Ctrl + 100" has three
    // tokens, so keyAt is 1 and the loop has taken that '+' as the joiner.
    if (keyAt % 2 != 0) return Error("a '+' must be followed by a key");
    const Token& key = t[keyAt];
    if (key.kind == Token::Kind::Text) {
      if (key.text.size() != 1) return Error("a typed character is one character, not " + Shown(key));
      if (e.shift || e.control)
        return Error("Shift and Ctrl go with virtual keys only; write the character itself, e.g. \"A\"");
      e.virtualKey = false;
      // Going through uint8_t keeps a byte above 127 from being sign-extended into a much larger
      // key value where char is signed.
      e.key = static_cast<uint8_t>(key.text[0]);
    } else if (key.kind == Token::Kind::Word && key.text.size() == 1 &&
               ((key.text[0] >= 'A' && key.text[0] <= 'Z') || (key.text[0] >= 'a' && key.text[0] <= 'z') ||
                (key.text[0] >= '0' && key.text[0] <= '9'))) {
      // Virtual key codes of letters are those of the capitals, so a and A both give 65; digits
      // keep their character code.
      e.key = static_cast<WORD>(key.text[0] >= 'a' ? key.text[0] - 'a' + 'A' : key.text[0]);
    } else if (const auto vk = key.kind == Token::Kind::Word ? res::VirtualKeyValue(key.text) : std::nullopt) {
      e.key = *vk;
    } else {
      return Error("unknown key " + Shown(key) + " (a VK_ name, a letter, a digit or a character in quotes)");
    }
    table_.entries.push_back(e);
  }

  // Held by reference, as are the set and the error list, so the caller's objects must outlive the
  // parser.
  const std::string& file_;
  ResourceSet& set_;
  std::vector<ResourceError>& errors_;
  int line_ = 0;
  int count_ = 0;
  Section section_ = Section::None;
  int headerLine_ = 0;
  bool keep_ = false;  // false when the section's resource is defined twice
  MenuTemplate menu_{};
  std::vector<OpenPopup> open_{};
  DialogTemplate dialog_{};
  bool haveRect_ = false;
  bool rectLine_ = false;  // a rect line was written, sound or not
  AcceleratorTable table_{};
};

}  // namespace

// Definitions are added to what the set holds already, and sound ones stay even when the answer is
// false. The answer covers this text alone, whatever errors the list held before.
bool ParseResources(std::string_view text, const std::string& fileName, ResourceSet& set,
                    std::vector<ResourceError>& errors) {
  Parser parser(fileName, set, errors);
  return parser.Run(text);
}

}  // namespace win
