#pragma once
// A FAT disk kept as an image file, or a block device the user may read,
// read as a disk without mounting it: The Sleuth Kit walks its folders,
// libblkid gives its label and serial number.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dos/dir.h"

namespace dos {

// The files of the folder that `folder` names inside the image (each step a
// long or short name in any case; empty for the root), and of every visible
// folder below it when `allFolders`: label, serial number,
// bytes free and the visible regular files with the disk's own short names,
// in no particular order. nullopt when the image holds no FAT file system,
// the folder is not there, or any part of it cannot be read: a disk read in
// part is not a disk read.
std::optional<Listing> ReadImageFiles(const std::filesystem::path& image,
                                      const std::vector<std::string>& folder,
                                      const std::function<void(uint64_t files)>& looked = {},
                                      bool allFolders = true, int partition = 0,
                                      std::string* trouble = nullptr);

}  // namespace dos
