#pragma once
// How an attribute byte of the PC text screen looks on a terminal. Pure
// functions, so the mapping is testable without one.
#include <cstdint>

namespace kit::term {

// CGA colour numbers order blue, green, red from the low bit; ANSI orders
// red, green, blue. The intensity bit (8) stays.
int CgaToAnsi(int cga);

struct TermColour {
  int foreground = 7;   // ANSI 0-15 (0-7 when the terminal has 8 colours)
  int background = 0;   // ANSI 0-7
  bool bold = false;    // the bright half of the foregrounds on an 8-colour terminal
  bool blink = false;
};

// `colours` is the terminal's number of colours (ncurses' COLORS).
TermColour MapAttribute(uint8_t attr, int colours);

// The colour pair for a foreground and background, numbered so that light grey
// on black is pair 0, the terminal's default pair. `foregrounds` is 16 or 8.
int PairNumber(int foreground, int background, int foregrounds);

// How one cell of video memory is put on the terminal: its glyph, its colour
// pair and the attributes that stand in for what colours cannot show.
struct CellLook {
  char32_t glyph = U' ';
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;   // a terminal without colours shows a background so
  bool operator==(const CellLook&) const = default;
};

// `foregrounds` as for PairNumber; 0 for a terminal without colours.
CellLook LookOfCell(uint8_t ch, uint8_t attr, int foregrounds);

// What a cell's character is on a terminal whose locale is not UTF-8: a
// character of the terminal's line-drawing set (the VT100 letter that
// names it, as ncurses' NCURSES_ACS takes it) for frames, lines and blocks,
// else the nearest plain ASCII character. Never a byte above 127.
struct PlainGlyph {
  bool lineDrawing = false;
  char ch = ' ';
  bool operator==(const PlainGlyph&) const = default;
};
PlainGlyph PlainGlyphOf(uint8_t ch);

// Code page 437 for a typed Unicode character; -1 when it has none.
int UnicodeToCp437(char32_t c);

}  // namespace kit::term
