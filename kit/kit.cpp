// The kit's operations over its parts: start-up, direct screen writes,
// windows, menus, forms and help topics, and presenting video memory.
#include "kit/kit.h"

#include <algorithm>

#include "resources/api_reader.h"
#include "resources/help_reader.h"

namespace kit {

Kit::Kit(Backend& backend, Clock& clock) : backend_(backend), clock_(clock) {
  screen_.Video().Fill(Cell{' ', static_cast<uint8_t>(screenAttr_)});
  screen_.SetOverlay([this](int window) {
    menu_.DrawOver(window);
    forms_.DrawOver(window);
  });
  lastInputMs_ = clock_.Millis();
}

// ---- start ------------------------------------------------------------------

void Kit::KitStart() {
  screen_.Reset(Cell{' ', static_cast<uint8_t>(screenAttr_)});
  menu_.Reset();
  errorCode_ = 0;
  lastInputMs_ = clock_.Millis();
}

// Mouse zones of menus are found from the menu windows themselves, so there
// is no zone table to clear.
void Kit::KitClearMenuZones() {}

void Kit::KitStartForms() { forms_.Reset(); }

void Kit::KitSetIdleTicks(int ticks) { idleTicks_ = std::max(ticks, 0); }

// Every window carries its own data already, so the third option changes nothing.
void Kit::KitSetOptions(int menus, int fields, int /*extraData*/) {
  menu_.SetMouse(menus != 0);
  forms_.SetMouse(fields != 0);
}

// A timer tick of the PC is 54.9 ms.
int Kit::IdleMilliseconds() const { return (idleTicks_ * 549 + 5) / 10; }

// ---- screen -----------------------------------------------------------------

void Kit::KitScreenWrite(int row, int column, int attr, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    screen_.Video().Put(row, column + static_cast<int>(i),
                        Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(attr)});
  }
}

// A character of -1 keeps the characters and changes only the colours, as the
// shadow does.
void Kit::KitFillRect(int top, int left, int rows, int columns, int attr, int ch) {
  VideoMemory& video = screen_.Video();
  for (int r = top; r < top + rows; ++r) {
    for (int c = left; c < left + columns; ++c) {
      if (r < 1 || r > kScreenRows || c < 1 || c > kScreenColumns) continue;
      Cell cell = video.At(r, c);
      if (ch >= 0) cell.ch = static_cast<uint8_t>(ch);
      cell.attr = static_cast<uint8_t>(attr);
      video.Put(r, c, cell);
    }
  }
}

void Kit::SetScreenColours(int attr) { screenAttr_ = attr & 0xFF; }

void Kit::ClearScreen() { screen_.Video().Fill(Cell{' ', static_cast<uint8_t>(screenAttr_)}); }

// Start line with bit 5 set is the PC's way of switching the cursor off; any
// other shape leaves it to whoever places the cursor.
void Kit::SetCursorShape(int startLine, int /*endLine*/) {
  if (startLine & 0x20) screen_.HideCursor();
}

void Kit::Refresh() { Present(); }

void Kit::Present() {
  backend_.Present(screen_.Video(), screen_.Cursor());
  screen_.Video().ClearDirty();
}

// ---- windows ----------------------------------------------------------------

// The option of a window (how the DOS kit kept its save area) has nothing to
// choose here.
void Kit::KitOpenWindow(int window, int rows, int columns, int attr, int frameStyle, int shadowPosition,
                        int /*option*/, int flags) {
  if (!WindowStack::Valid(window)) return;
  if (screen_.IsOpen(window)) KitCloseWindow(window);
  screen_.Open(window, rows, columns, attr, frameStyle, shadowPosition, flags);
}

void Kit::KitShowWindow(int window, int row, int column, int rows, int columns) {
  screen_.Show(window, row, column, rows, columns);
}

int Kit::KitOpenShowWindow(int row, int column, int rows, int columns, int attr, int frameStyle,
                           int shadowPosition, int option) {
  const int window = KitFirstFreeWindow();
  if (window == 0) return 0;
  KitOpenWindow(window, rows, columns, attr, frameStyle, shadowPosition, option, 0);
  KitShowWindow(window, row, column, rows, columns);
  return window;
}

void Kit::KitCloseWindow(int window) {
  if (!screen_.IsOpen(window)) return;
  if (screen_.At(window).shown) screen_.Hide(window);
  forms_.WindowClosed(window);
  menu_.WindowClosed(window);
  screen_.Free(window);
}

void Kit::KitCloseTopWindow() {
  if (const int top = TopWindow(); top != 0) KitCloseWindow(top);
}

void Kit::KitWindowPrint(int row, int column, int attr, std::string_view text) {
  std::vector<Cell> cells;
  cells.reserve(text.size());
  for (char c : text) cells.push_back(Cell{static_cast<uint8_t>(c), static_cast<uint8_t>(attr)});
  screen_.Write(screen_.Current(), row, column, cells);
}

void Kit::KitWindowPrintCentred(int row, int attr, std::string_view text) {
  if (!screen_.IsOpen(screen_.Current())) return;
  const int width = screen_.At(screen_.Current()).columns;
  KitWindowPrint(row, width / 2 - static_cast<int>(text.size()) / 2, attr, text);
}

void Kit::KitWindowPrintPlain(int row, int column, std::string_view text) {
  if (!screen_.IsOpen(screen_.Current())) return;
  KitWindowPrint(row, column, screen_.At(screen_.Current()).attr, text);
}

// ---- menus ------------------------------------------------------------------

void Kit::KitLoadMenuSettings(std::string_view file, int resource) {
  const auto loaded = resources::ReadMenuSettings(files_ ? files_(file) : std::nullopt, resource);
  errorCode_ = loaded.error;
  if (loaded.value) menu_.SetSettings(*loaded.value);
}

void Kit::KitLoadMenu(std::string_view file, int resource, int menu) {
  errorCode_ = resources::kLoadOk;
  const auto bytes = files_ ? files_(file) : std::nullopt;
  if (menu > 0) {
    const auto loaded = resources::ReadMenu(bytes, resource);
    errorCode_ = loaded.error;
    if (loaded.value) menu_.SetMenu(menu, *loaded.value);
    return;
  }
  const auto loaded = resources::ReadMenuSet(bytes, resource);
  errorCode_ = loaded.error;
  if (!loaded.value) return;
  // A menu set fills menus 1 to M; menus past the kit's table are dropped.
  for (size_t m = 0; m < loaded.value->size() && m < static_cast<size_t>(kMaxMenus); ++m)
    menu_.SetMenu(static_cast<int>(m) + 1, (*loaded.value)[m]);
}

void Kit::KitPopupMenu(int menu, int row, int column, int /*spare*/, int hotKeyMode, int /*flags*/) {
  if (!menu_.CanPopup(menu)) return;
  if (menu_.State().menu != 0) KitCloseMenu();
  if (menu_.Popup(menu, row, column, hotKeyMode)) Present();
}

void Kit::KitCloseMenu() {
  const int window = menu_.Detach();
  if (window != 0) KitCloseWindow(window);
}

// ---- forms ------------------------------------------------------------------

void Kit::KitLoadForm(std::string_view file, int form, int window) {
  errorCode_ = 0;
  const auto loaded = resources::ReadForm(files_ ? files_(file) : std::nullopt, form);
  if (!loaded.value) {
    errorCode_ = loaded.error;
    return;
  }
  try {
    forms_.Load(*loaded.value, window);
  } catch (const ProgramExit&) {
    Present();   // the message stays on screen until the program is gone
    throw;
  }
}

void Kit::KitShowForm() {
  if (!screen_.IsOpen(screen_.Current())) return;
  forms_.Show(screen_.Current());
  Present();
}

void Kit::KitSetFocus(int field) {
  if (forms_.SetFocus(screen_.Current(), field)) Present();
}

void Kit::KitSetFieldState(int field, int state) {
  if (forms_.SetFieldState(screen_.Current(), field, state)) Present();
}

// ---- help -------------------------------------------------------------------

void Kit::KitHelpScreen(int topic, const resources::HelpRequest& request) {
  const auto bytes = files_ ? files_(resources::HelpFileName(topic, request)) : std::nullopt;
  if (!bytes) {
    errorCode_ = resources::kLoadFileMissing;
    return;
  }
  errorCode_ = resources::kLoadOk;
  const auto loaded = resources::ReadTopic(bytes, topic, request);
  if (!loaded.value) {
    errorCode_ = loaded.error;
    return;
  }
  if (help_.Open(*loaded.value, request.displayMode)) Present();
}

void Kit::KitHelpPager() {
  const int window = help_.PageableWindow();
  if (window == 0) return;
  const int previous = screen_.Current();
  screen_.SetCurrent(window);
  help_.DrawFooter(window);
  Present();
  for (bool leave = false; !leave;) {
    switch (help_.Act(window, KitEvent(0))) {
      case HelpViewer::Step::Stay: break;
      case HelpViewer::Step::Redrawn: Present(); break;
      case HelpViewer::Step::Leave: leave = true; break;
      case HelpViewer::Step::LeaveOnRelease:
        for (;;) {
          const Input in = backend_.Read(500);
          if (in.type == Input::Type::MouseUp || in.type == Input::Type::None) break;
        }
        leave = true;
        break;
    }
  }
  screen_.HideCursor();
  KitCloseWindow(window);
  if (previous != 0 && previous != window && screen_.IsOpen(previous)) screen_.SetCurrent(previous);
  forms_.PlaceCursor(screen_.Current());
  Present();
}

}  // namespace kit
