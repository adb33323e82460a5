/*
 * Turns the text of record entries into typed values: bounded integers, colours and letter codes.
 * ParseColor leans on ParseNumber for its parts, and the FieldReader methods look an entry up with
 * Take, then either store a checked value or report the entry through Bad. An absent entry is no
 * error: the field keeps what it held and nothing is reported.
 */
#include "platform/dusmora/record_fields.h"

#include <cctype>

namespace dusmora {

std::string ColorText(COLORREF color) {
  return std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) + "," +
         std::to_string(GetBValue(color));
}

bool ParseNumber(const std::string& text, int64_t min, int64_t max, int64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Tested after each digit, so v is at most 2^40 before the next multiplication by ten and
    // cannot overflow, however many digits the length limit lets through.
    if (v > (int64_t{1} << 40)) return false;
  }
  if (negative) v = -v;
  if (v < min || v > max) return false;
  value = v;
  return true;
}

bool ParseColor(const std::string& text, COLORREF& color) {
  int64_t part[3] = {};
  std::size_t start = 0;
  for (int n = 0; n < 3; ++n) {
    const std::size_t comma = text.find(',', start);
    // The first two parts must end in a comma and the third must not: "1,2" fails at n = 1,
    // "1,2,3,4" at n = 2.
    if ((n < 2) != (comma != std::string::npos)) return false;
    std::string piece = text.substr(start, n < 2 ? comma - start : std::string::npos);
    while (!piece.empty() && piece.front() == ' ') piece.erase(piece.begin());
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    if (!ParseNumber(piece, 0, 255, part[n])) return false;
    start = comma + 1;
  }
  color = RGB(part[0], part[1], part[2]);
  return true;
}

void FieldReader::Text(const char* section, const char* key, std::string& field, std::size_t maxLen) {
  if (const RecordEntry* e = Take(section, key)) {
    if (e->value.size() <= maxLen)
      field = e->value;
    else
      Bad(*e);
  }
}

void FieldReader::Code(const char* section, const char* key, char* field, std::size_t minLen, std::size_t maxLen) {
  if (const RecordEntry* e = Take(section, key)) {
    const std::string& v = e->value;
    bool ok = v.size() >= minLen && v.size() <= maxLen;
    for (char c : v) ok = ok && std::isalpha(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
    if (ok) {
      // Copies the terminating NUL as well, so field needs room for maxLen + 1 characters.
      std::memcpy(field, v.c_str(), v.size() + 1);
    } else {
      Bad(*e);
    }
  }
}

void FieldReader::Color(const char* section, const char* key, COLORREF& field) {
  if (const RecordEntry* e = Take(section, key)) {
    if (!ParseColor(e->value, field)) Bad(*e);
  }
}

}  // namespace dusmora
