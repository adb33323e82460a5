/*
 * Keeps autotext entries in a vector and finds them by whole name or by prefix, ignoring case.
 * Indices handed out are 1-based, which leaves 0 for no match and -1 for an ambiguous prefix. Set
 * and Remove raise the modified flag, Write clears it, and Read leaves it as it was.
 */
#include "app/autotext.h"

#include <cctype>

#include "app/macrofile.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

void ct_AutoTextList::Set(std::string_view name, std::string_view text) {
  int at = FindName(name);
  if (at == 0) {
    a_Entries.push_back({});
    at = Count();
  }
  // The name is stored again even for an existing entry, so its upper and lower case follow the
  // latest call.
  a_Entries[static_cast<std::size_t>(at - 1)].name = std::string(name);
  a_Entries[static_cast<std::size_t>(at - 1)].text = std::string(text);
  b_Modified = true;
}

// A whole name gets no preference: with "ab" and "abc" in the list, "ab" gives -1. An empty text
// matches every entry.
int ct_AutoTextList::FindPrefix(std::string_view text) const {
  int found = 0;
  for (int i = 1; i <= Count(); ++i) {
    std::string_view name = a_Entries[static_cast<std::size_t>(i - 1)].name;
    if (name.size() < text.size() || !SameNoCase(name.substr(0, text.size()), text)) continue;
    if (found != 0) return -1;
    found = i;
  }
  return found;
}

int ct_AutoTextList::Lookup(std::string_view prefix, std::string& text) const {
  int at = FindPrefix(prefix);
  // On 0 or -1 the caller's text stays unchanged.
  if (at <= 0) return at;
  text = a_Entries[static_cast<std::size_t>(at - 1)].text;
  return 1;
}

int ct_AutoTextList::FindName(std::string_view name) const {
  for (int i = 1; i <= Count(); ++i)
    if (SameNoCase(a_Entries[static_cast<std::size_t>(i - 1)].name, name)) return i;
  return 0;
}

void ct_AutoTextList::Remove(int index) {
  KB_REQUIRE(index >= 1 && index <= Count(), kb::mod::ArrayH, 94);
  a_Entries.erase(a_Entries.begin() + (index - 1));
  b_Modified = true;
}

const ct_AutoTextEntry& ct_AutoTextList::Get(int index) const {
  KB_REQUIRE(index >= 1 && index <= Count(), kb::mod::ArrayH, 94);
  return a_Entries[static_cast<std::size_t>(index - 1)];
}

void ct_AutoTextList::Write(std::string& out) {
  for (const ct_AutoTextEntry& e : a_Entries) {
    out += e.name;
    out += '=';
    out += app::EscapeText(e.text);
    out += "\r\n";
  }
  b_Modified = false;
}

void ct_AutoTextList::Read(std::string_view lines) {
  a_Entries.clear();
  std::size_t pos = 0;
  while (pos < lines.size()) {
    std::size_t end = lines.find('\n', pos);
    if (end == std::string_view::npos) end = lines.size();
    std::string line;
    for (char ch : lines.substr(pos, end - pos))
      if (ch != '\r') line += ch;
    // Steps over the line feed; for a last line without one, pos passes the end and the loop
    // stops.
    pos = end + 1;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Splits at the first "=", so the text may hold more of them: "a=b=c" gives name "a" and text
    // "b=c". Entries are appended without looking for duplicates, and FindName then returns the
    // earliest.
    a_Entries.push_back({app::UnescapeText(std::string_view(line).substr(eq + 1)), line.substr(0, eq)});
  }
}
