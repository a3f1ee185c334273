#pragma once
// How every line the program writes itself looks, in every file it writes:
// a double quote, the text, a second double quote, CR LF. Nothing inside the
// text is escaped; the reading rule (reading_rule.h) reads it back exactly.
#include <string>
#include <string_view>

namespace catalogue {

// The quotes and the line end around a written line's text.
inline constexpr size_t kWrittenLineExtra = 4;

inline void AppendWrittenLine(std::string& bytes, std::string_view text) {
  bytes += '"';
  bytes += text;
  bytes += "\"\r\n";
}

inline std::string WrittenLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + kWrittenLineExtra);
  AppendWrittenLine(line, text);
  return line;
}

}  // namespace catalogue
