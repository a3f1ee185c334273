#include "catalogue/settings.h"

#include <cmath>
#include <stdexcept>

#include "catalogue/lines.h"

namespace catalogue {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of a part, read the way a BASIC VAL reads it:
// blanks skipped, an optional sign, digits and a fraction; no number is 0.
double LeadingValue(std::string_view part) {
  size_t i = 0;
  while (i < part.size() && part[i] == ' ') ++i;
  double sign = 1;
  if (i < part.size() && (part[i] == '-' || part[i] == '+')) sign = part[i++] == '-' ? -1 : 1;
  double value = 0;
  for (; i < part.size() && IsDigit(part[i]); ++i) value = value * 10 + (part[i] - '0');
  if (i < part.size() && part[i] == '.') {
    double scale = 0.1;
    for (++i; i < part.size() && IsDigit(part[i]); ++i, scale /= 10) value += (part[i] - '0') * scale;
  }
  return sign * value;
}

}  // namespace

std::string PrinterCodeCharacters(std::string_view field) {
  std::string text = WithoutTrailingBlanks(field);
  std::string out;
  if (text.empty()) return out;
  size_t start = 0;
  for (int part = 0; part < 3 && start <= text.size(); ++part) {
    size_t blank = text.find(' ', start);
    size_t end = blank == std::string::npos ? text.size() : blank;
    double code = std::nearbyint(LeadingValue(std::string_view(text).substr(start, end - start)));
    // A code no character has is left out rather than ending the program.
    if (code >= 0 && code <= 255) out += static_cast<char>(static_cast<uint8_t>(code));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return out;
}

}  // namespace catalogue
