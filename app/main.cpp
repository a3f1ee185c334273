// Wiring only: the terminal, the clock, the catalogue folder and the program.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "kit/kit.h"
#include "kit/term/needs_terminal.h"
#include "kit/term/terminal.h"
#include "shell/program.h"
#include "shell/program_commands.h"

int main() {
  std::error_code ec;
  const auto folder = std::filesystem::current_path(ec);
  if (ec) {
    std::fprintf(stderr, "pictdex: cannot read the current folder: %s\n", ec.message().c_str());
    return 1;
  }
  try {
    kit::SystemClock clock;
    if (std::string why; !kit::term::UsableTerminal(why)) {
      std::fprintf(stderr, "pictdex: %s\n", why.c_str());
      return 2;
    }
    kit::term::TerminalBackend terminal;
    kit::Kit kit(terminal, clock);
    dos::Dos dos(folder);
    shell::Program program(kit, dos, shell::ProgramCommands());
    try {
      program.StartProgram();
    } catch (const kit::ProgramExit& exit) {
      terminal.Shutdown();
      if (!exit.message.empty()) std::fprintf(stderr, "pictdex: %s\n", exit.message.c_str());
      return exit.code;
    } catch (...) {
      terminal.Shutdown();
      throw;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pictdex: %s\n", e.what());
    return 1;
  }
}
