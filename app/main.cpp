// Wiring only: the command line, and for the program the terminal, the
// clock, the catalogue folder and the program itself.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "catalogue/file_names.h"
#include "cli/main.h"
#include "dos/dos.h"
#include "dos/names.h"
#include "dos/printer.h"
#include "kit/kit.h"
#include "kit/term/needs_terminal.h"
#include "kit/term/terminal.h"
#include "screens/main_menu.h"
#include "shell/program.h"

namespace {

// The program's own message about missing program files cannot say which
// one; once the terminal is back, name the remedy when it is the settings.
void HintWhenSettingsMissing(const std::filesystem::path& folder) {
  if (!dos::FindNoCase(folder, catalogue::kSettingsFile))
    std::fprintf(stderr, "pictdex: no %s in this folder; `pictdex init` writes one\n",
                 std::string(catalogue::kSettingsFile).c_str());
}

int RunProgram(const std::filesystem::path& folder) {
  // The catalogue folder is the current folder, as the program has always had it.
  if (::chdir(folder.c_str()) != 0) {
    std::perror("pictdex");
    return 2;
  }
  // LPT1: PICTDEX_PRINTER when set, else what this machine has (README).
  auto printer = dos::ChooseLpt1(std::getenv("PICTDEX_PRINTER"), folder);
  if (!printer) {
    std::fprintf(stderr, "pictdex: PICTDEX_PRINTER must be cups:NAME, device:PATH or file:PATH\n");
    return 2;   // a usage error, as the command line's are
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
    shell::Program program(kit, dos, screens::MainMenuCommands());
    program.Context().SetPrinter(std::move(printer));
    try {
      program.StartProgram();
    } catch (const kit::ProgramExit& exit) {
      terminal.Shutdown();
      if (!exit.message.empty()) std::fprintf(stderr, "pictdex: %s\n", exit.message.c_str());
      HintWhenSettingsMissing(folder);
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

}  // namespace

int main(int argc, char** argv) {
  // Names typed and shown on the command line are in the locale's encoding.
  std::setlocale(LC_ALL, "");
  // A reader that goes away (a printer's pipe, a pager) is a failed write to
  // report, never a reason to die with the terminal left raw.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  int status = cli::Main(argc, argv, std::cout, std::cerr, RunProgram);
  std::cout.flush();
  // Some files take the written bytes only at close (a network share): a
  // failure there is a failed answer too. A stdout never opened is not.
  if (::close(STDOUT_FILENO) != 0 && errno != EBADF && status != 2) {
    std::perror("pictdex: standard output");
    status = 2;
  }
  return status;
}
