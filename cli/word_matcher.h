#pragma once
// Many words looked for in one pass over a text, whatever their number: an
// automaton over bytes (Aho-Corasick) with ASCII case folded, so a call with
// a thousand words costs what a call with one does.
#include <cstdint>
#include <string>
#include <string_view>
#include <algorithm>
#include <optional>
#include <vector>

namespace cli {

class WordMatcher {
 public:
  explicit WordMatcher(const std::vector<std::string>& words);
  bool Empty() const { return empty_; }
  // True when `text` holds one of the words.
  bool Holds(std::string_view text) const;
  // Calls `hit` with the number (from 0) of each '\n'-ended line of `lines`
  // that holds one of the words; the lines are in ASCII lower case already.
  template <class Hit>
  void ForEachLineHolding(std::string_view lines, Hit&& hit) const {
    if (single_) {
      // One word in text already folded: memmem outruns any automaton.
      int64_t line = 0;
      size_t counted = 0;  // lines before this offset are counted
      for (size_t at = lines.find(*single_); at != std::string_view::npos;) {
        line += std::count(lines.begin() + static_cast<ptrdiff_t>(counted), lines.begin() + static_cast<ptrdiff_t>(at), '\n');
        hit(line);
        size_t end = lines.find('\n', at);
        if (end == std::string_view::npos) return;
        counted = end + 1;
        ++line;
        at = lines.find(*single_, counted);
      }
      return;
    }
    int64_t line = 0;
    int32_t state = 0;
    bool found = false;
    for (unsigned char c : lines) {
      if (c == '\n') {
        if (found) hit(line);
        ++line;
        state = 0;
        found = false;
        continue;
      }
      if (found) continue;
      state = next_[static_cast<size_t>(state) * 256 + c];
      found = accepts_[static_cast<size_t>(state)];
    }
  }

 private:
  std::vector<int32_t> next_;  // state * 256 + byte -> state
  std::vector<bool> accepts_;
  bool empty_ = true;
  std::optional<std::string> single_;  // the one word, folded, when there is one
};

// A DOS wildcard pattern (`*` any run, `?` one character) against a whole
// name, ASCII case folded.
bool WildcardMatches(std::string_view pattern, std::string_view name);

}  // namespace cli
