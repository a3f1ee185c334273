#include "shell/program_commands.h"

namespace shell {

Commands ProgramCommands() {
  Commands commands;
  return commands;
}

}  // namespace shell
