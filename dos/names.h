#pragma once
// DOS file names: the 8.3 rules, matching without regard to case, the short
// names that long Linux names get in a listing, and DOS wildcards.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

char UpperAscii(char c);
std::string UpperAscii(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);

// "name.ext" in upper case when `name` is a valid 8.3 DOS file name (no
// path, no wildcard, no device name), else nullopt. A trailing dot is
// dropped ("FOO." is FOO), as DOS does.
std::optional<std::string> CanonicalDosName(std::string_view name);

// The entry of `folder` whose name equals `name` in any case: the exact
// spelling first, then the upper-case one, then the first in byte order.
std::optional<std::string> FindNoCase(const std::filesystem::path& folder,
                                      std::string_view name);

// Two entries of `folder` that are one name to DOS ("gif.cat" beside
// "GIF.CAT"): the DOS name they share, or nullopt. Where they stand, which of
// the two a DOS name opens, replaces or deletes is a matter of luck.
std::optional<std::string> CaseTwin(const std::filesystem::path& folder);

// The 8.3 names ("BASE.EXT" or "BASE") of the entries of one folder, in the
// order given: upper case, forbidden characters turned into '_', blanks and
// inner dots dropped, cut to 8 + 3. A name that had to change always gets a
// tail, "~1", "~2"..., the lowest free one, so a made-up name never equals
// the real name of another file.
std::vector<std::string> ShortNames(const std::vector<std::string>& longNames);

// DOS wildcards: '*' fills the rest of its field with '?', '?' matches one
// character or nothing at the end of the field; a pattern without a dot has
// the extension "*". Case does not matter. Empty means "*.*".
bool IsValidPattern(std::string_view pattern);
bool MatchesPattern(std::string_view pattern, std::string_view shortName);

// Base and extension of an 8.3 name, blank-padded to 8 and 3.
std::pair<std::string, std::string> PaddedParts(std::string_view shortName);

}  // namespace dos
