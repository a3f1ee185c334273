#pragma once
// How every file is read, one text item at a time:
//  - blanks and tabs at the start are skipped;
//  - a quoted item is everything up to the closing quote, blanks and commas
//    kept; blanks after it and a comma or the line end that follows are taken;
//  - an unquoted item runs to the first comma or the line end, trailing
//    blanks removed; after a comma the rest of the line is the next item;
//  - an empty line (or blanks only) is an empty item.
// Line ends are CR LF, a lone CR or a lone LF (files made on Linux).
// A quoted item missing its closing quote ends at its line end, so one
// damaged line cannot swallow the lines after it.
// An item keeps at most kMaxItem characters and the rest of it is passed
// over, so a damaged or hostile file is read as damaged lines in constant
// memory, whatever its length.
// Reading past the end is the caller's business (CatalogueFiles).
#include <algorithm>
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// A catalogue line is 27 characters, a volume line 26; the longest sound
// items are settings and listing lines naming a folder path (4096 at most).
inline constexpr size_t kMaxItem = 64 * 1024;

inline bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
inline bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

// Source: anything with Peek() and Get() returning std::optional<uint8_t>,
// nullopt at the end. One that also has SkipUntil(stops), passing over bytes
// up to the first of `stops` or the end, passes over the rest of a long item
// in large steps rather than byte by byte.
template <class Source>
void SkipLineEnd(Source& in) {
  auto c = in.Peek();
  if (c && *c == '\r') {
    in.Get();
    c = in.Peek();
  }
  if (c && *c == '\n') in.Get();
}

// Appends to `item` up to the first of `stops` (characters other than
// NUL), keeping at most kMaxItem characters and passing over the rest.
template <class Source>
void ReadUpTo(Source& in, std::string& item, std::string_view stops) {
  std::optional<uint8_t> c;
  while ((c = in.Peek()) && stops.find(static_cast<char>(*c)) == std::string_view::npos) {
    if (item.size() == kMaxItem) {
      if constexpr (requires { in.SkipUntil(stops); }) {
        in.SkipUntil(stops);
      } else {
        while ((c = in.Peek()) && stops.find(static_cast<char>(*c)) == std::string_view::npos) in.Get();
      }
      return;
    }
    in.Get();
    item += static_cast<char>(*c);
  }
}

template <class Source>
std::string ReadItemFrom(Source& in) {
  std::optional<uint8_t> c;
  while ((c = in.Peek()) && IsBlank(*c)) in.Get();
  std::string item;
  if (!c) return item;

  if (*c == '"') {
    in.Get();
    ReadUpTo(in, item, "\"\r\n");
    c = in.Peek();
    if (c && *c == '"') {
      in.Get();
      while ((c = in.Peek()) && IsBlank(*c)) in.Get();
      if (c && *c == ',') {
        in.Get();
        return item;
      }
    }
    if (c && IsLineEnd(*c)) SkipLineEnd(in);
    return item;
  }

  ReadUpTo(in, item, ",\r\n");
  c = in.Peek();
  if (c && *c == ',')
    in.Get();
  else
    SkipLineEnd(in);
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

// Reads items from text in memory (listings already read, tests).
class TextSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  std::optional<uint8_t> Peek() const {
    if (pos_ >= text_.size()) return std::nullopt;
    return static_cast<uint8_t>(text_[pos_]);
  }
  std::optional<uint8_t> Get() {
    auto c = Peek();
    if (c) ++pos_;
    return c;
  }
  void SkipUntil(std::string_view stops) {
    pos_ = std::min(text_.find_first_of(stops, pos_), text_.size());
  }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Nearly every line of the catalogue files is one quoted text and CR LF (or
// LF). Such a line at the start of `ahead` can be taken whole, with the
// result the reading rule gives it; anything else (or nothing: the line may
// go on past `ahead`) is left to the rule, byte by byte.
struct WholeLine {
  std::string_view text;
  size_t length;  // with its quotes and line end
};

inline constexpr size_t kLongestWholeLine = 250;

inline std::optional<WholeLine> WholeQuotedLine(std::string_view ahead) {
  if (ahead.size() < 3 || ahead[0] != '"') return std::nullopt;
  const size_t room = std::min(ahead.size() - 1, kLongestWholeLine + 1);
  const void* found = std::memchr(ahead.data() + 1, '"', room);
  if (!found) return std::nullopt;
  const size_t close = static_cast<const char*>(found) - ahead.data();
  std::string_view text = ahead.substr(1, close - 1);
  // A line end before the closing quote ends the item there instead. (A
  // plain loop: find_first_of calls memchr once for every character.)
  for (const char c : text)
    if (c == '\r' || c == '\n') return std::nullopt;
  if (close + 1 < ahead.size() && ahead[close + 1] == '\n') return WholeLine{text, close + 2};
  if (close + 2 < ahead.size() && ahead[close + 1] == '\r' && ahead[close + 2] == '\n')
    return WholeLine{text, close + 3};
  return std::nullopt;
}

}  // namespace catalogue
