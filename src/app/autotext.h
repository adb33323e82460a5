// Autotext: named texts a translator inserts by name, or by typing the
// beginning of the name and expanding it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ct_AutoTextEntry {
  std::string text{};
  std::string name{};
};

class ct_AutoTextList {
 public:
  // The entry named so (any case) takes name and text; else a new one.
  void Set(std::string_view name, std::string_view text);
  // 0 none, -1 several, else the 1-based index of the only entry whose
  // name begins with the text (any case).
  int FindPrefix(std::string_view text) const;
  // 0 none, -1 several, else 1 and the text of the only match.
  int Lookup(std::string_view prefix, std::string& text) const;
  // The 1-based index of the entry of that whole name (any case), 0 none.
  int FindName(std::string_view name) const;
  void Remove(int index);

  // "name=text" lines (texts escaped, see macrofile.h); clears modified.
  void Write(std::string& out);
  // Empties the list and takes every line of text that holds "=".
  void Read(std::string_view lines);

  int Count() const { return static_cast<int>(a_Entries.size()); }
  const ct_AutoTextEntry& Get(int index) const;
  void Clear() { a_Entries.clear(); }
  bool IsModified() const { return b_Modified; }
  void SetModified(bool modified) { b_Modified = modified; }

 private:
  std::vector<ct_AutoTextEntry> a_Entries{};
  bool b_Modified = false;
};
