/*
 * Converts between code-page bytes and Unicode through iconv, one character at a time, so that
 * input which does not convert costs a single replacement character and not the whole text.
 * ToUnicode walks the bytes and lets IsLeadByte choose between a single byte, looked up in a table
 * built once per code page, and a pair, sent to a converter kept open per code page. FromUtf8
 * decodes to code points first and opens a converter of its own on each call. UTF-32LE is the
 * Unicode side of every converter. The table and converter caches are static and have no lock, so
 * keep calls on one thread.
 */
#include "platform/render/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <vector>

namespace render {

namespace {

// iconv names to try for a code page; the first that opens is used.
std::vector<std::string> IconvNames(int codePage) {
  switch (codePage) {
    case 874: return {"CP874", "TIS-620"};
    case 950: return {"CP950", "BIG5"};
    case 936: return {"CP936", "GBK"};
    case 949: return {"CP949", "UHC"};
    // An unlisted page still gets a second choice: 1250 tries CP1250, then CP1252.
    default: return {"CP" + std::to_string(codePage), "CP1252"};
  }
}

class Iconv {
 public:
  // A failed iconv_open does not throw; it leaves the value -1, so check Ok() before using Get().
  Iconv(const std::string& to, const std::string& from) : h_Cd(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (Ok()) iconv_close(h_Cd);
  }
  // A copy would close the same descriptor twice.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool Ok() const { return h_Cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return h_Cd; }

 private:
  iconv_t h_Cd = reinterpret_cast<iconv_t>(-1);
};

std::unique_ptr<Iconv> OpenFor(int codePage, bool toUnicode) {
  for (const std::string& name : IconvNames(codePage)) {
    auto cd = toUnicode ? std::make_unique<Iconv>("UTF-32LE", name) : std::make_unique<Iconv>(name, "UTF-32LE");
    if (cd->Ok()) return cd;
  }
  return nullptr;
}

std::u32string FromUtf32Le(const std::string& raw) {
  std::u32string out;
  // Built byte by byte, so the host's byte order does not matter. The top byte is widened to
  // uint32_t first, because shifting it by 24 as an int could reach the sign bit.
  for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
    out.push_back(static_cast<char32_t>(static_cast<uint8_t>(raw[i]) | static_cast<uint8_t>(raw[i + 1]) << 8 |
                                        static_cast<uint8_t>(raw[i + 2]) << 16 |
                                        static_cast<uint32_t>(static_cast<uint8_t>(raw[i + 3])) << 24));
  }
  return out;
}

std::string ToUtf32Le(char32_t c) {
  std::string raw(4, '\0');
  // Lowest byte first: U+20AC becomes AC 20 00 00.
  for (int k = 0; k < 4; ++k) raw[k] = static_cast<char>((c >> (8 * k)) & 0xFF);
  return raw;
}

// Converts a complete unit (a byte or a pair); empty on any error. The
// converter is flushed so pages that compose characters give them out.
std::u32string ConvertUnit(Iconv& cd, const std::string& unit) {
  // Back to the initial state, so that nothing left by an earlier unit, such as one that failed
  // halfway, affects this one.
  iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
  char outBuf[64];
  char* in = const_cast<char*>(unit.data());
  size_t inLeft = unit.size();
  char* out = outBuf;
  size_t outLeft = sizeof outBuf;
  if (iconv(cd.Get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return {};
  if (iconv(cd.Get(), nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return {};
  return FromUtf32Le(std::string(outBuf, out));
}

// Built on first use for each page. The returned reference stays valid because map entries do not
// move when others are added.
const std::array<char32_t, 256>& ByteTable(int codePage) {
  static std::map<int, std::array<char32_t, 256>> tables;
  auto it = tables.find(codePage);
  if (it != tables.end()) return it->second;
  std::array<char32_t, 256> t{};
  t.fill(0xFFFD);
  t[0] = 0;
  if (auto cd = OpenFor(codePage, true)) {
    for (int b = 1; b < 256; ++b) {
      // A lead byte alone is an incomplete character; skipping it leaves the 0xFFFD from the fill.
      if (IsLeadByte(codePage, static_cast<uint8_t>(b))) continue;
      std::u32string u = ConvertUnit(*cd, std::string(1, static_cast<char>(b)));
      if (u.size() == 1) t[b] = u[0];
    }
  } else {
    // With no converter, ASCII still maps to itself and 128 to 255 stay 0xFFFD.
    for (int b = 0; b < 128; ++b) t[b] = static_cast<char32_t>(b);
  }
  return tables.emplace(codePage, t).first->second;
}

}  // namespace

int CodePageOfCharSet(int charSet) {
  switch (charSet) {
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 163: return 1258;
    case 222: return 874;
    case 128: return 932;
    case 134: return 936;
    case 129: return 949;
    case 136: return 950;
    // Charsets not listed above, 0 among them, count as 1252.
    default: return 1252;
  }
}

bool IsDoubleByteCodePage(int codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool IsLeadByte(int codePage, uint8_t b) {
  switch (codePage) {
    // The gap matters: 0xB1 is a character of its own in 932 but starts a pair in 936.
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xFE;
    default: return false;
  }
}

char32_t ByteToUnicode(int codePage, uint8_t byte) { return ByteTable(codePage)[byte]; }

char32_t PairToUnicode(int codePage, uint8_t lead, uint8_t trail) {
  static std::map<int, std::unique_ptr<Iconv>> open;
  auto& cd = open[codePage];
  // A failed open leaves a null entry, so the next call for this page tries again.
  if (!cd) cd = OpenFor(codePage, true);
  if (!cd) return 0xFFFD;
  std::u32string u = ConvertUnit(*cd, std::string{static_cast<char>(lead), static_cast<char>(trail)});
  return u.size() == 1 ? u[0] : 0xFFFD;
}

std::u32string ToUnicode(int codePage, const std::string& bytes) {
  std::u32string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    // A lead byte at the very end has no partner and goes to the table, which gives 0xFFFD. A pair
    // that fails to convert still uses up both bytes and gives one 0xFFFD.
    if (IsLeadByte(codePage, b) && i + 1 < bytes.size()) {
      out.push_back(PairToUnicode(codePage, b, static_cast<uint8_t>(bytes[i + 1])));
      ++i;
    } else {
      out.push_back(ByteToUnicode(codePage, b));
    }
  }
  return out;
}

std::string EncodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::u32string DecodeUtf8(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    // The top bits of the first byte give the length. A continuation byte (0x80 to 0xBF) or a byte
    // from 0xF8 up gives 0 and is replaced on its own.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Drops the length marker: for len 3 the mask is 0x0F, so E2 leaves 2.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto t = static_cast<uint8_t>(utf8[i + k]);
      if ((t & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (t & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    // After a broken sequence only the first byte is skipped, so the bytes behind it get their own
    // chance: E2 41 42 gives U+FFFD, then A and B.
    i += ok ? len : 1;
  }
  return out;
}

std::string ToUtf8(int codePage, const std::string& bytes) {
  std::string out;
  for (char32_t c : ToUnicode(codePage, bytes)) out += EncodeUtf8(c);
  return out;
}

std::string FromUtf8(int codePage, const std::string& utf8) {
  auto cd = OpenFor(codePage, false);
  std::string out;
  for (char32_t c : DecodeUtf8(utf8)) {
    // ASCII bypasses iconv, so it survives even when no converter opened.
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    std::string unit = ToUtf32Le(c);
    char buf[16];
    char* in = unit.data();
    size_t inLeft = unit.size();
    char* o = buf;
    size_t oLeft = sizeof buf;
    if (cd) iconv(cd->Get(), nullptr, nullptr, nullptr, nullptr);
    // The o == buf test catches a conversion that reports success but writes nothing.
    if (!cd || iconv(cd->Get(), &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1) ||
        iconv(cd->Get(), nullptr, nullptr, &o, &oLeft) == static_cast<size_t>(-1) || o == buf) {
      out += '?';
    } else {
      out.append(buf, o);
    }
  }
  return out;
}

}  // namespace render
