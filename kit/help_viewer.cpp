// Help topics as windows, and their paging.
#include "kit/help_viewer.h"

#include <algorithm>
#include <string>

namespace kit {

namespace {

// The frame takes one row at the top and one at the bottom, and one column on each side. The
// result is clamped at 0, so a window smaller than its frame gives an empty interior rather than a
// negative size.
int InteriorRows(const Window& w) { return std::max(w.rows - 2, 0); }
int InteriorColumns(const Window& w) { return std::max(w.columns - 2, 0); }
// This is the largest viewRow that still fills the interior. For example, 50 content rows in a
// 22-row window (20 interior rows) give 30. Contents that fit give 0.
int LastViewRow(const Window& w) { return std::max(w.contentRows - InteriorRows(w), 0); }
int LastViewColumn(const Window& w) { return std::max(w.contentColumns - InteriorColumns(w), 0); }

// The 16-character hint of where the view stands in the contents.
std::string ScrollHint(const Window& w) {
  const std::string up(1, '\x18'), down(1, '\x19');
  // Each of the three hints is 16 characters long. At the top, 9 spaces plus 1 arrow plus ", PgDn"
  // (6) make 16, the same length as the middle hint's 1+2+1+12. Only the way down is offered here.
  if (w.viewRow <= 0) return std::string(9, ' ') + down + ", PgDn";
  // A view at or past the last row offers only the way up. The top test is made first, so a view
  // that is both at the top and at the last row shows the downward hint.
  if (w.viewRow >= LastViewRow(w)) return std::string(9, ' ') + up + ", PgUp";
  return up + ", " + down + ", PgUp, PgDn";
}

// One cell per byte, left to right, all with the same attribute. Any clipping at the screen edges
// is left to VideoMemory::Put.
void Write(VideoMemory& video, int row, int column, uint8_t attr, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    video.Put(row, column + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), attr});
}

}  // namespace

bool HelpViewer::Open(const resources::Topic& t, int displayMode) {
  const resources::TopicHeader& h = t.header;
  // Window 0 means no window is free. Open returns false before anything on screen is changed.
  const int window = screen_.FirstFree();
  if (window == 0) return false;
  // The current window is remembered before the topic's window opens, so the display modes below
  // can hand the focus back to it.
  const int previous = screen_.Current();
  // The help-window flag is stripped from the topic's flags, so the window becomes pageable only
  // through display mode 2 below.
  screen_.Open(window, h.rows, h.columns, h.attr & 0xFF, h.FrameStyle(), h.ShadowPosition(),
               h.flags & ~kFlagHelpWindow);
  // A title is set only for positions 1 to 6, and it is cut to 20 characters.
  if (h.titlePosition >= 1 && h.titlePosition <= 6) screen_.SetTitle(window, h.titlePosition, t.title.substr(0, 20));
  std::vector<Cell> cells(t.chars.size());
  // Characters and attributes are paired by index. If attrs is shorter than chars, the remaining
  // cells keep their default value.
  for (size_t i = 0; i < cells.size() && i < t.attrs.size(); ++i) cells[i] = Cell{t.chars[i], t.attrs[i]};
  screen_.SetContents(window, t.contentRows, t.contentColumns, std::move(cells));
  screen_.Show(window, h.row, h.column, h.rows, h.columns);

  // The previous window gets the focus back only if it is still open once the topic's window has
  // been opened.
  const bool previousOpen = previous != 0 && screen_.IsOpen(previous);
  switch (displayMode) {
    case 0:
      // Mode 0 drops the window and leaves only its picture. The focus goes back to the previous
      // window, or to the top window if the previous one is gone.
      screen_.Drop(window);
      screen_.SetCurrent(previousOpen ? previous : screen_.Top());
      break;
    case 2:
      // A help topic in mode 2 gets kFlagHelpWindow, which PageableWindow looks for, and the focus
      // stays where it was. Any other topic in mode 2 falls through and becomes current.
      if (h.IsHelpWindow()) {
        screen_.Mutable(window).flags |= kFlagHelpWindow;
        if (previousOpen) screen_.SetCurrent(previous);
        break;
      }
      [[fallthrough]];
    default: screen_.SetCurrent(window); break;
  }
  return true;
}

int HelpViewer::PageableWindow() const {
  const int window = screen_.Top();
  // Only the top window is considered, so a help window covered by another window cannot be paged.
  return window != 0 && (screen_.At(window).flags & kFlagHelpWindow) ? window : 0;
}

// The footer lies over the window's last two interior rows, in screen positions.
void HelpViewer::DrawFooter(int window) {
  const Window& w = screen_.At(window);
  if (!(w.flags & kFlagHelpFooter)) {
    screen_.HideCursor();
    return;
  }
  VideoMemory& video = screen_.Video();
  const auto attr = static_cast<uint8_t>(w.attr & 0xFF);
  const int top = w.row, left = w.column;
  const auto width = static_cast<size_t>(InteriorColumns(w));
  // The interior runs from row top+1 to top+rows-2. The divider sits on row top+rows-3, and the "<
  // Ok >" row is the last interior row.
  Write(video, top + w.rows - 3, left + 1, attr, std::string(width, '\xC4'));
  const int okRow = top + w.rows - 2;
  // The row of "< Ok >" hides whatever text lies under it.
  Write(video, okRow, left + 1, attr, std::string(width, ' '));
  int okColumn = 0;
  // When the contents are taller than the interior, "< Ok >" goes to the left. The 16-character
  // hint starts at left+columns-18, so it ends at left+columns-3, one column inside the last
  // interior column.
  if (w.contentRows > InteriorRows(w)) {
    okColumn = left + 2;
    Write(video, okRow, left + w.columns - 18, attr, ScrollHint(w));
  } else {
    // Otherwise "< Ok >" is centred on the contents' width. For example, left 10 and 40 content
    // columns give 10+20-3 = 27, so the button spans columns 27 to 32.
    okColumn = left + w.contentColumns / 2 - 3;
  }
  Write(video, okRow, okColumn, attr, "< Ok >");
  // The cursor rests on the 'O', two characters into "< Ok >".
  screen_.SetCursor(okRow, okColumn + 2);
}

// Moves the view `times` rows and columns by one step each, within the contents.
bool HelpViewer::Move(int window, int rowStep, int columnStep, int times) {
  const Window& w = screen_.At(window);
  // Both targets are clamped to the contents. For example, viewRow 25 with a 18-row page gives 43,
  // which is clamped to a last row of 30.
  const int row = std::clamp(w.viewRow + rowStep * times, 0, LastViewRow(w));
  const int column = std::clamp(w.viewColumn + columnStep * times, 0, LastViewColumn(w));
  // When the view cannot move, false is returned and nothing is redrawn. Act then reports Stay.
  if (row == w.viewRow && column == w.viewColumn) return false;
  screen_.ScrollView(window, row, column);
  return true;
}

HelpViewer::Step HelpViewer::Act(int window, int event) {
  const Window& w = screen_.At(window);
  // A page is the interior minus the two footer rows, and at least one row. For example, 22 rows
  // give 20 interior rows, and 18 with a footer.
  const int page = std::max(InteriorRows(w) - ((w.flags & kFlagHelpFooter) ? 2 : 0), 1);
  int rowStep = 0, columnStep = 0, times = 1;
  switch (event) {
    case kEvCloseBox: case 13: case kEvEnter: case kEvEsc: case kEvHelp: return Step::Leave;
    // A click leaves once the button is up again, so the release does not
    // land on whatever lies under the help window.
    case kEvHelpClick: return Step::LeaveOnRelease;
    case kEvUp: rowStep = -1; break;
    case kEvDown: rowStep = 1; break;
    case kEvLeft: columnStep = -1; break;
    case kEvRight: columnStep = 1; break;
    case kEvPgUp: rowStep = -1; times = page; break;
    case kEvPgDn: rowStep = 1; times = page; break;
    // Home, End, Ctrl+Home and Ctrl+End step the whole content size. Move's clamping then stops
    // the view at the first or last column or row.
    case kEvHome: columnStep = -1; times = w.contentColumns; break;
    case kEvEnd: columnStep = 1; times = w.contentColumns; break;
    case kEvCtrlHome: rowStep = -1; times = w.contentRows; break;
    case kEvCtrlEnd: rowStep = 1; times = w.contentRows; break;
    // A resize only redraws the footer; the view does not move.
    case kEvResized: DrawFooter(window); return Step::Redrawn;
    default: break;
  }
  // Events with no step, and moves blocked at an edge, both give Stay without redrawing the
  // footer.
  if ((rowStep == 0 && columnStep == 0) || !Move(window, rowStep, columnStep, times)) return Step::Stay;
  DrawFooter(window);
  return Step::Redrawn;
}

}  // namespace kit
