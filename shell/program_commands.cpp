/*
 * Fills a Commands value with the catalogue and output routines, one per member of the same name,
 * and returns it by value, so each caller gets its own table.
 */
#include "shell/program_commands.h"

#include "catalogue/delete_volume.h"
#include "catalogue/read_volume_screen.h"
#include "output/list_catalogue.h"
#include "output/print.h"
#include "output/settings.h"

namespace shell {

Commands ProgramCommands() {
  Commands commands;
  commands.ReadVolumeScreen = catalogue::ReadVolumeScreen;
  commands.DeleteVolume = catalogue::DeleteVolume;
  commands.ListCatalogue = output::ListCatalogue;
  commands.PrintCatalogue = output::PrintCatalogue;
  commands.EditSettings = output::EditSettings;
  return commands;
}

}  // namespace shell
