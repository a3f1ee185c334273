#include "cli/text_out.h"

#include "resources/cp437.h"

namespace cli {

std::string Printable(std::string_view cp437) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x80) {
      out += resources::Cp437ToUtf8(std::string_view(&ch, 1));
    } else {
      out += ch;
    }
  }
  return out;
}

std::string CsvField(std::string_view cp437) {
  std::string text = Printable(cp437);
  bool quote = text.find_first_of(",\"") != std::string::npos ||
               (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string JsonText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    if (static_cast<unsigned char>(ch) < 0x80)
      out += ch;
    else
      out += resources::Cp437ToUtf8(std::string_view(&ch, 1));
  }
  return out;
}

}  // namespace cli
