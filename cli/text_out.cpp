#include "cli/text_out.h"

#include <climits>
#include <cwchar>

#include "resources/cp437.h"

namespace cli {

namespace {

void AppendEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The glyph in the locale's encoding; false when the locale has no such character.
bool AppendInLocale(std::string& out, char32_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
  if (n == static_cast<size_t>(-1)) return false;
  out.append(bytes, n);
  return true;
}

// Characters that act rather than show: C1 controls (U+009B is a CSI to
// many terminals), the direction embeddings, overrides and isolates that
// reorder what follows, and the other invisible format characters. Each is
// escaped like a C0 control, so no name can hide or rearrange the text
// around it.
bool Invisible(char32_t c) {
  return (c >= 0x80 && c <= 0x9f) || c == 0xad || c == 0x61c || c == 0x180e ||
         (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) ||
         c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb) || c == 0x110bd || c == 0x110cd ||
         (c >= 0x1bca0 && c <= 0x1bca3) || (c >= 0x1d173 && c <= 0x1d17a) || c == 0xe0001 ||
         (c >= 0xe0020 && c <= 0xe007f);
}

}  // namespace

std::string Printable(std::string_view cp437, Encoding to) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      AppendEscape(out, c);
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x80) {
      out += ch;
    } else if (to == Encoding::Utf8) {
      out += resources::Cp437ToUtf8(std::string_view(&ch, 1));
    } else if (!AppendInLocale(out, resources::Cp437ToUnicode(c))) {
      AppendEscape(out, c);
    }
  }
  return out;
}

std::string PrintableUtf8(std::string_view utf8, Encoding to) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7f) {
      AppendEscape(out, c);
      ++i;
      continue;
    }
    if (c == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence is one character; a stray byte is escaped.
    const size_t n = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 && c < 0xf0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    bool whole = n != 0 && i + n <= utf8.size();
    char32_t glyph = n == 4 ? c & 0x07 : n == 3 ? c & 0x0f : c & 0x1f;
    for (size_t k = 1; whole && k < n; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      whole = (next & 0xc0) == 0x80;
      glyph = glyph << 6 | (next & 0x3f);
    }
    if (!whole) {
      AppendEscape(out, c);
      ++i;
      continue;
    }
    if (Invisible(glyph)) {
      for (size_t k = 0; k < n; ++k) AppendEscape(out, static_cast<unsigned char>(utf8[i + k]));
      i += n;
      continue;
    }
    if (to == Encoding::Utf8 || !AppendInLocale(out, glyph)) {
      if (to == Encoding::Utf8) {
        out.append(utf8.substr(i, n));
      } else {
        for (size_t k = 0; k < n; ++k) AppendEscape(out, static_cast<unsigned char>(utf8[i + k]));
      }
    }
    i += n;
  }
  return out;
}

std::string CsvField(std::string_view cp437) { return CsvQuoted(Printable(cp437, Encoding::Utf8)); }

std::string CsvQuoted(std::string text) {
  // A cell a spreadsheet would take for a formula is text by its leading
  // quote, as OWASP advises for CSV meant for spreadsheets.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    text.insert(0, 1, '\'');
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

std::string JsonText(std::string_view cp437) { return Printable(cp437, Encoding::Utf8); }

std::optional<std::string> FromLocale(std::string_view typed) {
  std::string out;
  std::mbstate_t state{};
  while (!typed.empty()) {
    wchar_t wc = 0;
    const size_t n = std::mbrtowc(&wc, typed.data(), typed.size(), &state);
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) return std::nullopt;
    const size_t used = n == 0 ? 1 : n;
    const char32_t ch = static_cast<char32_t>(wc);
    if (ch >= 0x20 && ch < 0x7f) {
      out += static_cast<char>(ch);
    } else {
      const auto code = resources::UnicodeToCp437(ch);
      if (!code || *code < 0x80) return std::nullopt;  // control characters are no name's
      out += static_cast<char>(*code);
    }
    typed.remove_prefix(used);
  }
  return out;
}

std::optional<std::string> TypedName(std::string_view typed) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  size_t plain = 0;  // where the text not yet taken starts
  auto takePlain = [&](size_t end) {
    const std::optional<std::string> part = FromLocale(typed.substr(plain, end - plain));
    if (part) out += *part;
    return part.has_value();
  };
  for (size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] != '\\' || i + 1 >= typed.size()) continue;
    const bool byte = typed[i + 1] == 'x' && i + 3 < typed.size() && hex(typed[i + 2]) >= 0 && hex(typed[i + 3]) >= 0;
    if (!byte && typed[i + 1] != '\\') continue;
    if (!takePlain(i)) return std::nullopt;
    out += byte ? static_cast<char>(hex(typed[i + 2]) * 16 + hex(typed[i + 3])) : '\\';
    i += byte ? 3 : 1;
    plain = i + 1;
  }
  if (!takePlain(typed.size())) return std::nullopt;
  return out;
}

}  // namespace cli
