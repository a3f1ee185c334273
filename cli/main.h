#pragma once
// The command line around the program: without a command it is the program
// itself; -C names the catalogue folder for any of them.
#include <filesystem>
#include <functional>
#include <iosfwd>

namespace cli {

// Runs the program on the catalogue in that folder; its exit status.
using ProgramRunner = std::function<int(const std::filesystem::path& folder)>;

// Parses the arguments and runs the command, or the program when none is
// named. Usage errors give exit status 2, like every other trouble.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const ProgramRunner& program);

}  // namespace cli
