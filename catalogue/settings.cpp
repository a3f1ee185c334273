#include "catalogue/settings.h"

#include "catalogue/lines.h"
#include "catalogue/number_reading.h"

namespace catalogue {

std::string PrinterCodeCharacters(std::string_view field) {
  std::string text = WithoutTrailingBlanks(field);
  std::string out;
  if (text.empty()) return out;
  size_t start = 0;
  for (int part = 0; part < 3 && start <= text.size(); ++part) {
    size_t blank = text.find(' ', start);
    size_t end = blank == std::string::npos ? text.size() : blank;
    const int64_t code = RoundedHalfEven(Val(std::string_view(text).substr(start, end - start)));
    // A code no character has is left out rather than ending the program.
    if (code >= 0 && code <= 255) out += static_cast<char>(static_cast<uint8_t>(code));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return out;
}

}  // namespace catalogue
