#pragma once
// What a key read from the terminal is to the kit. Pure functions over
// ncurses' key codes and characters, so the mapping is testable as a table.
#include <string_view>

namespace kit::term {

// Codes the terminal gives Ctrl+Home, Ctrl+End, Ctrl+PgUp and Ctrl+PgDn,
// found at start-up (they differ from terminal to terminal); -1: none.
struct ModifiedKeyCodes {
  int ctrlHome = -1, ctrlEnd = -1, ctrlPgUp = -1, ctrlPgDn = -1;
};

// A function or cursor key (wget_wch's KEY_CODE_YES): its ncurses code and
// keyname(); -1 for keys the kit has no use for.
int KeyFromCode(int code, std::string_view name, const ModifiedKeyCodes& modified);

// A typed character: Enter, Esc, Tab and Backspace by their usual codes,
// Ctrl and a letter as itself, anything else as its code page 437 code;
// -1 for a character code page 437 does not have.
int KeyFromCharacter(char32_t ch);

}  // namespace kit::term
