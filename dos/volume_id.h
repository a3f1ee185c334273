#pragma once
// The label and serial number that a disk's own file system keeps, read by
// libblkid from an image file or a block device the user may read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dos {

struct VolumeId {
  std::string label;  // empty when the disk has none
  std::optional<uint32_t> serial;
};

// nullopt when the place cannot be opened or holds no file system the
// program reads (FAT, exFAT, NTFS, ISO 9660).
// `offset` and `length` bound a partition of it; 0 and 0 for the whole.
std::optional<VolumeId> ProbeVolumeId(const std::filesystem::path& diskOrImage, uint64_t offset = 0,
                                      uint64_t length = 0);

}  // namespace dos
