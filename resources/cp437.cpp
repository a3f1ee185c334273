/*
 * Maps between code page 437 bytes and Unicode through one 256-entry glyph table, with UTF-8
 * encoded and decoded by hand. Cp437ToUtf8 sends each byte through the table. Utf8ToCp437 decodes
 * one character at a time, rejects control characters, then asks UnicodeToCp437 for the byte:
 * first the printable ASCII range directly, then a search of the table, then a few look-alike
 * characters. The first fault stops the conversion and reports its character column.
 */
#include "resources/cp437.h"

#include <array>

namespace resources {
namespace {

// The glyphs of the IBM PC character set. Every code has a visible glyph, the
// control codes included, so that no byte of a file name or a disk label can
// reach a terminal as a control code; 0 and 255 show as blanks, as on the PC.
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►',    U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ',    U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0',    U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@',    U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P',    U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`',    U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p',    U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç',    U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É',    U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á',    U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░',    U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└',    U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨',    U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α',    U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',    U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Look-alikes that editors and fonts put in place of the glyphs above.
struct Alias {
  char32_t ch;
  uint8_t code;
};
// Searched only after the glyph table finds nothing, so a character in both the table and this
// list gets its table code.
constexpr std::array<Alias, 5> kAliases = {{
    {U'β', 225}, {U'μ', 230}, {U'Ω', 234}, {U'∈', 238}, {U'ϕ', 237},
}};

// Example: é is U+00E9, below 0x800, so it becomes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
// 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One UTF-8 character from `s` at `i`; advances i. nullopt: malformed.
std::optional<char32_t> NextChar(std::string_view s, size_t& i) {
  // The caller's loop guarantees i < s.size(), so this first byte always exists.
  const auto b0 = static_cast<uint8_t>(s[i]);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  // The last continuation byte sits at i + extra, so it must be below the size. A 2-byte lead as
  // the final byte fails here.
  if (i + extra >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return c;
}

}  // namespace

// Any uint8_t is a valid index, so this cannot fail.
char32_t Cp437ToUnicode(uint8_t code) { return kGlyphs[code]; }

std::optional<uint8_t> UnicodeToCp437(char32_t ch) {
  // The table holds the same characters as ASCII in this range, so the search is skipped for them.
  if (ch >= 0x20 && ch < 0x7F) return static_cast<uint8_t>(ch);
  // Starting at 1 and skipping 32 keeps the blanks at 0 and 32 from answering. A plain blank goes
  // to 32 through the line above, and code 0 is never produced. U+00A0 still finds 255.
  for (int code = 1; code < 256; ++code) {
    if (code != 32 && kGlyphs[code] == ch) return static_cast<uint8_t>(code);
  }
  for (const Alias& a : kAliases) {
    if (a.ch == ch) return a.code;
  }
  return std::nullopt;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // The cast is needed because char may be signed, and a byte above 127 would otherwise index
  // below the table.
  for (char c : cp437) AppendUtf8(out, kGlyphs[static_cast<uint8_t>(c)]);
  return out;
}

Cp437Text Utf8ToCp437(std::string_view utf8) {
  Cp437Text result;
  size_t i = 0;
  int column = 0;
  while (i < utf8.size()) {
    // Counted before decoding, so the column is 1-based and counts characters, not bytes.
    ++column;
    const auto ch = NextChar(utf8, i);
    if (!ch) {
      return {{}, false, column, "is not valid UTF-8"};
    }
    // Checked before the lookup so that tabs, newlines and DEL get this message. Codes 1-31 and
    // 127 can still be written through their glyphs.
    if (*ch < 0x20 || *ch == 0x7F) {
      return {{}, false, column, "holds control character " + std::to_string(*ch) + " (tabs too: use blanks)"};
    }
    const auto code = UnicodeToCp437(*ch);
    if (!code) {
      std::string shown;
      AppendUtf8(shown, *ch);
      return {{}, false, column, "\"" + shown + "\" is not in code page 437"};
    }
    // On a fault the function returns early and the bytes gathered so far are dropped, so a caller
    // sees either the whole text or none.
    result.bytes += static_cast<char>(*code);
  }
  return result;
}

}  // namespace resources
