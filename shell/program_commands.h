#pragma once
// The program's own commands behind the main menu's codes.
#include "shell/commands.h"

namespace shell {

Commands ProgramCommands();

}  // namespace shell
