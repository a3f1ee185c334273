// The help viewer: a topic of the help file opened as a window (a command's
// screen or a help text), and the pager that scrolls a help window and closes it.
#include <algorithm>
#include <string>

#include "kit/form_engine.h"
#include "resources/help_reader.h"

namespace kit {

// Static helpers of the help viewer that work directly on the kit's windows, stack, video memory
// and backend; the interior is the window less its one-cell frame.
struct HelpEngine {
  static int InteriorRows(const Window& w) { return std::max(w.rows - 2, 0); }
  static int InteriorColumns(const Window& w) { return std::max(w.columns - 2, 0); }
  // With 40 content rows in a 12-row window the interior is 10 rows, so the view may start at rows
  // 0 to 30; shorter contents give 0.
  static int LastViewRow(const Window& w) { return std::max(w.contentRows - InteriorRows(w), 0); }
  static int LastViewColumn(const Window& w) { return std::max(w.contentColumns - InteriorColumns(w), 0); }

  // The 16-character hint of where the view stands in the contents.
  static std::string ScrollHint(const Window& w) {
    const std::string up(1, '\x18'), down(1, '\x19');
    // All three hints come to 16 characters, so each one fully covers the one drawn before it.
    if (w.viewRow <= 0) return std::string(9, ' ') + down + ", PgDn";
    if (w.viewRow >= LastViewRow(w)) return std::string(9, ' ') + up + ", PgUp";
    return up + ", " + down + ", PgUp, PgDn";
  }

  static void Write(Kit& kit, int row, int column, uint8_t attr, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
      kit.video_.Put(row, column + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), attr});
  }

  // The footer lies over the window's last two interior rows, in screen positions.
  static void DrawFooter(Kit& kit, int window) {
    const Window& w = kit.windows_[window];
    if (!(w.flags & kFlagHelpFooter)) {
      kit.HideCursor();
      return;
    }
    const auto attr = static_cast<uint8_t>(w.attr & 0xFF);
    const int top = w.row, left = w.column;
    const auto width = static_cast<size_t>(InteriorColumns(w));
    // The rule goes on the third row from the bottom and the button row under it, just above the
    // bottom frame.
    Write(kit, top + w.rows - 3, left + 1, attr, std::string(width, '\xC4'));
    const int okRow = top + w.rows - 2;
    // The row of "< Ok >" hides whatever text lies under it.
    Write(kit, okRow, left + 1, attr, std::string(width, ' '));
    int okColumn = 0;
    // Contents taller than the interior put the button at the left and the hint ending two cells
    // short of the right frame; otherwise the 6-character button is centred on the content width,
    // 40 columns giving left+17.
    if (w.contentRows > InteriorRows(w)) {
      okColumn = left + 2;
      Write(kit, okRow, left + w.columns - 18, attr, ScrollHint(w));
    } else {
      okColumn = left + w.contentColumns / 2 - 3;
    }
    Write(kit, okRow, okColumn, attr, "< Ok >");
    kit.SetCursorShape(7, 7);
    kit.SetCursor(okRow, okColumn + 2);
  }

  // Moves the view `times` rows and columns by one step each, within the contents.
  static bool Move(Kit& kit, int window, int rowStep, int columnStep, int times) {
    const Window& w = kit.windows_[window];
    // Row 25 paged down by 10 with last row 30 stops at 30; a move that ends where it started
    // returns false so the caller draws nothing.
    const int row = std::clamp(w.viewRow + rowStep * times, 0, LastViewRow(w));
    const int column = std::clamp(w.viewColumn + columnStep * times, 0, LastViewColumn(w));
    if (row == w.viewRow && column == w.viewColumn) return false;
    kit.ScrollView(window, row, column);
    return true;
  }

  // A click leaves the pager once the button is up again, so the release
  // does not land on whatever lies under the help window.
  static void WaitForRelease(Kit& kit) {
    for (;;) {
      // A read that returns no input ends the wait as well as a release does, so a missed release
      // does not keep the pager waiting.
      const Input in = kit.backend_.Read(500);
      if (in.type == Input::Type::MouseUp || in.type == Input::Type::None) return;
    }
  }

  // Drops a window without putting back what it covers: its picture stays.
  static void Drop(Kit& kit, int window, int previous) {
    // The current window goes back to `previous` when it is still open, else to the top of the
    // stack, or 0 when none is left.
    kit.stack_.erase(std::remove(kit.stack_.begin(), kit.stack_.end(), window), kit.stack_.end());
    kit.windows_[window] = Window{};
    if (previous != 0 && kit.windows_[previous].open)
      kit.current_ = previous;
    else
      kit.current_ = kit.stack_.empty() ? 0 : kit.stack_.back();
  }
};

void Kit::KitHelpScreen(int topic, const resources::HelpRequest& request) {
  const auto bytes = files_ ? files_(resources::HelpFileName(topic, request)) : std::nullopt;
  if (!bytes) {
    errorCode_ = resources::kLoadFileMissing;
    return;
  }
  // A failure to read the topic replaces this with the reader's own error code.
  errorCode_ = resources::kLoadOk;
  const auto loaded = resources::ReadTopic(bytes, topic, request);
  if (!loaded.value) {
    errorCode_ = loaded.error;
    return;
  }
  const resources::Topic& t = *loaded.value;
  const resources::TopicHeader& h = t.header;
  const int window = KitFirstFreeWindow();
  // With no free window the call returns with the code still ok.
  if (window == 0) return;
  const int previous = current_;

  // The help-window flag from the header is cleared here and set again only for display mode 2.
  KitOpenWindow(window, h.rows, h.columns, h.attr & 0xFF, h.FrameStyle(), h.ShadowPosition(), h.WindowOption(),
                h.flags & ~kFlagHelpWindow);
  if (h.titlePosition >= 1 && h.titlePosition <= 6) SetWindowTitle(window, h.titlePosition, t.title.substr(0, 20));
  std::vector<Cell> cells(t.chars.size());
  for (size_t i = 0; i < cells.size() && i < t.attrs.size(); ++i) cells[i] = Cell{t.chars[i], t.attrs[i]};
  SetWindowContents(window, t.contentRows, t.contentColumns, std::move(cells));
  KitShowWindow(window, h.row, h.column, h.rows, h.columns);

  // Mode 0 shows the topic and drops its window, leaving the picture; mode 2 on a help-window
  // header marks it for the pager and keeps the previous window current; others make it current.
  switch (request.displayMode) {
    case 0: HelpEngine::Drop(*this, window, previous); break;
    case 2:
      if (h.IsHelpWindow()) {
        windows_[window].flags |= kFlagHelpWindow;
        if (previous != 0 && windows_[previous].open) SetCurrentWindow(previous);
        break;
      }
      [[fallthrough]];
    default: SetCurrentWindow(window); break;
  }
  Present();
}

void Kit::KitHelpPager() {
  const int window = TopWindow();
  // Only a top window marked by display mode 2 is paged.
  if (window == 0 || !(windows_[window].flags & kFlagHelpWindow)) return;
  const int previous = current_;
  help_.previousWindow = previous;
  const Window& w = windows_[window];
  // The footer takes two interior rows from a page: 12 rows give 10 interior rows and a page of 8.
  const int page = std::max(HelpEngine::InteriorRows(w) - ((w.flags & kFlagHelpFooter) ? 2 : 0), 1);

  SetCurrentWindow(window);
  HelpEngine::DrawFooter(*this, window);
  Present();
  for (bool leave = false; !leave;) {
    int rowStep = 0, columnStep = 0, times = 1;
    switch (KitEvent(0)) {
      case kEvCloseBox: case 13: case kEvEnter: case kEvEsc: case kEvHelp: leave = true; break;
      case kEvHelpClick: HelpEngine::WaitForRelease(*this); leave = true; break;
      case kEvUp: rowStep = -1; break;
      case kEvDown: rowStep = 1; break;
      case kEvLeft: columnStep = -1; break;
      case kEvRight: columnStep = 1; break;
      case kEvPgUp: rowStep = -1; times = page; break;
      case kEvPgDn: rowStep = 1; times = page; break;
      // A step times the content size always reaches the clamped edge, so Home and End reach the
      // far columns.
      case kEvHome: columnStep = -1; times = w.contentColumns; break;
      case kEvEnd: columnStep = 1; times = w.contentColumns; break;
      case kEvCtrlHome: rowStep = -1; times = w.contentRows; break;
      case kEvCtrlEnd: rowStep = 1; times = w.contentRows; break;
      case kEvResized: HelpEngine::DrawFooter(*this, window); Present(); break;
      default: break;
    }
    // The footer is rewritten and presented only after a move that changed the view.
    if ((rowStep != 0 || columnStep != 0) && HelpEngine::Move(*this, window, rowStep, columnStep, times)) {
      HelpEngine::DrawFooter(*this, window);
      Present();
    }
  }
  HideCursor();
  KitCloseWindow(window);
  // The previous window is made current again only if it is still open and is not the closed help
  // window.
  if (previous != 0 && previous != window && windows_[previous].open) SetCurrentWindow(previous);
  PlaceFormCursor(*this);
  Present();
}

}  // namespace kit
