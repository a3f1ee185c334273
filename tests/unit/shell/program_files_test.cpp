// Finding the program's own files: a copy that cannot be read is no run-time
// error of the program (the kit keeps its own error code for loads).
#include "shell/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixture.h"

namespace shell {
namespace {

TEST(ProgramFiles, AReadableCopyIsFoundAndAnUnreadableOneCountsAsAbsent) {
  struct Case { const char* name; bool directory; bool found; };
  const Case cases[] = {
      {"PICTDEX.ZZ1", false, true},   // a file: its bytes, found in any case
      {"PICTDEX.ZZ2", true, false},   // a folder by that name cannot be read
      {"PICTDEX.ZZ3", false, false},  // nothing by that name anywhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    if (c.directory) {
      std::filesystem::create_directory(folder.Path() / c.name);
    } else if (c.found) {
      folder.Write(c.name, "bytes");
    }
    // The program's handler would show a dialog; here it only records and gives up.
    struct Handled {};
    int handled = 0;
    dos::Dos dos(folder.Path(), [&](int) {
      ++handled;
      throw Handled{};
    });
    std::string lower = c.name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::optional<std::vector<uint8_t>> bytes;
    try {
      bytes = FindProgramFile(dos, lower);
    } catch (const Handled&) {
    }
    EXPECT_EQ(bytes.has_value(), c.found);
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "bytes");
    }
    EXPECT_EQ(handled, 0);
  }
}

}  // namespace
}  // namespace shell
