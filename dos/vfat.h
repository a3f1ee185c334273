#pragma once
// The short names of a folder on a mounted FAT disk, through the kernel's
// VFAT_IOCTL_READDIR_BOTH: a thin call, and a pure reading of its records.
#include <linux/msdos_fs.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dos {

struct VfatName {
  std::string name;       // as the folder lists it: the long name, else the short one
  std::string shortName;  // "BASE.EXT", upper case
};

// The names of the kernel's record pairs (short record, long record) in the
// order given, "." and ".." left out. A long record of length 0 means the
// entry has no long name. Bytes outside ASCII, which the kernel gives in the
// mount's character set, become one '_' each character, as long-name FAT does
// with what the disk's code page cannot hold, so the 8.3 columns hold.
std::vector<VfatName> VfatNames(std::span<const __fat_dirent> records);

enum class VfatRead {
  kNotFat,  // another file system: the kernel knows no such call there
  kFailed,  // a FAT folder that could not be read to its end
  kRead,
};

// The names of `folder` when it lies on a mounted FAT file system.
VfatRead ReadVfatNames(const std::filesystem::path& folder, std::vector<VfatName>& names);

// The serial number of the FAT disk that `folder` lies on, as the kernel read
// it from the boot sector; nullopt elsewhere.
std::optional<uint32_t> ReadVfatSerial(const std::filesystem::path& folder);

}  // namespace dos
