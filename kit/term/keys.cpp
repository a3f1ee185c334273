// Terminal keys as the kit's keys.
#define NCURSES_WIDECHAR 1
#include "kit/term/keys.h"

#include <curses.h>

#include "kit/backend.h"
#include "kit/term/palette.h"

namespace kit::term {

int KeyFromCode(int code, std::string_view name, const ModifiedKeyCodes& modified) {
  // Codes found at start-up are checked before the fixed table, so they win over any case below.
  if (code == modified.ctrlHome) return key::CtrlHome;
  if (code == modified.ctrlEnd) return key::CtrlEnd;
  if (code == modified.ctrlPgUp) return key::CtrlPgUp;
  if (code == modified.ctrlPgDn) return key::CtrlPgDn;
  // F1 to F10 are consecutive codes: F3 gives key::F1 + 2.
  if (code >= KEY_F(1) && code <= KEY_F(10)) return key::F1 + (code - KEY_F(1));
  switch (code) {
    case KEY_F(11): return key::Ext + 133;
    case KEY_F(12): return key::Ext + 134;
    case KEY_UP: return key::Up;
    case KEY_DOWN: return key::Down;
    case KEY_LEFT: return key::Left;
    case KEY_RIGHT: return key::Right;
    // The keypad corners A1, A3, C1 and C3 act as Home, PgUp, End and PgDn. Find and Select act as
    // Home and End.
    case KEY_PPAGE: case KEY_A3: return key::PgUp;
    case KEY_NPAGE: case KEY_C3: return key::PgDn;
    case KEY_HOME: case KEY_A1: case KEY_FIND: return key::Home;
    case KEY_END: case KEY_C1: case KEY_SELECT: return key::End;
    case KEY_BTAB: return key::ShiftTab;
    case KEY_IC: return key::Ins;
    case KEY_DC: return key::Del;
    case KEY_BACKSPACE: return key::Backspace;
    case KEY_ENTER: return key::Enter;
    default: break;
  }
  // Terminals that give Ctrl+Home and Ctrl+End codes of their own name them so.
  if (name == "kHOM5") return key::CtrlHome;
  if (name == "kEND5") return key::CtrlEnd;
  return -1;
}

int KeyFromCharacter(char32_t ch) {
  switch (ch) {
    // Both carriage return and line feed count as Enter.
    case U'\r': case U'\n': return key::Enter;
    case 27: return key::Esc;
    case U'\t': return key::Tab;
    // Backspace arrives as 8 or 127 depending on the terminal.
    case 8: case 127: return key::Backspace;
    default: break;
  }
  // Any other control code passes through unchanged: Ctrl+A gives 1.
  if (ch < 32) return static_cast<int>(ch);   // Ctrl and a letter
  return UnicodeToCp437(ch);
}

}  // namespace kit::term
