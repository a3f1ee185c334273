// pictdexrc: compiles the readable sources in res/ into PICTDEX.API and
// PICTDEX.HLP, and dumps either file back as text.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/pictdexrc/build.h"
#include "tools/pictdexrc/dump.h"

namespace {

// Returns 2, the same code as a name with a bad extension.
int Usage() {
  std::cerr << "usage: pictdexrc build <res folder> <output folder>\n"
               "       pictdexrc dump <file.API | file.HLP>\n";
  return 2;
}

// Returns 2 for a name that is neither .API nor .HLP, 1 for a file that cannot be opened, and
// otherwise 0, even when the dump reports damage.
int Dump(const std::string& name) {
  const auto kind = pictdexrc::KindOfFile(name);
  if (!kind) {
    std::cerr << name << ": the name must end in .API or .HLP\n";
    return 2;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    std::cerr << name << ": cannot be read\n";
    return 1;
  }
  // Reads the whole file as raw bytes.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::cout << (*kind == pictdexrc::FileKind::kApi ? pictdexrc::DumpApi(bytes) : pictdexrc::DumpHelp(bytes));
  return 0;
}

}  // namespace

// Accepts exactly "build" with two folders or "dump" with one file, and prints the usage
// otherwise. The result of BuildResources becomes the exit code.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "build") return pictdexrc::BuildResources(args[1], args[2], std::cerr);
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  return Usage();
}
