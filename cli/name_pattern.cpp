/*
 * Turns `find`'s pattern text into either a DOS wildcard over the 8.3 name or a plain word sought
 * in the base name, then matches catalogue names against it. Literal gives characters every match
 * must contain. FixedExtension takes the pictures' extension from the settings' file pattern, and
 * that extension is what Matches receives.
 */
#include "cli/name_pattern.h"

#include <algorithm>

#include "dos/names.h"

namespace cli {

std::optional<NamePattern> NamePattern::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  NamePattern p;
  p.text_ = dos::UpperAscii(text);
  // Case does not touch these characters, so the raw text decides as well as the upper-cased one.
  p.wildcard_ = text.find_first_of("*?.") != std::string_view::npos;
  if (p.wildcard_) {
    if (!dos::IsValidPattern(p.text_)) return std::nullopt;
    // "SUN*.GIF" keeps "SUN*"; ".GIF" leaves nothing and becomes "*"; a pattern without a dot is
    // kept whole.
    p.baseOnly_ = p.text_.substr(0, p.text_.find('.'));
    if (p.baseOnly_.empty()) p.baseOnly_ = "*";
  }
  return p;
}

bool NamePattern::Matches(std::string_view baseName, std::string_view extension) const {
  // The 8-character field is space-padded, so the padding is trimmed before matching.
  std::string base(baseName.substr(0, 8));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (!wildcard_) return dos::UpperAscii(base).find(text_) != std::string::npos;
  // No known extension: only the name part counts, so "SUN*.JPG" still matches SUNSET.
  if (extension.empty()) return dos::MatchesPattern(baseOnly_, base);
  return dos::MatchesPattern(text_, base + "." + std::string(extension));
}

std::string NamePattern::Literal() const {
  if (!wildcard_) return text_;
  // The name field holds 8 characters; '*' fills the rest of it with '?'.
  std::string_view field = std::string_view(baseOnly_).substr(0, 8);
  // "?OAT*" leaves "?OAT", whose longest plain run is "OAT".
  field = field.substr(0, field.find('*'));
  std::string best, run;
  for (char c : field) {
    if (c == '?') {
      run.clear();
    } else {
      run += c;
      if (run.size() > best.size()) best = run;
    }
  }
  return best;
}

std::string FixedExtension(std::string_view filePattern) {
  auto dot = filePattern.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext = dos::UpperAscii(filePattern.substr(dot + 1));
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  // "*.GIF " trims to GIF; "*.GI?" or an empty extension gives none.
  if (ext.empty() || ext.size() > 3 || ext.find_first_of("*?") != std::string::npos) return {};
  return ext;
}

}  // namespace cli
