#pragma once
// Names for the cases of parametrised tests. GoogleTest's own name for a case
// is its index plus a dump of the parameter's bytes, pointers included, which
// changes from build to build; a case named after what it holds is the same
// at every listing and can be run again by name.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

// "SORT into a new file" -> "SORTIntoANewFile": each word capitalised, the
// words joined; bytes that are no letter or digit only part words.
inline std::string Words(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      name += static_cast<char>(wordStart ? std::toupper(c) : c);
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name.empty() ? "Nothing" : name;
}

// Every byte shown, so texts that differ only in punctuation or case keep
// apart: "GIF.CAT~" -> "GIFDotCATTilde", "" -> "Empty".
inline std::string Spelled(std::string_view text) {
  static constexpr std::pair<char, const char*> kSigns[] = {
      {' ', "Blank"}, {'.', "Dot"},    {'~', "Tilde"},     {'"', "Quote"},     {',', "Comma"},
      {'*', "Star"},  {'?', "Query"},  {':', "Colon"},     {'\\', "Backslash"}, {'/', "Slash"},
      {';', "Semicolon"}, {'>', "To"}, {'<', "From"},      {'-', "Minus"},     {'_', "_"},
      {'\r', "Cr"},   {'\n', "Lf"},    {'\t', "Tab"},      {'+', "Plus"},
  };
  if (text.empty()) return "Empty";
  std::string name;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
      continue;
    }
    const char* sign = nullptr;
    for (const auto& [byte, word] : kSigns)
      if (byte == static_cast<char>(c)) sign = word;
    if (sign) {
      name += sign;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      name += 'x';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  return name;
}

// 12 -> "12", -3 -> "Minus3".
inline std::string Number(int64_t value) {
  return value < 0 ? "Minus" + std::to_string(-static_cast<uint64_t>(value)) : std::to_string(value);
}

// For cases that carry a name of their own (a field called `name` or `what`).
struct ByName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    if constexpr (requires { info.param.name; })
      return Words(info.param.name);
    else
      return Words(info.param.what);
  }
};

}  // namespace testsupport
