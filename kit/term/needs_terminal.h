#pragma once
// The screen program draws and reads through a terminal. Started from a
// script, a pipe or a service it would write screen codes into the pipe and
// wait for keys that never come; it says so and ends instead.
#include <string>

namespace kit::term {

// True when `inputFd` and `outputFd` are one terminal's and `term` (the
// TERM value, possibly null) names a terminal that can place the cursor;
// otherwise false, with a one-line reason in `why`.
bool UsableTerminal(int inputFd, int outputFd, const char* term, std::string& why);

// The same for the program's own standard input, output and TERM.
bool UsableTerminal(std::string& why);

}  // namespace kit::term
