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
// Reading past the end is the caller's business (CatalogueFiles).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

inline bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
inline bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

// Source: anything with Peek() and Get() returning std::optional<uint8_t>,
// nullopt at the end.
template <class Source>
void SkipLineEnd(Source& in) {
  auto c = in.Peek();
  if (c && *c == '\r') {
    in.Get();
    c = in.Peek();
  }
  if (c && *c == '\n') in.Get();
}

template <class Source>
std::string ReadItemFrom(Source& in) {
  std::optional<uint8_t> c;
  while ((c = in.Peek()) && IsBlank(*c)) in.Get();
  std::string item;
  if (!c) return item;

  if (*c == '"') {
    in.Get();
    while ((c = in.Peek()) && *c != '"' && !IsLineEnd(*c)) item += static_cast<char>(*in.Get());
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

  while ((c = in.Peek()) && *c != ',' && !IsLineEnd(*c)) item += static_cast<char>(*in.Get());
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
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace catalogue
