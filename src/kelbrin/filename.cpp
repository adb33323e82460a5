/*
 * Holds a file name as one text plus three offsets that cut it into drive, path, name and
 * extension, so that us_DriveEnd <= us_PathEnd <= us_ExtStart <= length. The parser finds the
 * offsets from the text; the part setters change one stretch of the text through Replace, shift
 * the offsets behind it and then test validity again. The offsets must be right before
 * CheckBackslash or a validity test runs, because both read the parts through them. Path
 * operations such as ToAbs and ToRel work on whole components and hand their result back to the
 * path setters. The size limits are static and so shared by all names.
 */
#include "kelbrin/filename.h"

#include <climits>
#include <cstring>
#include <string>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

uint16_t ct_FileName::u_MaxDrive = 0;
// PATH_MAX counts the terminating null, hence one less for the path bytes.
uint16_t ct_FileName::u_MaxPath = PATH_MAX - 1;
uint16_t ct_FileName::u_MaxName = NAME_MAX;
uint16_t ct_FileName::u_MaxExt = NAME_MAX;
uint16_t ct_FileName::u_PathSize = PATH_MAX;

namespace {

// Index of the dot that starts the extension in the component [begin, end)
// of p, or -1: the last '.', unless only dots stand before it.
int ExtDot(const char* p, unsigned begin, unsigned end) {
  // Searches backwards, so "a.tar.gz" gives 5. In ".profile" and "..a" only dots stand before the
  // last dot, which gives -1: no extension.
  for (unsigned i = end; i > begin; --i) {
    if (p[i - 1] != '.') continue;
    for (unsigned j = begin; j < i - 1; ++j)
      if (p[j] != '.') return static_cast<int>(i - 1);
    return -1;
  }
  return -1;
}

bool StartsWith(const std::string& s, size_t pos, const char* prefix) {
  return s.compare(pos, std::strlen(prefix), prefix) == 0;
}

}  // namespace

ct_FileName::ct_FileName(const char* text, fntest drive, fntest path, fntest name, fntest ext) {
  SetAll(text, drive, path, name, ext);
}

ct_FileName& ct_FileName::operator=(const char* text) {
  SetAll(text, kFnOptional, kFnOptional, kFnOptional, kFnOptional);
  return *this;
}

int ct_FileName::HasWildCards() const {
  // Looks at the final component only; wildcards in the path are PathOK's concern.
  return !FindNot(co_Text.GetStr() + us_PathEnd, co_Text.GetLen() - us_PathEnd, "*?");
}

int ct_FileName::DriveOK() const {
  if (us_DriveEnd > u_MaxDrive) return 0;
  if (!HasDrive()) return 1;
  const char* p = co_Text.GetStr();
  return us_DriveEnd >= 2 && p[us_DriveEnd - 1] == ':' && FindNot(p, us_DriveEnd - 1, "*?.:/");
}

int ct_FileName::PathOK() const {
  const unsigned len = us_PathEnd - us_DriveEnd;
  if (len > u_MaxPath) return 0;
  if (!HasPath()) return 1;
  const char* p = co_Text.GetStr() + us_DriveEnd;
  // No parent of the root: the component "..", not a name such as "..a".
  if (p[len - 1] != '/' || (len >= 4 && std::memcmp(p, "/../", 4) == 0)) return 0;
  return FindNot(p, len, "*?");
}

int ct_FileName::NameOK() const {
  // The host limit counts the whole final component.
  if (co_Text.GetLen() - us_PathEnd > u_MaxName) return 0;
  if (!HasName()) return 1;
  return FindNot(co_Text.GetStr() + us_PathEnd, NameLen(), "/");
}

int ct_FileName::ExtOK() const {
  const unsigned len = co_Text.GetLen() - us_ExtStart;
  if (len > u_MaxExt) return 0;
  if (!HasExt()) return 1;
  // The extension starts after the last dot, so a dot inside it can only come from a setter, as
  // with SetExt("tar.gz"), and makes the name invalid.
  return HasDot() && FindNot(co_Text.GetStr() + us_ExtStart, len, "./");
}

int ct_FileName::GetDriveNo() const {
  if (!HasDrive()) return 0;
  const char c = co_Text.GetStr()[0];
  // Either letter case counts the same: 'c' becomes 'C', and 67 - 64 = 3.
  return (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) - 64;
}

int ct_FileName::SetDrive(const char*) {
  Recheck();
  return s_Valid;
}

int ct_FileName::SetDriveNo(int) {
  Recheck();
  return s_Valid;
}

int ct_FileName::SetPath(const char* text) {
  // With "dir/a.b", the text "x" gives d = 1 - 4 = -3, so the path end goes from 4 to 1 and the
  // extension start from 6 to 3. CheckBackslash then adds the separator and moves both by one:
  // "x/a.b", 2 and 4.
  const int d = Replace(us_DriveEnd, us_PathEnd, text);
  us_PathEnd = static_cast<uint16_t>(us_PathEnd + d);
  us_ExtStart = static_cast<uint16_t>(us_ExtStart + d);
  CheckBackslash();
  Recheck();
  return s_Valid;
}

int ct_FileName::SetFullPath(const char* text) {
  const int d = Replace(0, us_PathEnd, text);
  us_PathEnd = static_cast<uint16_t>(us_PathEnd + d);
  us_ExtStart = static_cast<uint16_t>(us_ExtStart + d);
  // Must precede CheckBackslash, since HasPath measures the path from the drive end.
  us_DriveEnd = 0;  // a colon does not make a drive on the host
  CheckBackslash();
  Recheck();
  return s_Valid;
}

int ct_FileName::SetName(const char* text) {
  // The range stops before the dot, so dot and extension survive. The new text is not searched for
  // a dot of its own.
  const int d = Replace(us_PathEnd, us_ExtStart - HasDot(), text);
  us_ExtStart = static_cast<uint16_t>(us_ExtStart + d);
  Recheck();
  return s_Valid;
}

int ct_FileName::SetExt(const char* text) {
  KB_REQUIRE(text != nullptr, kb::mod::FileName, 42);
  // The dot is added first and the extension start set behind it, so that the replacement below
  // fills an empty range at the end. No offset lies behind the extension, so the change of length
  // is not needed.
  if (*text != '\0' && !HasDot()) {
    co_Text.Append('.');
    us_ExtStart = static_cast<uint16_t>(co_Text.GetLen());
  }
  Replace(us_ExtStart, co_Text.GetLen(), text);
  Recheck();
  return s_Valid;
}

int ct_FileName::SetFullName(const char* text) {
  // Only the final component is parsed again. A '/' in the new text does not move the path end; it
  // stays in the name or extension and makes the name invalid.
  Replace(us_PathEnd, co_Text.GetLen(), text);
  const int dot = ExtDot(co_Text.GetStr(), us_PathEnd, co_Text.GetLen());
  us_ExtStart = static_cast<uint16_t>(dot < 0 ? co_Text.GetLen() : unsigned(dot) + 1);
  Recheck();
  return s_Valid;
}

int ct_FileName::SetAll(const char* text, fntest drive, fntest path, fntest name, fntest ext) {
  Replace(0, co_Text.GetLen(), text);
  us_DriveEnd = us_PathEnd = us_ExtStart = 0;
  // Empty text is invalid even when every part is optional.
  if (co_Text.GetLen() == 0) {
    s_Valid = 0;
    return 0;
  }
  // The host has no drives: a colon is an ordinary byte.
  const int slash = co_Text.Last('/', 0, 1);
  const bool endsWithSlash = co_Text.GetStr()[co_Text.GetLen() - 1] == '/';
  // Text that must be a path gets its missing separator: "docs" becomes "docs/" when a path is
  // required, and "a/b" becomes "a/b/" when a name is forbidden. The whole text is then path, and
  // the final component is empty.
  if ((path == kFnRequired && slash < 0) ||
      (path != kFnForbidden && name == kFnForbidden && !endsWithSlash)) {
    co_Text.Append('/');
    us_PathEnd = us_ExtStart = static_cast<uint16_t>(co_Text.GetLen());
  } else {
    us_PathEnd = us_ExtStart = static_cast<uint16_t>(slash < 0 ? us_DriveEnd : slash + 1);
  }
  // For "a/b.c" the path end is 2 and the dot is at 3, so the extension starts at 4. Without a dot
  // it starts at the end of the text and is empty.
  const int dot = ExtDot(co_Text.GetStr(), us_PathEnd, co_Text.GetLen());
  us_ExtStart = static_cast<uint16_t>(dot < 0 ? co_Text.GetLen() : unsigned(dot) + 1);

  auto fits = [](fntest test, int has) {
    return !(test == kFnRequired && !has) && !(test == kFnForbidden && has);
  };
  s_Valid = static_cast<int16_t>(fits(drive, HasDrive()) && fits(path, HasPath()) &&
                                 fits(name, HasName()) && fits(ext, HasExt()) && AllOK());
  return s_Valid;
}

int ct_FileName::CompTo(const ct_FileName& other, fntest drive, fntest path, fntest name,
                        fntest ext) const {
  struct Part {
    fntest test;
    int has;
    unsigned a, b, oa, ob;
  };
  // The name part is measured with its dot.
  const Part parts[] = {
      {drive, HasDrive(), 0, us_DriveEnd, 0, other.us_DriveEnd},
      {path, HasPath(), us_DriveEnd, us_PathEnd, other.us_DriveEnd, other.us_PathEnd},
      {name, HasName(), us_PathEnd, us_ExtStart, other.us_PathEnd, other.us_ExtStart},
      {ext, HasExt(), us_ExtStart, co_Text.GetLen(), other.us_ExtStart, other.co_Text.GetLen()},
  };
  // Because the dot belongs to the name range, "a" and "a.txt" differ in the name ("a" against
  // "a.") even when the extension is ignored. Lengths are compared first, so memcmp stays inside
  // both texts.
  for (const Part& p : parts) {
    if (p.test == kFnIgnore || (p.test == kFnIfPresent && !p.has)) continue;
    if (p.b - p.a != p.ob - p.oa) return 0;
    if (std::memcmp(co_Text.GetStr() + p.a, other.co_Text.GetStr() + p.oa, p.b - p.a) != 0) return 0;
  }
  return 1;
}

void ct_FileName::InsertPath(const char* base) {
  const ct_FileName b(base, kFnOptional, kFnRequired, kFnForbidden, kFnForbidden);
  KB_REQUIRE(b.s_Valid, kb::mod::FileName, 494);
  // Base "/x" is parsed as "/x/". Before "b/f" all 3 bytes go in, giving "/x/b/f"; before "/b/f"
  // only 2, giving "/x/b/f" as well.
  unsigned n = b.us_PathEnd - b.us_DriveEnd;
  if (IsAbs()) --n;  // this path brings its own leading separator
  co_Text.Insert(us_DriveEnd, b.co_Text.GetStr() + b.us_DriveEnd, n);
  us_PathEnd = static_cast<uint16_t>(us_PathEnd + n);
  us_ExtStart = static_cast<uint16_t>(us_ExtStart + n);
}

void ct_FileName::AppendPath(const char* rel) {
  const ct_FileName r(rel, kFnForbidden, kFnRequired, kFnForbidden, kFnForbidden);
  KB_REQUIRE(r.s_Valid && r.IsRel(), kb::mod::FileName, 517);
  const unsigned n = r.us_PathEnd - r.us_DriveEnd;
  // Goes in between path and name: "a/f" with "b" becomes "a/b/f".
  co_Text.Insert(us_PathEnd, r.co_Text.GetStr() + r.us_DriveEnd, n);
  us_PathEnd = static_cast<uint16_t>(us_PathEnd + n);
  us_ExtStart = static_cast<uint16_t>(us_ExtStart + n);
}

void ct_FileName::CompressPath() {
  if (!HasPath() || co_Text.First("./", 0, 1) < 0) return;
  const std::string path(co_Text.GetStr() + us_DriveEnd, us_PathEnd - us_DriveEnd);
  // "." components and empty ones go ("a//b" is "a/b" on the host); a
  // leading separator stays.
  std::string p;
  // Turns "a/./b//c/" into "a/b/c/". A component starts at 0 or after a '/', so the dot that ends
  // a name such as "a." is kept.
  for (size_t i = 0; i < path.size();) {
    const bool atStart = i == 0 || path[i - 1] == '/';
    if (atStart && StartsWith(path, i, "./")) {
      i += 2;
    } else if (i > 0 && atStart && path[i] == '/') {
      ++i;
    } else {
      p += path[i++];
    }
  }
  // Each "dir/../" goes; leading "../" components stay.
  const size_t first = !p.empty() && p[0] == '/' ? 1 : 0;
  // Each pass removes one pair and starts over, since a removal can bring a new pair together:
  // "a/b/../../c/" becomes "a/../c/", then "c/". Starting at first keeps the root separator out of
  // the search.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = first; i < p.size();) {
      const size_t end = p.find('/', i);
      if (end == std::string::npos) break;
      const bool parent = p.compare(i, end - i, "..") == 0;
      if (!parent && StartsWith(p, end + 1, "../")) {
        // Erases the component, its separator and the three bytes of "../".
        p.erase(i, end + 4 - i);
        changed = true;
        break;
      }
      i = end + 1;
    }
  }
  SetPath(p.c_str());
}

void ct_FileName::ToAbs(const char* base) {
  if (!IsRel()) return;
  // With base "/a/b", "../x/f" becomes "/a/b/../x/f", which CompressPath reduces to "/a/x/f".
  InsertPath(base);
  CompressPath();
}

void ct_FileName::ToRel(const char* base) {
  if (!IsAbs()) return;
  const ct_FileName b(base, kFnOptional, kFnRequired, kFnForbidden, kFnForbidden);
  KB_REQUIRE(b.s_Valid, kb::mod::FileName, 598);
  std::string mine(co_Text.GetStr() + us_DriveEnd, us_PathEnd - us_DriveEnd);
  std::string theirs(b.co_Text.GetStr() + b.us_DriveEnd, b.us_PathEnd - b.us_DriveEnd);
  if (!mine.empty() && mine[0] == '/') mine.erase(0, 1);
  if (!theirs.empty() && theirs[0] == '/') theirs.erase(0, 1);
  // Strips equal leading directories one whole component at a time, so "ab/" and "a/" never match
  // in part.
  for (;;) {
    const size_t a = mine.find('/'), c = theirs.find('/');
    if (a == std::string::npos || a != c || mine.compare(0, a, theirs, 0, c) != 0) break;
    mine.erase(0, a + 1);
    theirs.erase(0, c + 1);
  }
  // One step up for each base directory left over: "/a/x/f" against "/a/b" leaves "x/" and "b/",
  // which gives "../x/f". Equal paths leave only the name.
  for (char ch : theirs)
    if (ch == '/') mine.insert(0, "../");
  SetFullPath(mine.c_str());
}

ct_FileName::Text ct_FileName::Move(unsigned start, unsigned end) const {
  KB_REQUIRE(start <= end && end <= co_Text.GetLen(), kb::mod::FileName, 26);
  return Text(co_Text.GetStr() + start, end - start);
}

int ct_FileName::Replace(unsigned a, unsigned b, const char* text) {
  KB_REQUIRE(a <= b && b <= co_Text.GetLen() && text != nullptr, kb::mod::FileName, 42);
  const size_t n = std::strlen(text);
  // Only the text changes here; the caller must shift the offsets by the returned difference,
  // which is negative when the text shrinks.
  co_Text.Replace(a, b - a, text);
  return static_cast<int>(n) - static_cast<int>(b - a);
}

void ct_FileName::CheckBackslash() {
  if (!HasPath() || co_Text.GetStr()[us_PathEnd - 1] == '/') return;
  // Relies on the path end already lying behind the new path text. An empty path gets no
  // separator, as that would make the name absolute.
  co_Text.Insert(us_PathEnd, '/');
  ++us_PathEnd;
  ++us_ExtStart;
}

int ct_FileName::FindNot(const char* range, unsigned n, const char* chars) {
  for (unsigned i = 0; i < n; ++i)
    if (std::strchr(chars, range[i]) != nullptr && range[i] != '\0') return 0;
  return 1;
}
