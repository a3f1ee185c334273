// The terminal backend: ncurses with wide characters.
#define NCURSES_WIDECHAR 1
#include "kit/term/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <stdexcept>
#include <string>

#include "kit/term/palette.h"
#include "kit/term/signals.h"

namespace kit::term {

namespace {

constexpr char kTooSmall[] = "Please make this terminal at least 80 columns by 25 rows";

// The glyphs need a UTF-8 locale; a terminal set to plain C is nearly always
// able to show UTF-8 all the same.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
  }
}

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// What undoes our screen set-up, for the signal handlers.
std::string RestoreBytes() {
  std::string bytes = Capability("sgr0");
  const std::string mouse = Capability("XM");
  if (!mouse.empty()) {
    bytes += tiparm(mouse.c_str(), 0);
  } else if (!Capability("kmous").empty()) {
    bytes += "\033[?1000l";
  }
  bytes += Capability("rmkx");
  bytes += Capability("cnorm");
  bytes += Capability("rmcup");
  return bytes;
}

// Keys that only some terminals name, found through their terminfo names.
int ExtendedKey(const char* name) {
  const std::string sequence = Capability(name);
  if (sequence.empty()) return -1;
  const int code = key_defined(sequence.c_str());
  return code > 0 ? code : -1;
}

// Sequences of the usual terminals for keys their terminfo entry may not
// name (a terminal that is not quite what TERM says, as inside multiplexers).
// A sequence that already means something is left alone.
void AddKey(const char* sequence, int code) {
  if (code > 0 && key_defined(sequence) == 0) define_key(sequence, code);
}

void AddFallbackKeys(int ctrlHome, int ctrlEnd) {
  for (const char* s : {"\033[1~", "\033[7~", "\033[H", "\033OH"}) AddKey(s, KEY_HOME);
  for (const char* s : {"\033[4~", "\033[8~", "\033[F", "\033OF"}) AddKey(s, KEY_END);
  AddKey("\033[Z", KEY_BTAB);
  for (const char* s : {"\033[1;5H", "\033[7^"}) AddKey(s, ctrlHome);
  for (const char* s : {"\033[1;5F", "\033[8^"}) AddKey(s, ctrlEnd);
}

int MapCharacter(wint_t ch) {
  switch (ch) {
    case L'\r': case L'\n': return key::Enter;
    case 27: return key::Esc;
    case L'\t': return key::Tab;
    case 8: case 127: return key::Backspace;
    default: break;
  }
  if (ch < 32) return static_cast<int>(ch);   // Ctrl and a letter
  return UnicodeToCp437(static_cast<char32_t>(ch));
}

}  // namespace

TerminalBackend::TerminalBackend() {
  ChooseLocale();
  SaveLineSettings();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) throw std::runtime_error("cannot use this terminal");
  active_ = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  if (has_colors() && start_color() == OK) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    if (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) {
      foregrounds_ = 16;
    } else if (COLOR_PAIRS >= 8 * 8) {
      foregrounds_ = 8;
    }
    for (int bg = 0; bg < 8 && foregrounds_ > 0; ++bg) {
      for (int fg = 0; fg < foregrounds_; ++fg) {
        const int pair = PairNumber(fg, bg, foregrounds_);
        if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
      }
    }
  }
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED, nullptr);
  mouseinterval(0);   // presses and releases, never merged into clicks
  ctrlHome_ = ExtendedKey("kHOM5");
  ctrlEnd_ = ExtendedKey("kEND5");
  ctrlPgUp_ = ExtendedKey("kPRV5");
  ctrlPgDn_ = ExtendedKey("kNXT5");
  if (ctrlHome_ < 0) ctrlHome_ = KEY_MAX + 1;   // codes of our own for them
  if (ctrlEnd_ < 0) ctrlEnd_ = KEY_MAX + 2;
  AddFallbackKeys(ctrlHome_, ctrlEnd_);
  ArmRestore(RestoreBytes());
  for (Cell& cell : latest_) cell = Cell{};
  Paint(true);
}

TerminalBackend::~TerminalBackend() { Shutdown(); }

void TerminalBackend::Shutdown() {
  if (!active_) return;
  active_ = false;
  DisarmRestore();
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
}

void TerminalBackend::Present(const VideoMemory& video, const CursorState& cursor) {
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) latest_[(r - 1) * kScreenColumns + c - 1] = video.At(r, c);
  }
  cursor_ = cursor;
  if (!active_) return;
  Paint(TakeResumed());
}

void TerminalBackend::Beep() {
  if (active_) beep();
}

void TerminalBackend::Paint(bool everything) {
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (rows < kScreenRows || columns < kScreenColumns) {
    ShowTooSmall(rows, columns);
    return;
  }
  if (everything || tooSmall_) {
    tooSmall_ = false;
    drawnValid_ = false;
    clearok(curscr, TRUE);
    bkgdset(' ' | COLOR_PAIR(0));
    erase();
  }
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const size_t i = static_cast<size_t>(r * kScreenColumns + c);
      if (drawnValid_ && drawn_[i] == latest_[i]) continue;
      DrawCell(r, c, latest_[i]);
      drawn_[i] = latest_[i];
    }
  }
  drawnValid_ = true;
  const int wanted = cursor_.visible ? 1 : 0;
  if (wanted != cursorShown_ && curs_set(wanted) != ERR) cursorShown_ = wanted;
  move(cursor_.row - 1, cursor_.column - 1);
  refresh();
}

void TerminalBackend::ShowTooSmall(int /*rows*/, int columns) {
  if (!tooSmall_) {
    tooSmall_ = true;
    drawnValid_ = false;
    bkgdset(' ' | COLOR_PAIR(0));
    erase();
    mvaddnstr(0, 0, kTooSmall, columns);
    if (curs_set(0) != ERR) cursorShown_ = 0;
    refresh();
  }
}

void TerminalBackend::DrawCell(int row, int column, Cell cell) {
  const TermColour colour = MapAttribute(cell.attr, foregrounds_ == 16 ? 16 : 8);
  attr_t attrs = A_NORMAL;
  if (colour.bold) attrs |= A_BOLD;
  if (colour.blink) attrs |= A_BLINK;
  int pair = 0;
  if (foregrounds_ > 0) {
    pair = PairNumber(colour.foreground, colour.background, foregrounds_);
  } else if (colour.background != 0) {
    attrs |= A_REVERSE;
  }
  const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t shown;
  setcchar(&shown, glyph, attrs, static_cast<short>(pair), nullptr);
  mvadd_wch(row, column, &shown);
}

int TerminalBackend::MapKeyCode(int code) const {
  if (code == ctrlHome_) return key::CtrlHome;
  if (code == ctrlEnd_) return key::CtrlEnd;
  if (code == ctrlPgUp_) return key::CtrlPgUp;
  if (code == ctrlPgDn_) return key::CtrlPgDn;
  if (code >= KEY_F(1) && code <= KEY_F(10)) return key::F1 + (code - KEY_F(1));
  switch (code) {
    case KEY_F(11): return key::Ext + 133;
    case KEY_F(12): return key::Ext + 134;
    case KEY_UP: return key::Up;
    case KEY_DOWN: return key::Down;
    case KEY_LEFT: return key::Left;
    case KEY_RIGHT: return key::Right;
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
  const char* name = keyname(code);
  if (name != nullptr) {
    if (std::strcmp(name, "kHOM5") == 0) return key::CtrlHome;
    if (std::strcmp(name, "kEND5") == 0) return key::CtrlEnd;
  }
  return -1;
}

Input TerminalBackend::MapMouse() {
  MEVENT event{};
  Input in;
  if (getmouse(&event) != OK) return in;
  if (event.y >= kScreenRows || event.x >= kScreenColumns) return in;   // beside the screen
  in.row = event.y + 1;
  in.column = event.x + 1;
  if (event.bstate & BUTTON1_PRESSED) {
    in.type = Input::Type::MouseDown;
  } else if (event.bstate & BUTTON1_RELEASED) {
    in.type = Input::Type::MouseUp;
  } else if (event.bstate & BUTTON3_PRESSED) {
    in.type = Input::Type::MouseDown;
    in.right = true;
  }
  return in;
}

Input TerminalBackend::Read(int timeoutMs) {
  Input in;
  if (!active_) return in;
  if (TakeResumed()) Paint(true);
  wtimeout(stdscr, timeoutMs < 0 ? -1 : timeoutMs);
  wint_t ch = 0;
  const int got = wget_wch(stdscr, &ch);
  if (got == ERR) return in;
  if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
    Paint(true);
    in.type = Input::Type::Resize;
    return in;
  }
  if (tooSmall_) return in;   // nothing of the screen can be seen to act on
  if (got == KEY_CODE_YES && ch == KEY_MOUSE) return MapMouse();
  const int key = got == KEY_CODE_YES ? MapKeyCode(static_cast<int>(ch)) : MapCharacter(ch);
  if (key < 0) return in;
  in.type = Input::Type::Key;
  in.key = key;
  return in;
}

}  // namespace kit::term
