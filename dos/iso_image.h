#pragma once
// A CD-ROM or DVD kept as an ISO 9660 image, or in a drive the user may
// read, read without mounting it through libcdio's libiso9660: the 8.3 names
// DOS showed are the primary volume's own, the whole names Joliet's, or Rock
// Ridge's where the disc has no Joliet.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dir.h"

namespace dos {

// An ISO 9660 name as DOS showed it: without its ";1" version and without
// the dot of a name that has no extension ("README.;1" is README).
std::string IsoNameWithoutVersion(std::string_view isoName);

// The files of the folder that `folder` names on the disc (each step its
// whole, Rock Ridge or ISO name in any case; empty for the root), and of
// every folder below it when `allFolders`: label (the primary volume
// descriptor's volume identifier), serial number, each file's 8.3 name,
// whole name, exact size and the date of its directory record. nullopt when
// the image holds no ISO 9660 file system or any part of it cannot be read.
std::optional<Listing> ReadIsoFiles(const std::filesystem::path& image, const std::vector<std::string>& folder,
                                    const std::function<void(uint64_t files)>& looked = {},
                                    bool allFolders = true);

}  // namespace dos
