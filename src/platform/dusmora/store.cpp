/*
 * Keeps named text values in memory and in one small ini file per store letter. Load replaces the
 * values in memory with those of the file, Set and Remove change memory only, and Save writes
 * everything back. b_Modified links these steps: CanClose asks the user only when it is set.
 * FitsALine guards both Set and Load, so a value that is kept fits on one line of the file.
 */
#include "platform/dusmora/store.h"

#include <vector>

#include "platform/dusmora/outside_text.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/safe_file.h"
#include "platform/win/kernel_profile.h"
#include "platform/win/user.h"

namespace {

constexpr char kSection[] = "Store";
constexpr UINT kAskSave = 30660;
constexpr UINT kSaveFailed = 30661;
constexpr size_t kMaxValue = 4000;

// An "=" would end the key early, a leading "[" or ";" would read as a section or a comment, and
// blanks around a key are lost on reading.
bool FitsALine(const std::string& key, const std::string& value) {
  if (key.empty() || key.size() > 200 || value.size() > kMaxValue) return false;
  if (key.find_first_of("=\r\n") != std::string::npos || key[0] == '[' || key[0] == ';') return false;
  if (key.front() == ' ' || key.back() == ' ' || key.find('\0') != std::string::npos) return false;
  return value.find_first_of("\r\n") == std::string::npos && value.find('\0') == std::string::npos;
}

}  // namespace

ct_Store::ct_Store(char letter) : c_Letter(letter) {}

std::string ct_Store::FileName() const {
  // Turns 'A' into "storea.ini"; the letter must be a capital.
  return std::string(GetPaths().GetProgramPath()) + "store" + static_cast<char>(c_Letter - 'A' + 'a') + ".ini";
}

void ct_Store::Load() {
  co_Values.clear();
  b_Modified = false;
  const std::string file = FileName();
  std::vector<char> keys(65536);
  // A null key asks for all key names, each ended by a zero. For "a" and "bc" the loop reads at 0
  // and 2 and stops at 5.
  const int used = GetPrivateProfileString(kSection, nullptr, "", keys.data(), static_cast<int>(keys.size()), file.c_str());
  // Has room for one character more than allowed, so an overlong value arrives with 4001
  // characters and is refused instead of being cut to a valid 4000.
  std::vector<char> value(kMaxValue + 2);
  for (int i = 0; i < used;) {
    const std::string key = keys.data() + i;
    i += static_cast<int>(key.size()) + 1;
    if (key.empty()) break;
    GetPrivateProfileString(kSection, key.c_str(), "", value.data(), static_cast<int>(value.size()), file.c_str());
    const std::string v = value.data();
    if (FitsALine(key, v)) co_Values[key] = v;
  }
}

bool ct_Store::Save() {
  std::string body = "[Store]\r\n";
  for (const auto& [key, value] : co_Values) body += key + "=" + value + "\r\n";
  // After a failed write the store stays modified, so CanClose will ask again.
  if (!dusmora::WriteFileSafely(FileName(), body)) return false;
  b_Modified = false;
  return true;
}

int16_t ct_Store::CanClose(HWND window, const char* caption) {
  if (!b_Modified) return 1;
  const std::string name(1, c_Letter);
  const std::string ask = dusmora::FormatText(dusmora::UiText(kAskSave), {name});
  switch (MessageBox(window, ask.c_str(), caption ? caption : "", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      if (Save()) return 1;
      MessageBox(window, dusmora::FormatText(dusmora::UiText(kSaveFailed), {FileName()}).c_str(), caption ? caption : "",
                 MB_OK | MB_ICONEXCLAMATION);
      return 0;
    case IDNO:
      // Reading the file again drops the unsaved changes.
      Load();
      return 1;
    default: return 0;
  }
}

std::string ct_Store::Get(const std::string& key, const std::string& fallback) const {
  auto it = co_Values.find(key);
  return it == co_Values.end() ? fallback : it->second;
}

bool ct_Store::Set(const std::string& key, const std::string& value) {
  if (!FitsALine(key, value)) return false;
  auto it = co_Values.find(key);
  // Setting an equal value succeeds without marking the store as modified.
  if (it != co_Values.end() && it->second == value) return true;
  co_Values[key] = value;
  b_Modified = true;
  return true;
}

bool ct_Store::Remove(const std::string& key) {
  if (co_Values.erase(key) == 0) return false;
  b_Modified = true;
  return true;
}

// The store starts empty on first use; its file is read only when Load is called.
ct_Store& GetStoreA() {
  static ct_Store store('A');
  return store;
}
ct_Store& GetStoreB() {
  static ct_Store store('B');
  return store;
}
ct_Store& GetStoreC() {
  static ct_Store store('C');
  return store;
}
ct_Store& GetStoreD() {
  static ct_Store store('D');
  return store;
}
