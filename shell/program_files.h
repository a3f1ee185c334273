#pragma once
// Where the program's own files (the resource and help files) are found: the
// catalogue folder first, then where the program was installed. A copy that
// cannot be read counts as absent: the kit records that in its own error code.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "dos/dos.h"

namespace shell {

// The folders beside the running executable that may hold the program's files.
std::vector<std::filesystem::path> InstallFolders();

std::optional<std::vector<uint8_t>> FindProgramFile(const dos::Dos& catalogueFolder,
                                                    std::string_view name);

}  // namespace shell
