/*
 * Reads the short and long names of a folder on a FAT file system through the kernel's
 * VFAT_IOCTL_READDIR_BOTH call, which fills one pair of records per entry. ReadVfatNames collects
 * every pair until the call reports the end, then VfatNames turns them into names, each short name
 * upper-cased with characters outside ASCII reduced to '_'. ReadVfatSerial asks a descriptor of
 * the folder for the volume id.
 */
#include "dos/vfat.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/names.h"
#include "dos/sysio.h"

namespace dos {
namespace {

std::string_view RecordName(const __fat_dirent& d) {
  // The name ends at the first NUL within the smaller of d_reclen and the buffer; with no NUL the
  // whole limit is taken.
  size_t limit = std::min<size_t>(d.d_reclen, sizeof d.d_name);
  const char* end = static_cast<const char*>(std::memchr(d.d_name, '\0', limit));
  return {d.d_name, end ? static_cast<size_t>(end - d.d_name) : limit};
}

std::string ShortNameText(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    auto u = static_cast<unsigned char>(s[i]);
    if (u >= 0x80) {
      while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
      out += '_';
    } else {
      out += UpperAscii(s[i]);
    }
  }
  return out;
}

}  // namespace

std::vector<VfatName> VfatNames(std::span<const __fat_dirent> records) {
  std::vector<VfatName> names;
  // Records are taken two at a time; a trailing unpaired record is ignored.
  for (size_t i = 0; i + 1 < records.size(); i += 2) {
    std::string_view shortName = RecordName(records[i]);
    std::string_view longName = RecordName(records[i + 1]);
    if (shortName.empty() || shortName == "." || shortName == "..") continue;
    names.push_back({std::string(longName.empty() ? shortName : longName), ShortNameText(shortName)});
  }
  return names;
}

VfatRead ReadVfatNames(const std::filesystem::path& folder, std::vector<VfatName>& names) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return VfatRead::kFailed;
  std::vector<__fat_dirent> records;
  __fat_dirent pair[2];
  for (bool first = true;; first = false) {
    // Zeroed each round so bytes left from the previous pair never pass for a name.
    std::memset(pair, 0, sizeof pair);
    int got = ::ioctl(fd.Get(), VFAT_IOCTL_READDIR_BOTH, pair);
    if (got < 0) {
      bool unknownCall = errno == ENOTTY || errno == EINVAL || errno == ENOSYS;
      // Only a failure on the first call can mean another file system; after pairs were read, any
      // failure is a failed read.
      return first && unknownCall ? VfatRead::kNotFat : VfatRead::kFailed;
    }
    if (got == 0) break;
    records.insert(records.end(), pair, pair + 2);
  }
  names = VfatNames(records);
  return VfatRead::kRead;
}

std::optional<uint32_t> ReadVfatSerial(const std::filesystem::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  uint32_t serial = 0;
  // The ioctl fails on a folder that is not on FAT, which gives nullopt.
  if (!fd || ::ioctl(fd.Get(), FAT_IOCTL_GET_VOLUME_ID, &serial) != 0) return std::nullopt;
  return serial;
}

}  // namespace dos
