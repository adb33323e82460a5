// The four shared stores of the outside library (GetStoreA to GetStoreD):
// named values that outlive the run, each kept in "store<letter>.ini" in
// the program directory. The program loads them at start and asks each
// whether it may close before it ends; a changed store then offers to save.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/win/types.h"

class ct_Store {
 public:
  explicit ct_Store(char letter);

  // Reads the store's file; a missing file is an empty store. Values with a
  // key or value a file line could not hold are left out.
  void Load();
  // Writes the store through a temporary renamed over its file; false when
  // that fails (the earlier file stays).
  bool Save();
  // When changed: asks (Yes/No/Cancel, `caption`, owned by `window`)
  // whether to save. Yes saves (a failure is shown and refuses), No drops the
  // changes, Cancel refuses. 1 when the program may close.
  int16_t CanClose(HWND window, const char* caption);

  // The value of key, or `fallback`.
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  // False (and nothing changes) for a key or value a line cannot hold:
  // line breaks anywhere, '=' in the key, a key starting with '[' or ';',
  // an empty key.
  bool Set(const std::string& key, const std::string& value);
  bool Remove(const std::string& key);

  char GetLetter() const { return c_Letter; }
  bool IsModified() const { return b_Modified; }
  std::string FileName() const;
  const std::map<std::string, std::string>& Values() const { return co_Values; }

 private:
  char c_Letter = 'A';
  bool b_Modified = false;
  std::map<std::string, std::string> co_Values{};
};

ct_Store& GetStoreA();
ct_Store& GetStoreB();
ct_Store& GetStoreC();
ct_Store& GetStoreD();
