// Whatever a disk's folder and files are named, `check` finds the catalogue
// that `read` makes sound: random names, blanks and punctuation included,
// through the real program. The seeds are fixed, so a failure comes back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "e2e/tmux.h"
#include "support/fixture.h"

namespace {

// Characters a folder or file name may hold on Linux, the awkward ones many
// times over: blanks (leading too), quotes, commas, dots, brackets, letters
// of both cases, and two-byte UTF-8 letters; in a file's name also the
// characters a path to read cannot hold (they would be a pattern).
std::string RandomName(std::mt19937& random, size_t longest, bool file) {
  static const std::vector<std::string> pieces = {
      " ", " ", " ", "\"", "'", ",", ".", ".", ";", "=", "+", "[", "]", "~", "-", "_", "!", "#", "%", "&",
      "a", "b", "z", "A", "M", "Z", "0", "7", "9", "\xc3\xa9", "\xc3\x91", "\xc3\x9f", "\\", "*", "?"};
  std::uniform_int_distribution<size_t> length(1, longest), piece(0, pieces.size() - (file ? 1 : 4));
  std::string name;
  for (size_t n = length(random); n > 0; --n) name += pieces[piece(random)];
  if (name == "." || name == "..") name += "x";
  return name;
}

int Pictdex(const std::vector<std::string>& args, std::string& out) {
  std::vector<std::string> argv{"env", "LC_ALL=C.UTF-8", PICTDEX_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  int status = 0;
  out = e2e::Run(argv, &status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadThenCheck, AnyFolderAndFileNamesMakeASoundCatalogue) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    testsupport::TempFolder folder;
    folder.WriteQuoted("GIF.CFG", {"A:", "", "", "", "*.GIF"});
    std::vector<std::string> disks;
    std::uniform_int_distribution<int> files(1, 5);
    std::uniform_int_distribution<uintmax_t> size(0, 3000000);
    for (int d = 0; d < 8; ++d) {
      const std::filesystem::path disk = folder.Path() / "disks" / std::to_string(d) / RandomName(random, 14, false);
      std::filesystem::create_directories(disk);
      for (int f = files(random); f > 0; --f) {
        const std::filesystem::path file = disk / (RandomName(random, 12, true) + (f % 2 ? ".GIF" : ".gif"));
        std::ofstream(file, std::ios::binary).put('G');
        std::filesystem::resize_file(file, size(random));
      }
      disks.push_back(disk.string());
    }
    std::vector<std::string> read{"-C", folder.Path().string(), "read"};
    read.insert(read.end(), disks.begin(), disks.end());
    std::string out;
    const int status = Pictdex(read, out);
    // Two folders may give one label: the second is refused.
    EXPECT_TRUE(status == 0 || status == 1) << out;
    EXPECT_NE(out.find("added "), std::string::npos) << out;
    EXPECT_EQ(Pictdex({"-C", folder.Path().string(), "check"}, out), 0) << out;
    EXPECT_TRUE(out.starts_with("sound: ")) << out;
  }
}

}  // namespace
