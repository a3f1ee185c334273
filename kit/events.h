#pragma once
// The events of KitEvent(0), and the way the kit ends the program.
#include <string>
#include <utility>

#include "kit/unwind.h"

namespace kit {

enum EventType : int {
  kEvNone = 0,
  kEvResized = 4,
  kEvCloseBox = 5,
  kEvButton = 12,
  kEvMenu = 14,
  kEvEnter = 15,
  kEvEsc = 16,
  kEvIdle = 17,
  kEvHelp = 18,
  kEvKey = 19,            // a key nobody took; LastKey() tells which
  kEvClick = 20,          // a left click nobody took
  kEvHelpClick = 21,      // a click on the help window or its "< Ok >"
  kEvLeft = 101, kEvRight = 102, kEvUp = 103, kEvDown = 104, kEvPgUp = 105, kEvPgDn = 106,
  kEvHome = 107, kEvEnd = 108, kEvCtrlHome = 111, kEvCtrlEnd = 112,
  kEvRightButton = 200,
};

// Thrown to end the program with an exit code (the kit's own fatal messages,
// the program's orderly end). main() restores the terminal and exits; a
// fatal message, shown on a screen that restoring takes away, is said again
// on the error output.
struct ProgramExit : Unwind {
  ProgramExit(int code = 0, std::string message = {}) : code(code), message(std::move(message)) {}
  int code;
  std::string message;
};

}  // namespace kit
