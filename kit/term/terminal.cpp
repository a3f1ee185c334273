// The terminal backend: ncurses with wide characters.
#define NCURSES_WIDECHAR 1
#include "kit/term/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cwchar>
#include <cstring>
#include <stdexcept>
#include <string>

#include "kit/events.h"
#include "kit/term/keys.h"
#include "kit/term/palette.h"
#include "kit/term/signals.h"

namespace kit::term {

namespace {

constexpr char kTooSmall[] = "Please make this terminal at least 80 columns by 25 rows";
constexpr char kQuitQuestion[] = " Do You Really Want To Quit This Program? (Y/N)";

// The locale says what the terminal shows: in UTF-8 every glyph; in any
// other only what the locale's own character set holds.
bool ChooseLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// A glyph the locale can show as it is (é in Latin-1), else none.
bool LocaleShows(char32_t glyph) {
  if (glyph < 0x80) return glyph >= 0x20 && glyph < 0x7F;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<size_t>(-1);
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

}  // namespace

TerminalBackend::TerminalBackend() {
  utf8_ = ChooseLocale();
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
  modified_.ctrlHome = ExtendedKey("kHOM5");
  modified_.ctrlEnd = ExtendedKey("kEND5");
  modified_.ctrlPgUp = ExtendedKey("kPRV5");
  modified_.ctrlPgDn = ExtendedKey("kNXT5");
  if (modified_.ctrlHome < 0) modified_.ctrlHome = KEY_MAX + 1;   // codes of our own for them
  if (modified_.ctrlEnd < 0) modified_.ctrlEnd = KEY_MAX + 2;
  AddFallbackKeys(modified_.ctrlHome, modified_.ctrlEnd);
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
    const VideoMemory::Span changed = video.Changed(r);
    if (changed.Empty()) continue;
    for (int c = changed.first; c <= changed.last; ++c) latest_[(r - 1) * kScreenColumns + c - 1] = video.At(r, c);
    VideoMemory::Span& pending = pending_[r - 1];
    pending = pending.Empty() ? changed
                              : VideoMemory::Span{std::min(pending.first, changed.first),
                                                  std::max(pending.last, changed.last)};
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
    clearok(curscr, TRUE);
    bkgdset(' ' | COLOR_PAIR(0));
    erase();
    pending_.fill(VideoMemory::Span{1, kScreenColumns});
  }
  for (int r = 0; r < kScreenRows; ++r) {
    const VideoMemory::Span span = pending_[static_cast<size_t>(r)];
    for (int c = span.first - 1; c < span.last; ++c) DrawCell(r, c, latest_[static_cast<size_t>(r * kScreenColumns + c)]);
  }
  pending_.fill(VideoMemory::Span{});
  const int wanted = cursor_.visible ? 1 : 0;
  if (wanted != cursorShown_ && curs_set(wanted) != ERR) cursorShown_ = wanted;
  move(cursor_.row - 1, cursor_.column - 1);
  refresh();
}

void TerminalBackend::ShowTooSmall(int /*rows*/, int columns) {
  if (!tooSmall_) {
    tooSmall_ = true;
    quitAsked_ = false;
    ShowLine(kTooSmall, columns);
  }
}

void TerminalBackend::ShowLine(const char* text, int columns) {
  bkgdset(' ' | COLOR_PAIR(0));
  erase();
  mvaddnstr(0, 0, text, columns);
  if (curs_set(0) != ERR) cursorShown_ = 0;
  refresh();
}

// Nothing of the screen can be seen to act on, but Esc asks the quit
// question as the main screen does; Y ends the program, any other key goes
// back to the request.
void TerminalBackend::TooSmallKey(int key) {
  const int columns = getmaxx(stdscr);
  if (!quitAsked_) {
    if (key != key::Esc) return;
    quitAsked_ = true;
    ShowLine(kQuitQuestion, columns);
    return;
  }
  if (key == 'Y' || key == 'y') throw ProgramExit{0, {}};
  quitAsked_ = false;
  ShowLine(kTooSmall, columns);
}

void TerminalBackend::DrawCell(int row, int column, Cell cell) {
  const CellLook look = LookOfCell(cell.ch, cell.attr, foregrounds_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  if (!utf8_ && !LocaleShows(look.glyph)) {
    // Frames and blocks from the terminal's line-drawing set, the rest as
    // the nearest plain character: never a byte the locale cannot show.
    const PlainGlyph plain = PlainGlyphOf(cell.ch);
    const chtype ch = plain.lineDrawing ? NCURSES_ACS(plain.ch) : static_cast<chtype>(static_cast<unsigned char>(plain.ch));
    mvaddch(row, column, ch | attrs | COLOR_PAIR(look.pair));
    return;
  }
  const wchar_t glyph[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
  cchar_t shown;
  setcchar(&shown, glyph, attrs, static_cast<short>(look.pair), nullptr);
  mvadd_wch(row, column, &shown);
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

// A terminal sends Alt and a letter as Esc with the letter right behind it;
// an Esc with nothing behind it is the Esc key. Anything else behind it is
// left for the next read.
int TerminalBackend::AltOrEsc() {
  wtimeout(stdscr, 0);
  wint_t next = 0;
  const int got = wget_wch(stdscr, &next);
  if (got == OK) {
    if (const int alt = key::AltKey(static_cast<int>(next)); alt != 0) return alt;
    unget_wch(static_cast<wchar_t>(next));
  } else if (got == KEY_CODE_YES) {
    ungetch(static_cast<int>(next));
  }
  return key::Esc;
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
  if (got == KEY_CODE_YES && ch == KEY_MOUSE) {
    in = MapMouse();
    return tooSmall_ ? Input{} : in;
  }
  int key = -1;
  if (got == KEY_CODE_YES) {
    const char* name = keyname(static_cast<int>(ch));
    key = KeyFromCode(static_cast<int>(ch), name != nullptr ? name : "", modified_);
  } else {
    key = KeyFromCharacter(static_cast<char32_t>(ch));
    if (key == key::Esc) key = AltOrEsc();
  }
  if (key < 0) return in;
  if (tooSmall_) {
    TooSmallKey(key);
    return in;
  }
  in.type = Input::Type::Key;
  in.key = key;
  return in;
}

}  // namespace kit::term
