#include "dos/dir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>

#include "dos/names.h"

namespace dos {

namespace {

// Text that ends up in a listing line may hold no line breaks or other
// control characters: every line of the listing counts.
std::string Printable(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  return out;
}

// The label and the directory are read back as items too, and a comma
// would split one line into two and shift every entry after it.
std::string HeaderText(std::string_view s) {
  std::string out = Printable(s);
  for (char& c : out)
    if (c == ',') c = '_';
  return out;
}

std::string EntryLine(const Listing::Entry& e) {
  auto [base, ext] = PaddedParts(e.shortName);
  std::tm tm{};
  localtime_r(&e.modified, &tm);
  int hour = tm.tm_hour % 12;
  if (hour == 0) hour = 12;
  // The size field is ten wide, ending at column 22; a size of more digits
  // shows the largest the field holds, so that the columns hold and the file
  // still reads as a large one (its low ten digits could read as 0 bytes).
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %s%10llu %02d-%02d-%02d  %2d:%02d%c", base.c_str(),
                ext.c_str(), static_cast<unsigned long long>(std::min<uint64_t>(e.size, 9999999999ULL)),
                tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100, hour, tm.tm_min,
                tm.tm_hour < 12 ? 'a' : 'p');
  return buf;
}

}  // namespace

std::string FormatListing(const Listing& l) {
  std::string out = "\r\n";
  out += " Volume in drive " + std::string(1, l.letter) + " is " + HeaderText(l.label) + "\r\n";
  char buf[96];
  std::snprintf(buf, sizeof buf, " Volume Serial Number is %04X-%04X\r\n",
                static_cast<unsigned>(l.serial >> 16), static_cast<unsigned>(l.serial & 0xFFFF));
  out += buf;
  out += " Directory of " + HeaderText(l.directory) + "\r\n\r\n";
  uint64_t total = 0;
  for (const auto& e : l.entries) {
    out += Printable(EntryLine(e)) + "\r\n";
    total += e.size;
  }
  std::snprintf(buf, sizeof buf, "%9zu file(s)%15llu bytes\r\n", l.entries.size(),
                static_cast<unsigned long long>(total));
  out += buf;
  std::snprintf(buf, sizeof buf, "%31llu bytes free\r\n",
                static_cast<unsigned long long>(l.bytesFree));
  out += buf;
  return out;
}

std::optional<Listing> ReadListing(const Place& place, const std::function<void(uint64_t files)>& looked) {
  DIR* dir = ::opendir(place.folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    std::string_view n(e->d_name);
    // Dot files are Linux's hidden files; DIR leaves hidden files out.
    if (!n.starts_with('.')) names.emplace_back(n);
  }
  ::closedir(dir);
  // Short names are made over the whole folder so a file's name does not
  // depend on the pattern asked for.
  std::vector<std::string> shorts = ShortNames(names);

  Listing l;
  l.letter = place.letter;
  l.label = VolumeLabel(place.labelFolder.empty() ? place.folder : place.labelFolder);
  l.directory = place.directoryText;
  struct statvfs vfs;
  if (::statvfs(place.folder.c_str(), &vfs) == 0) {
    l.bytesFree = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    l.serial = static_cast<uint32_t>(vfs.f_fsid);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    if (looked) looked(i + 1);
    if (!MatchesPattern(place.pattern, shorts[i])) continue;
    struct stat st;
    if (::stat((place.folder / names[i]).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    l.entries.push_back({shorts[i], static_cast<uint64_t>(st.st_size), st.st_mtime});
  }
  std::sort(l.entries.begin(), l.entries.end(), [](const auto& a, const auto& b) {
    return PaddedParts(a.shortName) < PaddedParts(b.shortName);
  });
  return l;
}

}  // namespace dos
