// pictdexrc-contract: writes the header of names the program shares with
// res/ (tools/pictdexrc/contract.h). It is built before the rest of
// pictdexrc, whose requirements are written in those names.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/pictdexrc/contract.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pictdexrc-contract <res folder> <header>\n";
    return 2;
  }
  const fs::path res = argv[1], header = argv[2];
  pictdexrc::Faults faults;
  std::string text;
  try {
    std::vector<fs::path> screenFiles;
    for (const auto& entry : fs::directory_iterator(res / "screens"))
      if (entry.path().extension() == ".toml") screenFiles.push_back(entry.path());
    std::sort(screenFiles.begin(), screenFiles.end());
    std::vector<pictdexrc::ScreenSource> screens;
    for (const fs::path& file : screenFiles) screens.push_back(pictdexrc::LoadScreen(file));
    text = pictdexrc::ContractHeader(pictdexrc::LoadMenuFile(res / "menus.toml"),
                                     pictdexrc::LoadFormFile(res / "forms.toml"), screens, faults);
  } catch (const pictdexrc::SourceError& e) {
    faults.push_back(e.GetFault());
  }
  for (const pictdexrc::Fault& f : faults) std::cerr << f.Text() << "\n";
  if (!faults.empty()) return 1;

  // Rewritten only when it changes, so an edit of a caption recompiles nothing.
  std::ifstream old(header, std::ios::binary);
  if (old && std::string(std::istreambuf_iterator<char>(old), {}) == text) return 0;
  fs::create_directories(header.parent_path());
  std::ofstream out(header, std::ios::binary | std::ios::trunc);
  out << text;
  return out.flush() ? 0 : 1;
}
