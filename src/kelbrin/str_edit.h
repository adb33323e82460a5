// gStr: assignment, appending, insertion, replacement, deletion and filling.
// Sizes are computed in 64 bits and checked against the 16-bit limit before
// the buffer is touched; a string that would pass it is an internal error
// with the member's own closing-check line.
#pragma once

#include <functional>
#include <string>

#include "kelbrin/charstr.h"
#include "kelbrin/str.h"

namespace kb::str_detail {

inline bool PointsInto(const char* p, const char* buf, uint32_t size) {
  const std::less<const char*> before;
  return p != nullptr && buf != nullptr && !before(p, buf) && before(p, buf + size);
}

// An argument that points into the string's own buffer would dangle once the
// buffer moves, so it is copied out first. Bytes asked for past the buffer's
// end read as NUL, which the closing check then reports.
class OwnArg {
 public:
  OwnArg(const char* p, uint32_t n, const char* buf, uint32_t size) : pc_Arg(p) {
    if (!PointsInto(p, buf, size)) return;
    const uint32_t there = static_cast<uint32_t>(buf + size - p);
    s_Copy.assign(n, '\0');
    std::memcpy(s_Copy.data(), p, n < there ? n : there);
    pc_Arg = s_Copy.data();
  }
  const char* Get() const { return pc_Arg; }

 private:
  std::string s_Copy;
  const char* pc_Arg = nullptr;
};

}  // namespace kb::str_detail

template <class P, class S>
void gStr<P, S>::AssignBytes(const char* p, uint32_t n) {
  const kb::str_detail::OwnArg arg(p, n, pc_Data, us_Size);
  Resize(n + 1);
  std::memcpy(pc_Data, arg.Get(), n);
  pc_Data[n] = '\0';
}

// The source may lie in the own buffer: it is found again after the buffer
// moved, and lies wholly before the place it is copied to.
template <class P, class S>
void gStr<P, S>::AppendBytes(const char* p, uint32_t n) {
  const uint32_t len = GetLen();
  const bool own = kb::str_detail::PointsInto(p, pc_Data, us_Size);
  const size_t offset = own ? static_cast<size_t>(p - pc_Data) : 0;
  Resize(us_Size + n);
  if (own) p = pc_Data + offset;
  std::memmove(pc_Data + len, p, n);
  pc_Data[len + n] = '\0';
}

template <class P, class S>
void gStr<P, S>::Assign(const gStr& other) {
  if (this == &other) return;
  Resize(other.us_Size);
  std::memcpy(pc_Data, other.pc_Data, us_Size);
  KB_REQUIRE(Holds(), kb::mod::StrC, 357);
}

template <class P, class S>
void gStr<P, S>::Assign(const char* p) {
  KB_REQUIRE(p != nullptr, kb::mod::StrC, 322);
  if (p == pc_Data) return;
  const size_t n = std::strlen(p);
  KB_REQUIRE(n <= kMaxLen, kb::mod::StrC, 326);
  AssignBytes(p, static_cast<uint32_t>(n));
  KB_REQUIRE(Holds(), kb::mod::StrC, 326);
}

template <class P, class S>
void gStr<P, S>::Assign(const char* p, S n) {
  KB_REQUIRE(p != nullptr, kb::mod::StrC, 339);
  KB_REQUIRE(n <= kMaxLen, kb::mod::StrC, 342);
  AssignBytes(p, n);
  KB_REQUIRE(Holds(), kb::mod::StrC, 342);
}

template <class P, class S>
void gStr<P, S>::Assign(char c) {
  KB_REQUIRE(c != '\0', kb::mod::StrC, 308);
  Resize(2);
  pc_Data[0] = c;
  pc_Data[1] = '\0';
  KB_REQUIRE(Holds(), kb::mod::StrC, 311);
}

template <class P, class S>
void gStr<P, S>::Assign(int32_t v) {
  const char* text = ToStr(v);  // a static buffer: copied at once
  AssignBytes(text, static_cast<uint32_t>(std::strlen(text)));
  KB_REQUIRE(Holds(), kb::mod::StrC, 297);
}

template <class P, class S>
void gStr<P, S>::Append(const gStr& other) {
  const uint32_t n = other.GetLen();  // read before a self-append grows it
  KB_REQUIRE(uint64_t{us_Size} + n <= kMaxSize, kb::mod::StrC, 446);
  AppendBytes(other.pc_Data, n);
  KB_REQUIRE(Holds(), kb::mod::StrC, 446);
}

template <class P, class S>
void gStr<P, S>::Append(const char* p) {
  KB_REQUIRE(p != nullptr, kb::mod::StrC, 395);
  const size_t n = std::strlen(p);
  KB_REQUIRE(us_Size + n <= kMaxSize, kb::mod::StrC, 408);
  AppendBytes(p, static_cast<uint32_t>(n));
  KB_REQUIRE(Holds(), kb::mod::StrC, 408);
}

template <class P, class S>
void gStr<P, S>::Append(const char* p, S n) {
  KB_REQUIRE(p != nullptr, kb::mod::StrC, 419);
  KB_REQUIRE(uint64_t{us_Size} + n <= kMaxSize, kb::mod::StrC, 423);
  AppendBytes(p, n);
  KB_REQUIRE(Holds(), kb::mod::StrC, 423);
}

template <class P, class S>
void gStr<P, S>::Append(char c) {
  KB_REQUIRE(c != '\0', kb::mod::StrC, 382);
  KB_REQUIRE(us_Size + 1u <= kMaxSize, kb::mod::StrC, 385);
  const uint32_t len = GetLen();
  pc_Data[len] = c;
  Resize(us_Size + 1u);
  pc_Data[len + 1] = '\0';
  KB_REQUIRE(Holds(), kb::mod::StrC, 385);
}

template <class P, class S>
void gStr<P, S>::Append(int32_t v) {
  const char* text = ToStr(v);
  const size_t n = std::strlen(text);
  KB_REQUIRE(us_Size + n <= kMaxSize, kb::mod::StrC, 372);
  AppendBytes(text, static_cast<uint32_t>(n));
  KB_REQUIRE(Holds(), kb::mod::StrC, 372);
}

template <class P, class S>
void gStr<P, S>::Ins(S pos, const char* p, S n) {
  KB_REQUIRE(pos <= GetLen() && n != 0, kb::mod::StrProt, 17);
  KB_REQUIRE(uint64_t{us_Size} + n <= kMaxSize, kb::mod::StrProt, 28);
  const kb::str_detail::OwnArg arg(p, n, pc_Data, us_Size);
  const uint32_t len = GetLen();
  Resize(us_Size + n);
  std::memmove(pc_Data + pos + n, pc_Data + pos, len - pos + 1);
  if (arg.Get() == nullptr) return;
  std::memcpy(pc_Data + pos, arg.Get(), n);
  KB_REQUIRE(Holds(), kb::mod::StrProt, 28);
}

template <class P, class S>
void gStr<P, S>::Repl(S pos, S n, const char* p, S m) {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrProt, 43);
  const uint32_t len = GetLen();
  const bool fill = p != nullptr && m != 0;
  if (n < len - pos) {
    // Characters remain behind the replaced part: they move to pos + m.
    const uint64_t size = uint64_t{us_Size} - n + m;
    KB_REQUIRE(size <= kMaxSize, kb::mod::StrProt, 71);
    const kb::str_detail::OwnArg arg(p, m, pc_Data, us_Size);
    const uint32_t tail = len - pos - n + 1;  // with the NUL
    if (n < m) {
      Resize(static_cast<uint32_t>(size));
      std::memmove(pc_Data + pos + m, pc_Data + pos + n, tail);
    } else if (n > m) {
      std::memmove(pc_Data + pos + m, pc_Data + pos + n, tail);
      Resize(static_cast<uint32_t>(size));
    }
    if (!fill) return;
    std::memcpy(pc_Data + pos, arg.Get(), m);
    KB_REQUIRE(Holds(), kb::mod::StrProt, 71);
  } else {
    // The replaced part reaches the end.
    const uint64_t size = uint64_t{pos} + m + 1;
    KB_REQUIRE(size <= kMaxSize, kb::mod::StrProt, 83);
    const kb::str_detail::OwnArg arg(p, m, pc_Data, us_Size);
    Resize(static_cast<uint32_t>(size));
    pc_Data[pos + m] = '\0';
    if (!fill) return;
    std::memcpy(pc_Data + pos, arg.Get(), m);
    KB_REQUIRE(Holds(), kb::mod::StrProt, 83);
  }
}

template <class P, class S>
void gStr<P, S>::Delete(S pos, S n) {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrManip, 17);
  if (n == 0) return;
  const uint32_t len = GetLen();
  if (n < len - pos) {
    std::memmove(pc_Data + pos, pc_Data + pos + n, len - pos - n + 1);
    Resize(us_Size - n);
  } else {
    pc_Data[pos] = '\0';
    Resize(pos + 1u);
  }
  KB_REQUIRE(Holds(), kb::mod::StrManip, 38);
}

template <class P, class S>
void gStr<P, S>::Set(S pos, char c, S n) {
  KB_REQUIRE(pos <= GetLen() && c != '\0', kb::mod::StrManip, 239);
  if (n == 0) return;
  const uint64_t end = uint64_t{pos} + n;
  if (end > GetLen()) {
    KB_REQUIRE(end <= kMaxLen, kb::mod::StrManip, 248);
    Resize(static_cast<uint32_t>(end) + 1);
    pc_Data[end] = '\0';
  }
  std::memset(pc_Data + pos, c, n);
  KB_REQUIRE(Holds(), kb::mod::StrManip, 248);
}
