#include "shell/program_commands.h"

#include "output/print.h"
#include "output/settings.h"

namespace shell {

Commands ProgramCommands() {
  Commands commands;
  commands.PrintCatalogue = output::PrintCatalogue;
  commands.EditSettings = output::EditSettings;
  return commands;
}

}  // namespace shell
