#pragma once
// Putting the terminal back on every way out: interrupt, termination, hang-up
// (restore, then end as the signal would) and crashes (restore, then let the
// signal do its work). A resumed program repaints.
#include <string_view>

namespace kit::term {

// Before ncurses changes anything: remember the terminal's line settings.
void SaveLineSettings();
// Once the screen is set up: the bytes that undo it; installs the handlers.
void ArmRestore(std::string_view bytes);
// At a normal end: the handlers go, the signals act as before.
void DisarmRestore();
// True once after the program was continued (fg after Ctrl+Z).
bool TakeResumed();

}  // namespace kit::term
