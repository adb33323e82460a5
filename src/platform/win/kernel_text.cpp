/*
 * Measures, compares, copies and formats NUL-terminated byte strings. Both comparisons share one
 * loop that takes the folding as a parameter, so they differ only in how a byte is mapped before
 * the test. Formatting walks the format once, copies plain stretches as they are and hands each
 * rebuilt conversion to snprintf; the results land in a bounded output that drops what does not
 * fit. The variadic entry point wraps the va_list one.
 */
#include "platform/win/kernel_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kelbrin/charstr.h"

namespace {

int Sign(int difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// fold must map 0 to 0, since the loop ends at the first difference or at a shared zero. A proper
// prefix compares as less, because its NUL meets a larger byte.
template <class Fold>
int Compare(const char* a, const char* b, Fold fold) {
  // Unsigned bytes keep 0xE9 above 'z' (0x7A) even where plain char is signed.
  const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (;; ++x, ++y) {
    const int cx = fold(*x), cy = fold(*y);
    if (cx != cy || cx == 0) return Sign(cx - cy);
  }
}

// Appends to a bounded buffer, counting what fits.
struct Output {
  char* p_Out = nullptr;
  size_t u_Size = 0;  // capacity with the NUL
  size_t u_Used = 0;
  void Put(const char* text, size_t n) {
    // Cannot underflow: u_Size is at least 1, as wvsprintf returns early on 0, and u_Used stays at
    // most u_Size - 1.
    const size_t room = u_Size - 1 - u_Used;
    const size_t take = n < room ? n : room;
    std::memcpy(p_Out + u_Used, text, take);
    u_Used += take;
  }
};

}  // namespace

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

int lstrcmp(LPCSTR a, LPCSTR b) {
  return Compare(a, b, [](unsigned char c) { return static_cast<int>(c); });
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  return Compare(a, b, [](unsigned char c) {
    return static_cast<int>(static_cast<unsigned char>(ToLower(static_cast<char>(c))));
  });
}

LPSTR lstrcpyn(LPSTR out, LPCSTR text, int size) {
  if (out == nullptr || size <= 0) return out;
  // With size 4, "abcdef" gives n = 3 and the NUL goes to out[3].
  const size_t n = std::min(static_cast<size_t>(lstrlen(text)), static_cast<size_t>(size - 1));
  if (n) std::memmove(out, text, n);
  out[n] = '\0';
  return out;
}

LPSTR AnsiUpper(LPSTR text) { return text ? ToUpper(text) : text; }
LPSTR AnsiLower(LPSTR text) { return text ? ToLower(text) : text; }

void AnsiToOem(LPCSTR text, LPSTR out) {
  if (text && out && text != out) std::memmove(out, text, std::strlen(text) + 1);
}
void OemToAnsi(LPCSTR text, LPSTR out) { AnsiToOem(text, out); }

int wvsprintf(LPSTR out, size_t size, LPCSTR format, va_list args) {
  if (out == nullptr || size == 0) return 0;
  Output o{out, size, 0};
  for (const char* f = format ? format : ""; *f;) {
    if (*f != '%') {
      const char* next = std::strchr(f, '%');
      const size_t n = next ? static_cast<size_t>(next - f) : std::strlen(f);
      o.Put(f, n);
      f += n;
      continue;
    }
    // Rebuild the conversion without its size letter for the C library.
    char conversion[32] = "%";
    size_t len = 1;
    const char* start = ++f;
    while (*f && std::strchr("-#0", *f)) ++f;
    while (*f >= '0' && *f <= '9') ++f;
    if (*f == '.') {
      ++f;
      while (*f >= '0' && *f <= '9') ++f;
    }
    const size_t flags = static_cast<size_t>(f - start);
    // The 3 covers '%', the type letter and the NUL, so at most 29 bytes of flags, width and
    // precision fit.
    if (flags + 3 > sizeof conversion) {  // absurd width: print the text as it is
      o.Put(start - 1, flags + 1);
      continue;
    }
    std::memcpy(conversion + len, start, flags);
    len += flags;
    if (*f == 'l' || *f == 'h') ++f;
    const char type = *f;
    // The format ended inside a conversion: nothing is printed for it.
    if (type == '\0') break;
    ++f;
    conversion[len++] = type;
    conversion[len] = '\0';
    // Formats one argument, with a larger buffer when a width asks for it.
    auto emit = [&](auto value) {
      char piece[256];
      const int n = std::snprintf(piece, sizeof piece, conversion, value);
      if (n < 0) return;  // a width the C library refuses: nothing
      if (static_cast<size_t>(n) < sizeof piece) return o.Put(piece, static_cast<size_t>(n));
      // The first snprintf returned the full length, so the second pass fits exactly; value is
      // already read, so args does not advance again.
      std::vector<char> big(static_cast<size_t>(n) + 1);
      std::snprintf(big.data(), big.size(), conversion, value);
      o.Put(big.data(), static_cast<size_t>(n));
    };
    switch (type) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'c':
        emit(va_arg(args, int));
        break;
      case 's': {
        const char* text = va_arg(args, const char*);
        emit(text ? text : "");
        break;
      }
      default:  // "%%", or a letter that is no conversion: it stands for itself
        o.Put(&type, 1);
        break;
    }
  }
  out[o.u_Used] = '\0';
  return static_cast<int>(o.u_Used);
}

int wsprintf(LPSTR out, size_t size, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int n = wvsprintf(out, size, format, args);
  va_end(args);
  return n;
}
