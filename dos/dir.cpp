#include "dos/dir.h"

#include <cstdio>

#include "dos/disk_image.h"
#include "dos/folder_files.h"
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
  // The size field is ten wide, ending at column 22. A size of more digits
  // (10 GB and more) is written whole and pushes the date right: the size
  // is read as a number from column 13, so it reads back exact.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %s%10llu %02d-%02d-%02d  %2d:%02d%c", base.c_str(),
                ext.c_str(), static_cast<unsigned long long>(e.size),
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

std::optional<Listing> ReadListing(const Place& place, const std::function<void(uint64_t files)>& looked,
                                   std::string* trouble) {
  std::optional<Listing> l;
  if (place.image.empty()) {
    l = ReadFolderFiles(place.folder, place.pattern, place.volumeFolder, looked, place.allFolders);
    if (!l) return std::nullopt;
    FolderVolume volume = FolderVolumeId(place.labelFolder.empty() ? place.folder : place.labelFolder);
    l->label = volume.label;
    if (volume.serial) l->serial = *volume.serial;
  } else {
    l = ReadImageFiles(place.image, place.imageFolder, looked, place.allFolders, place.partition, trouble);
    if (!l) return std::nullopt;
    std::erase_if(l->entries, [&](const Listing::Entry& e) {
      return !MatchesPattern(place.pattern, e.shortName);
    });
  }
  l->letter = place.letter;
  l->directory = place.directoryText;
  // By name, and files of one name in folder order, so that a disk lists
  // the same way every time.
  std::sort(l->entries.begin(), l->entries.end(), [](const auto& a, const auto& b) {
    auto pa = PaddedParts(a.shortName), pb = PaddedParts(b.shortName);
    return pa != pb ? pa < pb : a.folder < b.folder;
  });
  return l;
}

}  // namespace dos
