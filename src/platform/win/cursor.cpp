// Cursors and icons: the stock ones and the program's own, by name.
#include <strings.h>

#include <string>
#include <vector>

#include "platform/win/state.h"

using namespace win::detail;

namespace {

// Holds either a name or a number; an empty `name` marks an entry known by its `id`.
struct NamedResource {
  std::string name{};
  WORD id = 0;
};

// Handles are positions in the list plus a base; names compare without case.
constexpr WORD kCursorBase = 0x6000;
// The bases are 4096 apart, so cursor and icon handles stay distinct up to that many cursors.
constexpr WORD kIconBase = 0x7000;

// Entries are added but not removed or reordered, here and in Icons; a handle encodes a position
// and would otherwise change its meaning.
std::vector<NamedResource>& Cursors() {
  static std::vector<NamedResource> list;
  return list;
}
std::vector<NamedResource>& Icons() {
  static std::vector<NamedResource> list;
  return list;
}

// Finds or adds the entry and returns its handle; loading the same resource again gives the same
// one. The first cursor is 0x6001, which leaves 0 for failure.
WORD Lookup(std::vector<NamedResource>& list, WORD base, HINSTANCE instance, const ResourceId& name) {
  NamedResource key;
  if (name.text != nullptr) key.name = name.text;
  else key.id = name.id;
  // Without an instance, a number must lie in the stock range 32512 to 32700; a text name is let
  // through.
  if (instance == 0 && name.text == nullptr && (name.id < 32512 || name.id > 32700)) return 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const NamedResource& r = list[i];
    // `instance` is not compared, so equal names from two instances share one handle.
    bool same = name.text != nullptr ? (!r.name.empty() && strcasecmp(r.name.c_str(), name.text) == 0)
                                     : (r.name.empty() && r.id == key.id);
    if (same) return static_cast<WORD>(base + i + 1);
  }
  list.push_back(key);
  return static_cast<WORD>(base + list.size());
}

std::string NameOf(const std::vector<NamedResource>& list, WORD base, WORD handle) {
  // The highest handle is base + size, since positions are stored plus one. Anything outside gives
  // an empty string, 0 included.
  if (handle <= base || handle > base + list.size()) return {};
  const NamedResource& r = list[handle - base - 1];
  if (!r.name.empty()) return r.name;
  switch (r.id) {
    case IDC_ARROW: return "IDC_ARROW";
    case IDC_IBEAM: return "IDC_IBEAM";
    case IDC_WAIT: return "IDC_WAIT";
    case IDC_CROSS: return "IDC_CROSS";
    case IDC_UPARROW: return "IDC_UPARROW";
    case IDC_SIZE: return "IDC_SIZE";
    case IDC_ICON: return "IDC_ICON";
    case IDC_SIZENWSE: return "IDC_SIZENWSE";
    case IDC_SIZENESW: return "IDC_SIZENESW";
    case IDC_SIZEWE: return "IDC_SIZEWE";
    case IDC_SIZENS: return "IDC_SIZENS";
    // A number without a stock name, such as 101, becomes "#101".
    default: return "#" + std::to_string(r.id);
  }
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, ResourceId name) { return Lookup(Cursors(), kCursorBase, instance, name); }
HICON LoadIcon(HINSTANCE instance, ResourceId name) { return Lookup(Icons(), kIconBase, instance, name); }

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = S().cursor;
  S().cursor = cursor;
  return old;
}

HCURSOR GetCursor() { return S().cursor; }
// The list entry stays, so the handle keeps its name and a later load returns it again.
BOOL DestroyCursor(HCURSOR) { return TRUE; }
BOOL DestroyIcon(HICON) { return TRUE; }

void GetCursorPos(POINT* point) {
  if (point != nullptr) *point = S().cursorPos;
}

void SetCursorPos(int x, int y) { S().cursorPos = POINT{x, y}; }

int ShowCursor(BOOL show) {
  State& s = S();
  // The count may go below zero: from 0, two hides and one show leave -1.
  s.showCursorCount += show ? 1 : -1;
  return s.showCursorCount;
}

UINT GetDoubleClickTime() { return 500; }

namespace win {
std::string CursorName(HCURSOR cursor) { return NameOf(Cursors(), kCursorBase, cursor); }
std::string IconName(HICON icon) { return NameOf(Icons(), kIconBase, icon); }
}  // namespace win
