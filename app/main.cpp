// Wiring only: the terminal, the clock, the catalogue folder and the program.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "app/printer_port.h"
#include "dos/dos.h"
#include "kit/kit.h"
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
  // LPT1: PICTDEX_PRINTER when set, else what this machine has (README).
  auto printer = dos::ChooseLpt1(std::getenv("PICTDEX_PRINTER"), folder);
  if (!printer) {
    std::fprintf(stderr, "pictdex: PICTDEX_PRINTER must be cups:NAME, device:PATH or file:PATH\n");
    return 1;
  }
  try {
    kit::SystemClock clock;
    kit::term::TerminalBackend terminal;
    kit::Kit kit(terminal, clock);
    kit.SetPrinterPort(std::make_shared<app::Lpt1Port>(std::move(printer)));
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
