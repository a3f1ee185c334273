/*
 * Turns the video memory into one SVG string. Each row is drawn in three passes: background
 * rectangles merged over runs of equal background colour, rectangles for the block and shade
 * characters, and text elements for the remaining glyphs, grouped by foreground colour. Every cell
 * maps to a 9x16 pixel box, and rows and columns are 1-based, as At takes them. Later passes paint
 * over earlier ones, so the backgrounds must come first.
 */
#include "tools/screenshot/svg.h"

#include <cstdio>

#include "resources/cp437.h"

namespace screenshot {
namespace {

// Column c starts at x = (c-1)*9, and row r starts at y = (r-1)*16.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

const char* Cga(int colour) {
  static constexpr const char* kPalette[16] = {
      "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
      "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
  // Masking keeps any index inside the sixteen entries.
  return kPalette[colour & 15];
}

int Foreground(uint8_t attr) { return attr & 15; }
// Bit 7 is dropped, so backgrounds come only from the first eight colours. For example, attribute
// 0x1E gives foreground 14 (#ffff55) on background 1 (#0000aa).
int Background(uint8_t attr) { return (attr >> 4) & 7; }

// Blocks and shades are drawn as rectangles: fonts rarely fill the cell.
struct Block {
  double x, y, w, h, opacity;
};
// The fields are fractions of a cell: the full block, the upper and lower halves, the left and
// right halves, and three shades drawn as a full cell at opacity 0.25, 0.5 or 0.75.
bool BlockOf(uint8_t ch, Block& b) {
  switch (ch) {
    case 219: b = {0, 0, 1, 1, 1}; return true;
    case 223: b = {0, 0, 1, 0.5, 1}; return true;
    case 220: b = {0, 0.5, 1, 0.5, 1}; return true;
    case 221: b = {0, 0, 0.5, 1, 1}; return true;
    case 222: b = {0.5, 0, 0.5, 1, 1}; return true;
    case 176: b = {0, 0, 1, 1, 0.25}; return true;
    case 177: b = {0, 0, 1, 1, 0.5}; return true;
    case 178: b = {0, 0, 1, 1, 0.75}; return true;
    default: return false;
  }
}

// Escapes the XML specials and otherwise encodes the code point as one to three bytes of UTF-8.
// For example, U+00E9 becomes 0xC3 0xA9.
std::string Escaped(char32_t c) {
  if (c == '&') return "&amp;";
  if (c == '<') return "&lt;";
  if (c == '>') return "&gt;";
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) return {static_cast<char>(0xc0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3f))};
  return {static_cast<char>(0xe0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3f)),
          static_cast<char>(0x80 | (c & 0x3f))};
}

std::string Number(double v) {
  char buf[32];
  // %g drops trailing zeros, so 0.5*16 prints as "8" and 4.5 as "4.5".
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::string ScreenSvg(const kit::VideoMemory& video) {
  const int width = kit::kScreenColumns * kCellWidth, height = kit::kScreenRows * kCellHeight;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
                    " " + std::to_string(height) + "\" font-family=\"'DejaVu Sans Mono', 'Liberation Mono', monospace\" font-size=\"14\">\n";
  for (int row = 1; row <= kit::kScreenRows; ++row) {
    const int y = (row - 1) * kCellHeight;
    // Backgrounds: one rectangle per run of a colour.
    for (int column = 1; column <= kit::kScreenColumns;) {
      int bg = Background(video.At(row, column).attr);
      int end = column;
      while (end <= kit::kScreenColumns && Background(video.At(row, end).attr) == bg) ++end;
      svg += "<rect x=\"" + std::to_string((column - 1) * kCellWidth) + "\" y=\"" + std::to_string(y) +
             "\" width=\"" + std::to_string((end - column) * kCellWidth) + "\" height=\"" +
             std::to_string(kCellHeight) + "\" fill=\"" + Cga(bg) + "\"/>\n";
      column = end;
    }
    // Blocks and shades; runs of one that fills its cell's width make one rectangle.
    for (int column = 1; column <= kit::kScreenColumns;) {
      kit::Cell cell = video.At(row, column);
      Block b;
      if (!BlockOf(cell.ch, b)) {
        ++column;
        continue;
      }
      int end = column + 1;
      // Only full-width blocks merge, so three adjacent 219 cells in one colour become one
      // rectangle 27 wide. A half-width block stays one cell, since merging would stretch it
      // across the gaps.
      if (b.w == 1)
        while (end <= kit::kScreenColumns && video.At(row, end).ch == cell.ch &&
               Foreground(video.At(row, end).attr) == Foreground(cell.attr))
          ++end;
      // Offsetting by b.x places the right half block 4.5 pixels into its cell.
      svg += "<rect x=\"" + Number((column - 1 + b.x) * kCellWidth) + "\" y=\"" + Number(y + b.y * kCellHeight) +
             "\" width=\"" + Number(b.w * (end - column) * kCellWidth) + "\" height=\"" + Number(b.h * kCellHeight) +
             "\" fill=\"" + Cga(Foreground(cell.attr)) + "\"" +
             (b.opacity < 1 ? " fill-opacity=\"" + Number(b.opacity) + "\"" : std::string()) + "/>\n";
      column = end;
    }
    // Glyphs: one text element per run of a foreground colour, every
    // character placed at its own cell.
    for (int column = 1; column <= kit::kScreenColumns;) {
      kit::Cell cell = video.At(row, column);
      Block b;
      // Spaces, 0 and 255 draw nothing over the background, and blocks were drawn in the previous
      // pass.
      if (cell.ch == ' ' || cell.ch == 0 || cell.ch == 255 || BlockOf(cell.ch, b)) {
        ++column;
        continue;
      }
      int fg = Foreground(cell.attr);
      std::string xs, text;
      for (; column <= kit::kScreenColumns; ++column) {
        kit::Cell c = video.At(row, column);
        // A colour change, a blank or a block ends the text element. Listing one x per character
        // pins each glyph to its cell, whatever the font's advance width.
        if (Foreground(c.attr) != fg || c.ch == ' ' || c.ch == 0 || c.ch == 255 || BlockOf(c.ch, b)) break;
        xs += (xs.empty() ? "" : " ") + std::to_string((column - 1) * kCellWidth);
        text += Escaped(resources::Cp437ToUnicode(c.ch));
      }
      // The baseline sits 12 pixels below the top of the 16-pixel cell, which fits the 14-pixel
      // font set on the svg element.
      svg += "<text x=\"" + xs + "\" y=\"" + std::to_string(y + 12) + "\" fill=\"" + Cga(fg) +
             "\" xml:space=\"preserve\">" + text + "</text>\n";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace screenshot
