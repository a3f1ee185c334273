#pragma once
// The screen the kit draws on: video memory, the text cursor, and the stack
// of overlapping windows. A shown window keeps what it (and its shadow)
// covers and puts exactly that back when it goes; a window that is not on
// top is taken off by lifting the windows above it first and showing them
// again. Menus and forms draw over a window through the overlay.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backend.h"
#include "kit/video.h"

namespace kit {

constexpr int kMaxWindows = 30;   // windows 1..30; 0 means none

struct Window {
  bool open = false;
  bool shown = false;
  int rows = 0, columns = 0;          // on-screen size, frame included
  int attr = 0x07;
  int frameStyle = 0, shadowPosition = 0, flags = 0;
  int row = 1, column = 1;            // top left corner on screen, frame included
  int contentRows = 0, contentColumns = 0;
  std::vector<Cell> contents;         // contentRows x contentColumns
  int viewRow = 0, viewColumn = 0;    // first shown content row/column, from 0
  std::string title;
  int titlePosition = 0;
  std::vector<Cell> saved;            // what the window (and its shadow) covers
  int savedTop = 0, savedLeft = 0, savedRows = 0, savedColumns = 0;
};

class WindowStack {
 public:
  // Draws over a window once its frame and contents are on screen, before
  // its shadow; the window is on top while it runs.
  using Overlay = std::function<void(int window)>;
  void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

  VideoMemory& Video() { return video_; }
  const VideoMemory& Video() const { return video_; }
  const CursorState& Cursor() const { return cursor_; }
  void SetCursor(int row, int column, bool visible = true);
  void SetCursor(const CursorState& cursor) { cursor_ = cursor; }
  void HideCursor() { cursor_.visible = false; }
  void SetShadow(int attr, int ch);   // ch -1 keeps the characters under it

  // Every window gone, the screen filled with `blank`.
  void Reset(Cell blank);

  static bool Valid(int window) { return window >= 1 && window <= kMaxWindows; }
  bool IsOpen(int window) const { return Valid(window) && windows_[window].open; }
  int FirstFree() const;
  // Defines a window that is not open and makes it current.
  void Open(int window, int rows, int columns, int attr, int frameStyle, int shadowPosition, int flags);
  void Show(int window, int row, int column, int rows, int columns);
  // Takes a shown window off the screen, putting back what it covered.
  void Hide(int window);
  // Forgets a window that is no longer shown; the top one becomes current.
  void Free(int window);
  // Forgets a window without putting back what it covers: its picture stays.
  void Drop(int window);

  void SetTitle(int window, int position, std::string_view title);
  void SetContents(int window, int rows, int columns, std::vector<Cell> cells);
  void ScrollView(int window, int viewRow, int viewColumn);
  // Cells into a window's contents from content row and column 1, 1 on;
  // shown at once where the window is visible.
  void Write(int window, int row, int column, const std::vector<Cell>& cells);
  void Redraw(int window);   // after its contents or view changed

  int Current() const { return current_; }
  void SetCurrent(int window);
  int Top() const { return stack_.empty() ? 0 : stack_.back(); }
  const std::vector<int>& Stack() const { return stack_; }   // bottom first
  const Window& At(int window) const { return windows_[window]; }
  Window& Mutable(int window) { return windows_[window]; }
  int WindowUnder(int row, int column) const;   // topmost shown window there, 0: none

 private:
  void Draw(int window);   // frame, title, contents, overlay, shadow
  void DrawInterior(int window, int contentRow, int contentColumn, int count);
  void SaveUnder(int window);
  void RestoreUnder(int window);
  std::vector<int> LiftAbove(int window);
  void PutBack(const std::vector<int>& windows);

  VideoMemory video_;
  CursorState cursor_;
  std::array<Window, kMaxWindows + 1> windows_{};
  std::vector<int> stack_;
  int current_ = 0;
  int shadowAttr_ = 0x08;
  int shadowChar_ = -1;
  Overlay overlay_;
};

}  // namespace kit
