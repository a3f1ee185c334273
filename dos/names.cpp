#include "dos/names.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace dos {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

namespace {

// Characters a DOS name may hold besides letters and digits; bytes above
// 127 are the code page's own letters.
bool IsNameChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 128) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool IsDeviceName(std::string_view base) {
  static constexpr std::array<std::string_view, 5> kDevices = {"CON", "PRN", "AUX", "NUL",
                                                               "CLOCK$"};
  std::string up = UpperAscii(base);
  for (auto d : kDevices)
    if (up == d) return true;
  return up.size() == 4 && (up.starts_with("COM") || up.starts_with("LPT")) && up[3] >= '1' &&
         up[3] <= '9';
}

// Splits at the only dot; false when there are more.
bool SplitDot(std::string_view name, std::string_view& base, std::string_view& ext) {
  auto dot = name.find('.');
  if (dot == std::string_view::npos) {
    base = name;
    ext = {};
    return true;
  }
  if (name.find('.', dot + 1) != std::string_view::npos) return false;
  base = name.substr(0, dot);
  ext = name.substr(dot + 1);
  return true;
}

}  // namespace

std::optional<std::string> CanonicalDosName(std::string_view name) {
  std::string_view base, ext;
  if (!SplitDot(name, base, ext)) return std::nullopt;
  if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
  if (!std::all_of(base.begin(), base.end(), IsNameChar) ||
      !std::all_of(ext.begin(), ext.end(), IsNameChar))
    return std::nullopt;
  if (IsDeviceName(base)) return std::nullopt;
  std::string out = UpperAscii(base);
  if (!ext.empty()) out += "." + UpperAscii(ext);
  return out;
}

std::optional<std::string> FindNoCase(const std::filesystem::path& folder,
                                      std::string_view name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  int bestRank = 3;
  const std::string upper = UpperAscii(name);
  while (dirent* e = ::readdir(dir)) {
    std::string_view entry(e->d_name);
    if (!EqualNoCase(entry, name)) continue;
    int rank = entry == name ? 0 : entry == upper ? 1 : 2;
    if (rank < bestRank || (rank == bestRank && best && entry < *best)) {
      best = std::string(entry);
      bestRank = rank;
    }
  }
  ::closedir(dir);
  return best;
}

std::optional<std::string> CaseTwin(const std::filesystem::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir))
    if (auto name = CanonicalDosName(e->d_name)) names.push_back(std::move(*name));
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  auto twin = std::adjacent_find(names.begin(), names.end());
  if (twin == names.end()) return std::nullopt;
  return *twin;
}

namespace {

struct Basis {
  std::string base, ext;
  bool lossy = false;
  std::string Name() const { return ext.empty() ? base : base + "." + ext; }
};

// One field of a short name: upper case, blanks (and dots in the base)
// dropped, a UTF-8 character or a forbidden one becomes '_', cut to `width`.
std::string ShortField(std::string_view s, size_t width, bool& lossy) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '.') {
      lossy = true;
      continue;
    }
    if (u >= 0xC0) {  // lead byte: the whole character becomes one '_'
      while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
      out += '_';
      lossy = true;
    } else if (u >= 0x80 || !IsNameChar(c)) {
      out += '_';
      lossy = true;
    } else {
      out += UpperAscii(c);
    }
  }
  if (out.size() > width) {
    out.resize(width);
    lossy = true;
  }
  return out;
}

Basis MakeBasis(std::string_view name) {
  Basis b;
  size_t lead = name.find_first_not_of('.');
  if (lead == std::string_view::npos) lead = name.size();
  if (lead > 0) b.lossy = true;
  std::string_view rest = name.substr(lead);
  auto dot = rest.rfind('.');
  std::string_view base = dot == std::string_view::npos ? rest : rest.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  b.base = ShortField(base, 8, b.lossy);
  b.ext = ShortField(ext, 3, b.lossy);
  if (b.base.empty()) {
    b.base = "_";
    b.lossy = true;
  }
  return b;
}

// The digits of a tail number.
int Digits(int n) {
  int d = 1;
  for (; n >= 10; n /= 10) ++d;
  return d;
}

// The base cut to leave room for a tail of `digits` digits after its '~'.
std::string_view TailPrefix(const Basis& b, int digits) {
  const size_t room = 8 - 1 - static_cast<size_t>(std::min(digits, 7));
  return std::string_view(b.base).substr(0, std::min(b.base.size(), room));
}

std::string WithTail(const Basis& b, int n) {
  std::string name(TailPrefix(b, Digits(n)));
  name += '~';
  name += std::to_string(n);
  if (!b.ext.empty()) name += "." + b.ext;
  return name;
}

}  // namespace

std::vector<std::string> ShortNames(const std::vector<std::string>& longNames) {
  const size_t n = longNames.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return longNames[a] < longNames[b]; });

  std::vector<Basis> basis;
  basis.reserve(n);
  for (const auto& name : longNames) basis.push_back(MakeBasis(name));

  std::vector<std::string> result(n);
  std::unordered_set<std::string> taken;
  taken.reserve(n);
  // Names that are already 8.3 keep them; only shortened ones may move.
  for (size_t i : order) {
    if (!basis[i].lossy && taken.insert(basis[i].Name()).second) result[i] = basis[i].Name();
  }
  // A shortened name always gets a tail, so it can never be taken for a
  // file's real name. Each run of tails ("PREFIX~" with so many digits and
  // the extension) keeps the lowest number not yet tried: every number below
  // it is taken for good, so each is passed over once, not once per name.
  std::unordered_map<std::string, int> nextTail;
  for (size_t i : order) {
    if (!result[i].empty()) continue;
    const Basis& b = basis[i];
    for (int k = 1;;) {
      const int digits = Digits(k);
      std::string run(TailPrefix(b, digits));
      run += '~';
      run += static_cast<char>('0' + digits);
      run += '.';
      run += b.ext;
      int& next = nextTail.try_emplace(std::move(run), k).first->second;
      k = std::max(k, next);
      if (Digits(k) != digits) continue;  // this run is full: on to more digits
      next = k + 1;
      std::string candidate = WithTail(b, k);
      if (taken.insert(candidate).second) {
        result[i] = std::move(candidate);
        break;
      }
      ++k;
    }
  }
  return result;
}

namespace {

// A pattern field in the DOS directory-search form: '*' becomes '?' to the
// end, blanks pad it.
std::string PatternField(std::string_view p, size_t width) {
  std::string out;
  for (char c : p) {
    if (out.size() == width) break;
    if (c == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    out += UpperAscii(c);
  }
  out.resize(width, ' ');
  return out;
}

}  // namespace

bool IsValidPattern(std::string_view pattern) {
  std::string_view base, ext;
  if (!SplitDot(pattern, base, ext)) return false;
  auto ok = [](char c) { return c == '*' || c == '?' || IsNameChar(c); };
  return std::all_of(pattern.begin(), pattern.end(),
                     [&](char c) { return c == '.' || ok(c); });
}

std::pair<std::string, std::string> PaddedParts(std::string_view shortName) {
  auto dot = shortName.find('.');
  std::string base(shortName.substr(0, dot));
  std::string ext(dot == std::string_view::npos ? std::string_view{} : shortName.substr(dot + 1));
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return {base, ext};
}

bool MatchesPattern(std::string_view pattern, std::string_view shortName) {
  if (pattern.empty()) pattern = "*.*";
  auto dot = pattern.find('.');
  std::string_view pb = pattern.substr(0, dot);
  std::string_view pe = dot == std::string_view::npos ? std::string_view("*") : pattern.substr(dot + 1);
  std::string fcb = PatternField(pb, 8) + PatternField(pe, 3);
  auto [base, ext] = PaddedParts(shortName);
  std::string name = UpperAscii(base + ext);
  for (size_t i = 0; i < 11; ++i)
    if (fcb[i] != '?' && fcb[i] != name[i]) return false;
  return true;
}

}  // namespace dos
