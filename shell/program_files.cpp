#include "shell/program_files.h"

#include <unistd.h>

#include <system_error>

namespace shell {

namespace {

// The kit keeps load failures in its own error code, apart from the run-time
// errors of the program's files: a copy that cannot be read counts as absent
// here and never reaches the error handler. A Dos of our own has no handler,
// so its failures come back as RunError.
std::optional<std::vector<uint8_t>> ReadIfReadable(const std::filesystem::path& folder,
                                                   std::string_view name) {
  try {
    dos::Dos reader(folder);
    return reader.ReadWhole(name);
  } catch (const dos::RunError&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<std::filesystem::path> InstallFolders() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  auto dir = exe.parent_path();
  return {dir, dir / ".." / "share" / "pictdex"};
}

std::optional<std::vector<uint8_t>> FindProgramFile(const dos::Dos& catalogueFolder,
                                                    std::string_view name) {
  if (auto bytes = ReadIfReadable(catalogueFolder.Folder(), name)) return bytes;
  for (const auto& folder : InstallFolders()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) continue;
    if (auto bytes = ReadIfReadable(folder, name)) return bytes;
  }
  return std::nullopt;
}

}  // namespace shell
