#include "shell/program_commands.h"

#include "catalogue/read_volume_screen.h"

namespace shell {

Commands ProgramCommands() {
  Commands commands;
  commands.ReadVolumeScreen = catalogue::ReadVolumeScreen;
  return commands;
}

}  // namespace shell
