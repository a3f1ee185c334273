/*
 * Decides whether the program can run its screen. Both descriptors must be terminals and TERM must
 * be set. The terminal description must also have cursor addressing and must not be marked
 * generic; on any failure, `why` gets a one-line reason. The second overload applies the same test
 * to standard input, standard output and the environment's TERM.
 */
#include "kit/term/needs_terminal.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace kit::term {

bool UsableTerminal(int inputFd, int outputFd, const char* term, std::string& why) {
  if (!::isatty(inputFd) || !::isatty(outputFd)) {
    why = "needs a terminal for its screen, and its input or output is not one";
    return false;
  }
  if (term == nullptr || *term == '\0') {
    why = "needs a terminal for its screen, and TERM is not set";
    return false;
  }
  // Only a look at the terminal's description; nothing is sent to it.
  int found = 0;
  // setupterm replaces cur_term, so the current terminal is saved here and restored afterwards,
  // whether setup worked or not.
  TERMINAL* saved = cur_term;
  bool addressable = false;
  if (setupterm(term, outputFd, &found) == OK) {
    const char* cup = tigetstr("cup");
    // tigetstr gives null when the capability is absent and -1 when it is not a string; either
    // counts as unable to place the cursor.
    addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && !tigetflag("gn");
    del_curterm(cur_term);
  }
  set_curterm(saved);
  if (!addressable) {
    why = std::string("needs a terminal that can place the cursor, and TERM=") + term + " is not known as one";
    return false;
  }
  return true;
}

bool UsableTerminal(std::string& why) {
  return UsableTerminal(STDIN_FILENO, STDOUT_FILENO, std::getenv("TERM"), why);
}

}  // namespace kit::term
