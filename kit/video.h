#pragma once
// The 80x25 text screen: code page 437 characters with attribute bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "resources/cp437.h"

namespace kit {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class VideoMemory {
 public:
  // Rows and columns from 1; writes outside the screen are dropped.
  Cell At(int row, int column) const;
  void Put(int row, int column, Cell cell);
  void Fill(Cell cell);
  // The characters of one row as code page 437 bytes (tests).
  std::string RowText(int row) const;
  // What changed since the last ClearDirty, row by row: the terminal sends
  // only these cells.
  struct Span {
    int first = 0, last = -1;   // columns from 1; empty when last < first
    bool Empty() const { return last < first; }
  };
  bool RowDirty(int row) const { return !Changed(row).Empty(); }
  Span Changed(int row) const { return row >= 1 && row <= kScreenRows ? dirty_[row - 1] : Span{}; }
  void ClearDirty() { dirty_.fill(Span{}); }
  void MarkAllDirty() { dirty_.fill(Span{1, kScreenColumns}); }

 private:
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  std::array<Span, kScreenRows> dirty_{};
};

// attribute = foreground mod 16 + 16 x background, + 128 when foreground > 15.
int KitColor(int foreground, int background);

// Code page 437 to Unicode: all 256 codes drawn as glyphs (0-31 and 127 too).
using resources::Cp437ToUnicode;
using resources::Cp437ToUtf8;

}  // namespace kit
