/*
 * Fetches texts in the interface language and fills in their placeholders, whose letters only mark
 * a place: the arguments are strings already.
 */
#include "platform/dusmora/outside_text.h"

#include "platform/win/res_load.h"

namespace dusmora {

std::string UiText(UINT id) {
  const std::string* s = win::FindString(0, win::WithLanguageBase(id));
  return s ? *s : std::string();
}

std::string FormatText(const std::string& format, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // A '%' that ends the format has no letter after it and is copied as it stands.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    const char c = format[i + 1];
    if (c == '%') {
      out += '%';
      ++i;
    } else if (c == 's' || c == 'd' || c == 'u') {
      // With the single argument "3", "%s of %d" becomes "3 of ".
      if (next != args.end()) out += *next++;
      ++i;
    } else {
      out += '%';
    }
  }
  return out;
}

}  // namespace dusmora
