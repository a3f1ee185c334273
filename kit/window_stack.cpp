// Windows on video memory.
#include "kit/window_stack.h"

#include <algorithm>

#include "kit/frame.h"

namespace kit {

namespace {

constexpr int kMaxSide = 255;          // header bytes hold a window's size
// SetContents caps rows at this many cells divided by the column count: 255 columns allow 257
// rows.
constexpr int kMaxContentCells = 65536;

// The frame takes one cell on each side, so a window of the minimum size 2 has no interior.
int InteriorRows(const Window& w) { return std::max(w.rows - 2, 0); }
int InteriorColumns(const Window& w) { return std::max(w.columns - 2, 0); }

// Keeps the view inside the contents.
void ClampView(Window& w) {
  // The view can scroll no further than the contents overhang the interior. With 30 content rows
  // and 10 interior rows, viewRow stays in 0..20; contents no larger than the interior pin it to
  // 0.
  w.viewRow = std::clamp(w.viewRow, 0, std::max(w.contentRows - InteriorRows(w), 0));
  w.viewColumn = std::clamp(w.viewColumn, 0, std::max(w.contentColumns - InteriorColumns(w), 0));
}

bool Inside(const Window& w, int row, int column) {
  return row >= w.row && row < w.row + w.rows && column >= w.column && column < w.column + w.columns;
}

}  // namespace

void WindowStack::SetCursor(int row, int column, bool visible) {
  cursor_.row = std::clamp(row, 1, kScreenRows);
  cursor_.column = std::clamp(column, 1, kScreenColumns);
  cursor_.visible = visible;
}

void WindowStack::SetShadow(int attr, int ch) {
  shadowAttr_ = attr & 0xFF;
  // A negative ch means the shadow keeps the characters under it; any other value keeps only its
  // low byte.
  shadowChar_ = ch < 0 ? -1 : (ch & 0xFF);
}

// No saved cells are put back, because the fill overwrites the whole screen and marks every row
// dirty.
void WindowStack::Reset(Cell blank) {
  for (Window& window : windows_) window = Window{};
  stack_.clear();
  current_ = 0;
  cursor_ = CursorState{};
  video_.Fill(blank);
}

// Slot 0 is never handed out, so 0 here means all 30 windows are open.
int WindowStack::FirstFree() const {
  for (int w = 1; w <= kMaxWindows; ++w) {
    if (!windows_[w].open) return w;
  }
  return 0;
}

void WindowStack::Open(int window, int rows, int columns, int attr, int frameStyle, int shadowPosition,
                       int flags) {
  if (!Valid(window)) return;
  Window& w = windows_[window];
  // The slot is wiped, so any saved cells and view from an earlier use are lost.
  w = Window{};
  w.open = true;
  w.rows = std::clamp(rows, 2, kMaxSide);
  w.columns = std::clamp(columns, 2, kMaxSide);
  w.attr = attr & 0xFF;
  w.frameStyle = frameStyle;
  w.shadowPosition = shadowPosition;
  w.flags = flags;
  w.contentRows = InteriorRows(w);
  w.contentColumns = InteriorColumns(w);
  w.contents.assign(static_cast<size_t>(w.contentRows * w.contentColumns), Cell{' ', static_cast<uint8_t>(w.attr)});
  current_ = window;
}

// A window that is already shown is hidden first, so what it covered goes back before it saves
// again at its new place. A position below 1 centres it: 10 rows give (25 - 10) / 2 + 1 = row 8.
// The view is clamped again because a new size changes the interior.
void WindowStack::Show(int window, int row, int column, int rows, int columns) {
  if (!IsOpen(window)) return;
  if (windows_[window].shown) Hide(window);
  Window& w = windows_[window];
  if (rows > 0) w.rows = std::clamp(rows, 2, kMaxSide);
  if (columns > 0) w.columns = std::clamp(columns, 2, kMaxSide);
  w.row = row >= 1 ? row : std::max((kScreenRows - w.rows) / 2 + 1, 1);
  w.column = column >= 1 ? column : std::max((kScreenColumns - w.columns) / 2 + 1, 1);
  ClampView(w);
  SaveUnder(window);
  stack_.push_back(window);
  w.shown = true;
  Draw(window);
}

void WindowStack::Hide(int window) {
  const auto at = std::find(stack_.begin(), stack_.end(), window);
  if (at == stack_.end()) return;
  const std::vector<int> above = LiftAbove(window);
  RestoreUnder(window);
  // After LiftAbove this window is the last one on the stack, so pop_back removes exactly it.
  stack_.pop_back();
  windows_[window].shown = false;
  PutBack(above);
}

// Neither the stack nor the screen is touched; only the slot is cleared.
void WindowStack::Free(int window) {
  if (!Valid(window)) return;
  windows_[window] = Window{};
  if (current_ == window) current_ = Top();
}

// The window leaves the stack without RestoreUnder, so its picture stays on screen, and windows
// above it keep their saved cells.
void WindowStack::Drop(int window) {
  if (!Valid(window)) return;
  stack_.erase(std::remove(stack_.begin(), stack_.end(), window), stack_.end());
  windows_[window] = Window{};
  if (current_ == window) current_ = Top();
}

void WindowStack::SetTitle(int window, int position, std::string_view title) {
  if (!IsOpen(window)) return;
  Window& w = windows_[window];
  w.title = std::string(title.substr(0, 20));
  w.titlePosition = position;
  Redraw(window);
}

// Columns are capped at kMaxSide and rows at kMaxContentCells divided by the kept columns. When
// columns were cut, each row is read at the caller's stride: with 300 given and 255 kept, cell (r,
// c) comes from r * 300 + c. Missing cells become blanks in the window's attribute.
void WindowStack::SetContents(int window, int rows, int columns, std::vector<Cell> cells) {
  if (!IsOpen(window)) return;
  Window& w = windows_[window];
  const int given = std::max(columns, 0);
  w.contentColumns = std::min(given, kMaxSide);
  w.contentRows = w.contentColumns == 0 ? 0 : std::clamp(rows, 0, kMaxContentCells / w.contentColumns);
  const Cell blank{' ', static_cast<uint8_t>(w.attr)};
  if (w.contentColumns != given) {
    // Rows wider than a window can be keep their first columns.
    std::vector<Cell> cut;
    cut.reserve(static_cast<size_t>(w.contentRows * w.contentColumns));
    for (int r = 0; r < w.contentRows; ++r) {
      for (int c = 0; c < w.contentColumns; ++c) {
        const size_t i = static_cast<size_t>(r) * static_cast<size_t>(given) + static_cast<size_t>(c);
        cut.push_back(i < cells.size() ? cells[i] : blank);
      }
    }
    cells = std::move(cut);
  }
  // The vector is padded with blanks or cut, so the contents always hold exactly contentRows x
  // contentColumns cells.
  cells.resize(static_cast<size_t>(w.contentRows * w.contentColumns), blank);
  w.contents = std::move(cells);
  ClampView(w);
  Redraw(window);
}

void WindowStack::ScrollView(int window, int viewRow, int viewColumn) {
  if (!IsOpen(window)) return;
  Window& w = windows_[window];
  w.viewRow = viewRow;
  w.viewColumn = viewColumn;
  ClampView(w);
  Redraw(window);
}

// Cells left of column 1 are skipped and the loop stops at the right edge. The top window redraws
// only the span written; a covered window goes through Redraw so the windows above it save its new
// cells.
void WindowStack::Write(int window, int row, int column, const std::vector<Cell>& cells) {
  if (!IsOpen(window)) return;
  Window& w = windows_[window];
  const int r = row - 1;
  if (r < 0 || r >= w.contentRows) return;
  int first = -1, last = -1;
  for (size_t i = 0; i < cells.size(); ++i) {
    const int c = column - 1 + static_cast<int>(i);
    if (c < 0) continue;
    if (c >= w.contentColumns) break;
    w.contents[static_cast<size_t>(r * w.contentColumns + c)] = cells[i];
    if (first < 0) first = c;
    last = c;
  }
  if (first < 0 || !w.shown) return;
  if (Top() == window) {
    DrawInterior(window, r, first, last - first + 1);
  } else {
    Redraw(window);
  }
}

void WindowStack::SetCurrent(int window) {
  // 0 is accepted and means no current window.
  if (window == 0 || IsOpen(window)) current_ = window;
}

void WindowStack::Redraw(int window) {
  if (!Valid(window) || !windows_[window].shown) return;
  if (Top() == window) {
    Draw(window);
    return;
  }
  // What the windows above saved of this one is stale once it changes: take
  // them off, draw it, and let them save it afresh.
  const std::vector<int> above = LiftAbove(window);
  Draw(window);
  PutBack(above);
}

// The windows above are restored from the top down, so each puts back the screen as it was when it
// saved. They are returned bottom first, so PutBack stacks them again in their old order.
std::vector<int> WindowStack::LiftAbove(int window) {
  const auto at = std::find(stack_.begin(), stack_.end(), window);
  if (at == stack_.end()) return {};
  std::vector<int> above(at + 1, stack_.end());
  for (auto it = above.rbegin(); it != above.rend(); ++it) RestoreUnder(*it);
  stack_.erase(at + 1, stack_.end());
  return above;
}

void WindowStack::PutBack(const std::vector<int>& windows) {
  for (int window : windows) {
    // Saving before drawing captures the window below as it now looks.
    SaveUnder(window);
    stack_.push_back(window);
    Draw(window);
  }
}

// The saved box spans the window and its shadow, clipped to the screen. A 6x20 window at 5,10 with
// a shadow one row down and two columns right saves rows 5..11 and columns 10..31. A window wholly
// off screen saves no cells.
void WindowStack::SaveUnder(int window) {
  Window& w = windows_[window];
  const Offset shadow = ShadowOffset(w.shadowPosition);
  int top = std::min(w.row, w.row + shadow.rows);
  int left = std::min(w.column, w.column + shadow.columns);
  int bottom = std::max(w.row, w.row + shadow.rows) + w.rows - 1;
  int right = std::max(w.column, w.column + shadow.columns) + w.columns - 1;
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kScreenRows);
  right = std::min(right, kScreenColumns);
  w.savedTop = top;
  w.savedLeft = left;
  w.savedRows = std::max(bottom - top + 1, 0);
  w.savedColumns = std::max(right - left + 1, 0);
  w.saved.clear();
  w.saved.reserve(static_cast<size_t>(w.savedRows * w.savedColumns));
  for (int r = 0; r < w.savedRows; ++r) {
    for (int c = 0; c < w.savedColumns; ++c) w.saved.push_back(video_.At(top + r, left + c));
  }
}

// Only the cells the window or its shadow stood on go back: the two corners
// of the saved box were never covered and may have been written since.
void WindowStack::RestoreUnder(int window) {
  const Window& w = windows_[window];
  const Offset shadow = ShadowOffset(w.shadowPosition);
  // Cells were saved row by row in this same order, so i tracks the saved cell for each position.
  size_t i = 0;
  for (int r = 0; r < w.savedRows; ++r) {
    for (int c = 0; c < w.savedColumns && i < w.saved.size(); ++c, ++i) {
      const int row = w.savedTop + r, column = w.savedLeft + c;
      // The second test shifts the position back by the shadow offset, which picks out the cells
      // the shadow covered.
      if (Inside(w, row, column) || Inside(w, row - shadow.rows, column - shadow.columns)) {
        video_.Put(row, column, w.saved[i]);
      }
    }
  }
}

// The shadow is laid last, over the overlay, and it never darkens cells inside the window itself.
// Cells off screen are dropped by Put.
void WindowStack::Draw(int window) {
  const Window& w = windows_[window];
  const auto attr = static_cast<uint8_t>(w.attr);
  const FrameChars f = FrameFor(w.frameStyle);
  const int bottom = w.row + w.rows - 1;
  const int right = w.column + w.columns - 1;
  for (int c = w.column; c <= right; ++c) {
    const bool l = c == w.column, rt = c == right;
    video_.Put(w.row, c, Cell{l ? f.topLeft : rt ? f.topRight : f.top, attr});
    video_.Put(bottom, c, Cell{l ? f.bottomLeft : rt ? f.bottomRight : f.bottom, attr});
  }
  for (int r = w.row + 1; r < bottom; ++r) {
    video_.Put(r, w.column, Cell{f.left, attr});
    video_.Put(r, right, Cell{f.right, attr});
  }
  if (!w.title.empty()) {
    const int length = static_cast<int>(w.title.size());
    const int start = TitleColumn(w.titlePosition, w.column, w.columns, length);
    const int line = TitleOnTop(w.titlePosition) ? w.row : bottom;
    // A title whose start column is 0 or less is not drawn, and characters that would fall outside
    // the frame are skipped.
    for (int i = 0; start > 0 && i < length; ++i) {
      const int c = start + i;
      if (c >= w.column && c <= right) video_.Put(line, c, Cell{static_cast<uint8_t>(w.title[i]), attr});
    }
  }
  for (int r = 0; r < InteriorRows(w); ++r) DrawInterior(window, w.viewRow + r, w.viewColumn, InteriorColumns(w));

  if (overlay_) overlay_(window);

  const Offset shadow = ShadowOffset(w.shadowPosition);
  if (shadow.rows == 0 && shadow.columns == 0) return;
  for (int r = w.row + shadow.rows; r <= bottom + shadow.rows; ++r) {
    for (int c = w.column + shadow.columns; c <= right + shadow.columns; ++c) {
      if (Inside(w, r, c)) continue;
      Cell cell = video_.At(r, c);
      // The attribute is always replaced; the character only when a shadow character was set.
      if (shadowChar_ >= 0) cell.ch = static_cast<uint8_t>(shadowChar_);
      cell.attr = static_cast<uint8_t>(shadowAttr_);
      video_.Put(r, c, cell);
    }
  }
}

// Draws `count` content cells of one content row where the view shows them.
void WindowStack::DrawInterior(int window, int contentRow, int contentColumn, int count) {
  const Window& w = windows_[window];
  const int screenRow = w.row + 1 + contentRow - w.viewRow;
  // Rows outside the view are ignored. Content row 5 with viewRow 3 in a window at row 4 lands on
  // screen row 4 + 1 + 5 - 3 = 7. Cells past the contents show as blanks in the window's
  // attribute.
  if (contentRow < w.viewRow || contentRow >= w.viewRow + InteriorRows(w)) return;
  for (int i = 0; i < count; ++i) {
    const int c = contentColumn + i;
    if (c < w.viewColumn || c >= w.viewColumn + InteriorColumns(w)) continue;
    Cell cell{' ', static_cast<uint8_t>(w.attr)};
    if (contentRow < w.contentRows && c < w.contentColumns) {
      cell = w.contents[static_cast<size_t>(contentRow * w.contentColumns + c)];
    }
    video_.Put(screenRow, w.column + 1 + c - w.viewColumn, cell);
  }
}

// The stack is searched from the top down, and the frame counts as part of a window but its shadow
// does not.
int WindowStack::WindowUnder(int row, int column) const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (Inside(windows_[*it], row, column)) return *it;
  }
  return 0;
}

}  // namespace kit
