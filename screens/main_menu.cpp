/*
 * Builds the main menu's table, which ties each menu code to the screen it opens and to whether
 * that code is refused while there is no catalogue, and lets the table be searched, rewired or
 * blanked.
 */
#include "screens/main_menu.h"

#include "resources/contract.h"
#include "screens/delete_volume.h"
#include "screens/edit_settings.h"
#include "screens/list_catalogue.h"
#include "screens/print_catalogue.h"
#include "screens/read_volume.h"

namespace screens {

MenuCommands MainMenuCommands() {
  namespace code = res::MenuCode;
  return MenuCommands({
      {code::ReadVolume, false, ReadVolumeScreen},
      {code::DeleteVolume, true, DeleteVolume},
      {code::ListCatalogue, true, ListCatalogue},
      {code::PrintCatalogue, true, PrintCatalogue},
      {code::EditSettings, false, EditSettings},
  });
}

const MenuCommand* MenuCommands::Find(int code) const {
  for (const MenuCommand& command : table_)
    if (command.code == code) return &command;
  return nullptr;
}

MenuCommands& MenuCommands::Open(int code, Screen screen) {
  for (MenuCommand& command : table_)
    if (command.code == code) command.open = std::move(screen);
  return *this;
}

MenuCommands MenuCommands::Blank() const {
  // The copy keeps each code and its needsCatalogue flag, so the refusal with a beep still happens
  // while the screens do nothing.
  MenuCommands blank = *this;
  for (MenuCommand& command : blank.table_) command.open = [](context::Context&) {};
  return blank;
}

}  // namespace screens
