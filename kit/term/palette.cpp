// Attribute bytes as terminal colours, and typed characters as code page 437.
#include "kit/term/palette.h"

#include "kit/video.h"

namespace kit::term {

int CgaToAnsi(int cga) {
  return (cga & 0x08) | ((cga & 0x01) << 2) | (cga & 0x02) | ((cga & 0x04) >> 2);
}

TermColour MapAttribute(uint8_t attr, int colours) {
  TermColour out;
  const int foreground = CgaToAnsi(attr & 0x0F);
  out.background = CgaToAnsi((attr >> 4) & 0x07);
  out.blink = (attr & 0x80) != 0;
  if (colours >= 16) {
    out.foreground = foreground;
  } else {
    out.foreground = foreground & 0x07;
    out.bold = (foreground & 0x08) != 0;
  }
  return out;
}

int PairNumber(int foreground, int background, int foregrounds) {
  const int index = background * foregrounds + foreground;
  constexpr int kDefault = 7;   // light grey (ANSI 7) on black
  if (index == kDefault) return 0;
  if (index == 0) return kDefault;
  return index;
}

CellLook LookOfCell(uint8_t ch, uint8_t attr, int foregrounds) {
  const TermColour colour = MapAttribute(attr, foregrounds == 16 ? 16 : 8);
  CellLook look;
  look.glyph = Cp437ToUnicode(ch);
  look.bold = colour.bold;
  look.blink = colour.blink;
  if (foregrounds > 0) {
    look.pair = PairNumber(colour.foreground, colour.background, foregrounds);
  } else {
    look.reverse = colour.background != 0;
  }
  return look;
}

namespace {
// Stand-ins by code: 0-31, 128-175 and 224-255 plain; 176-223 line drawing
// (double lines as single ones, the VT100 set has no other; blocks as the
// block, shades as the checkerboard).
constexpr char kLow[] = " oov*++ooooo+dd*><|!PS_|^v><L-^v";
constexpr char kAccented[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr char kLines[] = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";
constexpr char kGreek[] = "aBGpSsutFTOd8oen=+><()/~o..Vn2# ";
}  // namespace

PlainGlyph PlainGlyphOf(uint8_t ch) {
  if (ch < 32) return {false, kLow[ch]};
  if (ch < 127) return {false, static_cast<char>(ch)};
  if (ch == 127) return {false, '^'};
  if (ch < 176) return {false, kAccented[ch - 128]};
  if (ch < 224) return {true, kLines[ch - 176]};
  return {false, kGreek[ch - 224]};
}

int UnicodeToCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  for (int code = 128; code < 256; ++code) {
    if (Cp437ToUnicode(static_cast<uint8_t>(code)) == c) return code;
  }
  return -1;
}

}  // namespace kit::term
