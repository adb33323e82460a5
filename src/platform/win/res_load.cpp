/*
 * Answers lookups for strings, templates and resource file names out of one parsed ResourceSet.
 * The compiled-in text is parsed once, on the first call that needs it; lookups use a test set
 * instead while one is installed. An id is first reduced to a number or a name, then matched
 * directly; a name that matches nothing gets one more try through the name table, which may add
 * the interface language's base. Template and string lookups hand out pointers into the set in
 * use, so those into a test set last only until it is replaced or dropped.
 */
#include "platform/win/res_load.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/win/gdi.h"
#include "platform/win/res_embedded.h"

namespace win {

namespace {

int16_t g_LanguageBase = 0;
std::function<int16_t()> g_LanguageBaseSource{};

struct Loaded {
  ResourceSet set{};
  std::vector<ResourceError> errors{};
};

// The static is built on the first call, once even with several threads. The files share one set,
// so a definition repeated in a second file is reported, and sound definitions are kept though
// others fail.
const Loaded& Embedded() {
  static const Loaded loaded = [] {
    Loaded l;
    for (const detail::EmbeddedResourceFile& f : detail::EmbeddedResourceFiles())
      ParseResources(std::string_view(f.text, f.size), std::string("resources/") + f.name, l.set, l.errors);
    for (const ResourceError& e : l.errors) std::fprintf(stderr, "resource file error: %s\n", e.Text().c_str());
    return l;
  }();
  return loaded;
}

std::optional<ResourceSet>& TestSet() {
  static std::optional<ResourceSet> set;
  return set;
}

const ResourceSet& Current() { return TestSet() ? *TestSet() : Embedded().set; }

// What a ResourceId asks for: a number, a name, or nothing usable.
struct Wanted {
  bool valid = false;
  bool byName = false;
  WORD number = 0;
  const char* name = nullptr;
};

// The order of the tests matters: a small pointer value is a number and must be recognised before
// its text is read. "#123" gives the number 123, while "#70000" has five digits but fails the
// range check and finds nothing. A name is borrowed from the caller, not copied.
Wanted Normalise(const ResourceId& id) {
  if (id.text == nullptr) return Wanted{true, false, id.id, nullptr};
  // A number passed in place of a name pointer, as the interface allows.
  const auto raw = reinterpret_cast<uintptr_t>(id.text);
  if (raw < 0x10000) return Wanted{true, false, static_cast<WORD>(raw), nullptr};
  if (id.text[0] == '\0') return Wanted{};
  if (id.text[0] == '#') {
    const char* digits = id.text + 1;
    const size_t n = std::strlen(digits);
    if (n == 0 || n > 5 || std::strspn(digits, "0123456789") != n) return Wanted{};
    const long value = std::strtol(digits, nullptr, 10);
    if (value > 0xFFFF) return Wanted{};
    return Wanted{true, false, static_cast<WORD>(value), nullptr};
  }
  return Wanted{true, true, 0, id.text};
}

// A number never matches a named resource, nor a name a numbered one.
bool Matches(const ResourceKey& key, const Wanted& w) {
  if (w.byName) return key.ByName() && strcasecmp(key.name.c_str(), w.name) == 0;
  return !key.ByName() && key.number == w.number;
}

template <class T>
const T* FindIn(const std::vector<T>& list, const Wanted& w) {
  for (const T& r : list)
    if (Matches(r.key, w)) return &r;
  return nullptr;
}

// A name no resource carries goes through the name table to a number.
std::optional<Wanted> ThroughNameTable(const ResourceSet& set, ResourceKind kind, const Wanted& w) {
  if (!w.byName) return std::nullopt;
  for (const NameEntry& e : set.names) {
    if (e.kind != kind || strcasecmp(e.name.c_str(), w.name) != 0) continue;
    // With base 1000, an entry for 100 marked with the language gives 1100. There is no second try
    // at 100 when 1100 is missing.
    const WORD number = e.addsLanguageBase ? static_cast<WORD>(WithLanguageBase(e.number)) : e.number;
    return Wanted{true, false, number, nullptr};
  }
  return std::nullopt;
}

template <class T>
const T* Find(const std::vector<T>& list, ResourceKind kind, const ResourceId& id) {
  const Wanted w = Normalise(id);
  if (!w.valid) return nullptr;
  // A resource's own name wins over the name table. The list must belong to the current set, since
  // the table is taken from there.
  if (const T* direct = FindIn(list, w)) return direct;
  const auto numbered = ThroughNameTable(Current(), kind, w);
  return numbered ? FindIn(list, *numbered) : nullptr;
}

std::string FindFile(ResourceKind kind, const ResourceId& id) {
  const ResourceSet& set = Current();
  const auto fileOf = [&](const Wanted& want) -> std::string {
    for (const ResourceFile& f : set.files)
      if (f.kind == kind && Matches(f.key, want)) return f.fileName;
    return {};
  };
  const Wanted w = Normalise(id);
  if (!w.valid) return {};
  // An empty string can stand for "not found" because the parser refuses empty file names.
  if (std::string direct = fileOf(w); !direct.empty()) return direct;
  const auto numbered = ThroughNameTable(set, kind, w);
  return numbered ? fileOf(*numbered) : std::string{};
}

}  // namespace

const MenuTemplate* FindMenuTemplate(HINSTANCE, ResourceId id) {
  return Find(Current().menus, ResourceKind::Menu, id);
}
const DialogTemplate* FindDialogTemplate(HINSTANCE, ResourceId id) {
  return Find(Current().dialogs, ResourceKind::Dialog, id);
}
const AcceleratorTable* FindAcceleratorTable(HINSTANCE, ResourceId id) {
  return Find(Current().accelerators, ResourceKind::Accelerators, id);
}
std::string FindIconFile(HINSTANCE, ResourceId id) { return FindFile(ResourceKind::Icon, id); }
std::string FindCursorFile(HINSTANCE, ResourceId id) { return FindFile(ResourceKind::Cursor, id); }
std::string FindBitmapFile(HINSTANCE, ResourceId id) { return FindFile(ResourceKind::Bitmap, id); }

HBITMAP LoadBitmapResource(HINSTANCE instance, ResourceId id) {
  const std::string file = FindBitmapFile(instance, id);
  return file.empty() ? 0 : LoadBitmap(instance, file.c_str());
}

const std::string* FindString(HINSTANCE, UINT id) {
  const auto& strings = Current().strings;
  const auto it = strings.find(id);
  return it == strings.end() ? nullptr : &it->second;
}

void SetLanguageBaseSource(std::function<int16_t()> source) { g_LanguageBaseSource = std::move(source); }
void SetLanguageBase(int16_t base) {
  // The source has to go: while one is set, LanguageBase asks it and ignores the fixed value.
  g_LanguageBaseSource = nullptr;
  g_LanguageBase = base;
}
int16_t LanguageBase() { return g_LanguageBaseSource ? g_LanguageBaseSource() : g_LanguageBase; }
UINT WithLanguageBase(UINT id) { return static_cast<UINT>(id + LanguageBase()); }

const std::vector<ResourceError>& ProgramResourceErrors() { return Embedded().errors; }

void UseResourcesForTest(ResourceSet set) { TestSet() = std::move(set); }
void UseProgramResources() { TestSet().reset(); }

}  // namespace win

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int max) {
  if (buffer == nullptr || max <= 0) return 0;
  const std::string* text = win::FindString(instance, id);
  if (text == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  // One byte is held back for the NUL: with max 5, "Datei" is cut to "Date" and 4 is returned.
  const size_t n = std::min(text->size(), static_cast<size_t>(max - 1));
  std::memcpy(buffer, text->data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
