#pragma once
// A catalogue folder of its own for one test, removed afterwards.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pictdex-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes `lines` each as a quoted text and CR LF, the way the program writes.
  void WriteQuoted(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const auto& line : lines) bytes += "\"" + line + "\"\r\n";
    Write(name, bytes);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  // Every entry, hidden ones too, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // The folder's lock file stays for good and holds nothing.
    for (const auto& e : std::filesystem::directory_iterator(path_))
      if (e.path().filename() != ".pictdex.lock") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The settings file a fresh installation has.
  void WriteDefaultSettings() const { WriteQuoted("GIF.CFG", {"A:", "", "", "", "*.GIF"}); }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
