#pragma once
// Code page 437 and Unicode: the screen shows every code as its glyph, and the
// resource sources are UTF-8 so that box lines and shades are drawn as they
// will look, while the files hold code page 437 bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace resources {

char32_t Cp437ToUnicode(uint8_t code);
// The byte for a Unicode character; nullopt when code page 437 has none.
// Codes 1-31 and 127 are reached through their glyphs (☺, ►, ⌂, ...).
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

std::string Cp437ToUtf8(std::string_view cp437);

struct Cp437Text {
  std::string bytes;             // code page 437, when ok
  bool ok = true;
  int badColumn = 0;             // 1-based character position of the first fault
  std::string problem;           // what was wrong there
};
// Decodes UTF-8 and maps every character; the first fault stops it.
Cp437Text Utf8ToCp437(std::string_view utf8);

}  // namespace resources
