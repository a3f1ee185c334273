#pragma once
// What `find` looks for. A pattern with `*`, `?` or a dot is a DOS wildcard
// pattern on the 8.3 name; any other is a word found anywhere in the base
// name. Case never matters.
#include <optional>
#include <string>
#include <string_view>

namespace cli {

class NamePattern {
 public:
  // nullopt when the text is no valid DOS pattern (or is empty).
  static std::optional<NamePattern> Parse(std::string_view text);

  // `baseName`: the catalogue line's first 8 characters. `extension`: the
  // pictures' extension when the settings name one, else empty, and then a
  // pattern's extension part matches anything.
  bool Matches(std::string_view baseName, std::string_view extension) const;

  // Characters that every matching base name holds together, in any case:
  // the longest run of plain characters before the first `*` of the name
  // part; empty when there is none ("*", "???", "*SET", which is "*").
  std::string Literal() const;

 private:
  bool wildcard_ = false;
  std::string text_;      // upper case
  std::string baseOnly_;  // a wildcard pattern's part before the dot
};

// The extension of the settings' file pattern ("*.GIF" gives GIF); empty
// when the pattern leaves it open ("*.*", "*.GI?", no dot).
std::string FixedExtension(std::string_view filePattern);

}  // namespace cli
