#pragma once
// What the main menu's codes open: one line of the table a command screen.
// Quit is not here: its confirmation and the end are the shell's own.
#include <functional>
#include <vector>

#include "context/context.h"

namespace screens {

// A command screen: takes over the screen and returns when it has been left.
using Screen = std::function<void(context::Context&)>;

struct MenuCommand {
  int code;              // res::MenuCode
  bool needsCatalogue;   // refused with a beep while there is no catalogue
  Screen open;
};

class MenuCommands {
 public:
  MenuCommands() = default;   // no code opens anything
  explicit MenuCommands(std::vector<MenuCommand> table) : table_(std::move(table)) {}

  // nullptr for a code that opens nothing.
  const MenuCommand* Find(int code) const;
  // What a code opens instead (tests put stand-ins in place of the screens).
  MenuCommands& Open(int code, Screen screen);
  // The same codes, each opening nothing.
  MenuCommands Blank() const;

 private:
  std::vector<MenuCommand> table_;
};

// The program's screens.
MenuCommands MainMenuCommands();

}  // namespace screens
