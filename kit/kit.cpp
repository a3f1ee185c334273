// The kit object: start-up, direct screen writes and presenting video memory.
#include "kit/kit.h"

#include <algorithm>

namespace kit {

Kit::Kit(Backend& backend, Clock& clock) : backend_(backend), clock_(clock) {
  video_.Fill(Cell{' ', static_cast<uint8_t>(screenAttr_)});
  lastInputMs_ = clock_.Millis();
}

void Kit::KitStart() {
  for (Window& window : windows_) window = Window{};
  stack_.clear();
  current_ = 0;
  errorCode_ = 0;
  popup_ = PopupState{};
  cursor_ = CursorState{};
  video_.Fill(Cell{' ', static_cast<uint8_t>(screenAttr_)});
  lastInputMs_ = clock_.Millis();
}

// Mouse zones of menus are found from the menu windows themselves, so there
// is no zone table to clear.
void Kit::KitClearMenuZones() {}

void Kit::KitStartForms() {
  for (FieldSlot& slot : fields_) slot = FieldSlot{};
  forms_ = FormRuntime{};
}

void Kit::KitSetIdleTicks(int ticks) { idleTicks_ = std::max(ticks, 0); }

void Kit::KitSetOptions(int menus, int fields, int extraData) {
  options_ = {menus, fields, extraData};
}

// A timer tick of the PC is 54.9 ms.
int Kit::IdleMilliseconds() const { return (idleTicks_ * 549 + 5) / 10; }

void Kit::KitScreenWrite(int row, int column, int attr, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    video_.Put(row, column + static_cast<int>(i),
               Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(attr)});
  }
}

// A character of -1 keeps the characters and changes only the colours, as the
// shadow does.
void Kit::KitFillRect(int top, int left, int rows, int columns, int attr, int ch) {
  for (int r = top; r < top + rows; ++r) {
    for (int c = left; c < left + columns; ++c) {
      if (r < 1 || r > kScreenRows || c < 1 || c > kScreenColumns) continue;
      Cell cell = video_.At(r, c);
      if (ch >= 0) cell.ch = static_cast<uint8_t>(ch);
      cell.attr = static_cast<uint8_t>(attr);
      video_.Put(r, c, cell);
    }
  }
}

void Kit::KitSetShadow(int attr, int ch) {
  shadowAttr_ = attr & 0xFF;
  shadowChar_ = ch < 0 ? -1 : (ch & 0xFF);
}

void Kit::SetScreenColours(int attr) { screenAttr_ = attr & 0xFF; }

void Kit::ClearScreen() { video_.Fill(Cell{' ', static_cast<uint8_t>(screenAttr_)}); }

// Start line with bit 5 set is the PC's way of switching the cursor off; any
// other shape leaves it to whoever places the cursor.
void Kit::SetCursorShape(int startLine, int /*endLine*/) {
  if (startLine & 0x20) cursor_.visible = false;
}

void Kit::SetCursor(int row, int column, bool visible) {
  cursor_.row = std::clamp(row, 1, kScreenRows);
  cursor_.column = std::clamp(column, 1, kScreenColumns);
  cursor_.visible = visible;
}

void Kit::Refresh() { Present(); }

void Kit::Present() {
  backend_.Present(video_, cursor_);
  video_.ClearDirty();
}

}  // namespace kit
