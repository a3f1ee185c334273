#pragma once
// The command line around the program: without a command it is the program
// itself; -C names the catalogue folder for any of them.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <system_error>

namespace cli {

// Runs the program on the catalogue in that folder; its exit status.
using ProgramRunner = std::function<int(const std::filesystem::path& folder)>;

// Parses the arguments and runs the command, or the program when none is
// named. Usage errors give exit status 2, like every other trouble.
// Why a catalogue folder cannot be worked in, in the system's words: it is
// missing, it is no folder, or its entries cannot be read; none when it can.
std::error_code FolderProblem(const std::filesystem::path& folder);

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const ProgramRunner& program);

}  // namespace cli
