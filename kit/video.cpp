// Video memory and attribute bytes.
#include "kit/video.h"

#include <algorithm>

namespace kit {

namespace {

bool OnScreen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

}  // namespace

Cell VideoMemory::At(int row, int column) const {
  if (!OnScreen(row, column)) return Cell{};
  return cells_[row - 1][column - 1];
}

// Unchanged cells are skipped, so a row's dirty span grows only on real changes. The span keeps
// one range per row: puts at columns 10 and then 3 leave 3..10 dirty, unchanged columns between
// them included.
void VideoMemory::Put(int row, int column, Cell cell) {
  if (!OnScreen(row, column)) return;
  Cell& target = cells_[row - 1][column - 1];
  if (target == cell) return;
  target = cell;
  Span& span = dirty_[row - 1];
  if (span.Empty()) {
    span = Span{column, column};
  } else {
    span.first = std::min(span.first, column);
    span.last = std::max(span.last, column);
  }
}

void VideoMemory::Fill(Cell cell) {
  for (auto& row : cells_) row.fill(cell);
  MarkAllDirty();
}

std::string VideoMemory::RowText(int row) const {
  std::string text;
  if (row < 1 || row > kScreenRows) return text;
  for (const Cell& cell : cells_[row - 1]) text += static_cast<char>(cell.ch);
  return text;
}

// Bit 7 comes only from a foreground above 15, and the background keeps three bits. For example,
// foreground 20 and background 1 give 4 | 0x10 | 0x80 = 0x94.
int KitColor(int foreground, int background) {
  const int blink = foreground > 15 ? 0x80 : 0;
  return ((foreground & 0x0F) | ((background & 0x07) << 4) | blink) & 0xFF;
}

}  // namespace kit
