#include "shell/program_files.h"

#include <unistd.h>

#include <system_error>

namespace shell {

std::vector<std::filesystem::path> InstallFolders() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  auto dir = exe.parent_path();
  return {dir, dir / ".." / "share" / "pictdex"};
}

std::optional<std::vector<uint8_t>> FindProgramFile(const dos::Dos& catalogueFolder,
                                                    std::string_view name) {
  if (auto bytes = catalogueFolder.ReadWhole(name)) return bytes;
  for (const auto& folder : InstallFolders()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) continue;
    dos::Dos installed(folder);
    if (auto bytes = installed.ReadWhole(name)) return bytes;
  }
  return std::nullopt;
}

}  // namespace shell
