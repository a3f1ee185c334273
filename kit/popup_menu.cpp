// The pop-up menu.
#include "kit/popup_menu.h"

#include <algorithm>

#include "kit/hot_key.h"
#include "kit/menu_look.h"

namespace kit {

void PopupMenu::SetMenu(int number, const resources::Menu& menu) {
  // Out-of-range numbers are ignored without a report. Slot 0 can be filled, but CanPopup never
  // lets it pop up.
  if (number >= 0 && number <= kMaxMenus) menus_[number] = Loaded{true, menu};
}

const resources::Menu* PopupMenu::Shown() const {
  // Null when no menu is up, or when its window has been closed without WindowClosed being told.
  if (popup_.menu <= 0 || popup_.window <= 0 || !screen_.IsOpen(popup_.window)) return nullptr;
  return &menus_[popup_.menu].menu;
}

bool PopupMenu::Selectable(const resources::Menu& menu, int item) const {
  // Items are addressed 1 to Count, so `items[0]` is never read by these methods.
  return item >= 1 && item <= menu.Count() && MenuItemSelectable(menu.items[item]);
}

// The next item the highlight may rest on, going `step` from `from`,
// wrapping around; 0 when there is none.
int PopupMenu::Next(const resources::Menu& menu, int from, int step) const {
  const int count = menu.Count();
  if (count == 0) return 0;
  for (int i = 1, item = from; i <= count; ++i) {
    // The `+ count` keeps the left side of `%` non-negative when stepping back. With 5 items, from
    // 5 step 1 gives 1, and from 1 step -1 gives 5. The start item itself is tried last.
    item = (item - 1 + step + count) % count + 1;
    if (Selectable(menu, item)) return item;
  }
  return 0;
}

void PopupMenu::DrawItem(int item) {
  const resources::Menu& menu = menus_[popup_.menu].menu;
  const resources::MenuItem& entry = menu.items[item];
  std::vector<Cell> line;
  if (entry.kind == resources::kItemSeparator) {
    line = MenuSeparatorLine(menu.width, settings_);
    // The separator line is W + 4 cells wide, but the window row takes only the W + 2 interior
    // cells from column 1. DrawOver puts the two ends onto the frame.
    line = std::vector<Cell>(line.begin() + 1, line.end() - 1);   // the frame ends are drawn on top
  } else {
    line = MenuItemLine(entry, menu.width, item == popup_.highlighted, settings_);
  }
  screen_.Write(popup_.window, item, 1, line);
}

void PopupMenu::Highlight(int item) {
  const int before = popup_.highlighted;
  popup_.highlighted = item;
  // The old row is redrawn first so it loses its highlight. Highlight(0) only clears it and leaves
  // the help topic alone.
  if (before >= 1 && before != item) DrawItem(before);
  if (item >= 1) {
    DrawItem(item);
    helpTopic_ = menus_[popup_.menu].menu.items[item].helpTopic;
  }
}

int PopupMenu::Choose(int item) {
  Highlight(item);
  // Menu 3, item 7 reports 307.
  lastCode_ = popup_.menu * 100 + item;
  return kEvMenu;
}

int PopupMenu::ItemWithHotKey(const resources::Menu& menu, int key) const {
  for (int item = 1; item <= menu.Count(); ++item) {
    if (Selectable(menu, item) && HotKeyMatches(menu.items[item].hotKey, key)) return item;
  }
  return 0;
}

int PopupMenu::Key(const resources::Menu& menu, int key) {
  const int now = popup_.highlighted;
  int target = 0;
  switch (key) {
    // Enter is taken only when the highlight rests on a selectable item.
    case key::Enter: return Selectable(menu, now) ? Choose(now) : 0;
    case key::Up: target = Next(menu, now, -1); break;
    case key::Down: target = Next(menu, now, 1); break;
    // Starting before item 1 makes Home land on the first selectable item. Starting past the last
    // item makes End land on the last one.
    case key::Home: target = Next(menu, 0, 1); break;
    case key::End: target = Next(menu, menu.Count() + 1, -1); break;
    default: {
      const int item = ItemWithHotKey(menu, key);
      if (item == 0) return 0;
      // In hot-key mode 1 a hot key chooses its item at once. Any other mode only moves the
      // highlight to it.
      if (popup_.hotKeyMode == 1) return Choose(item);
      target = item;
      break;
    }
  }
  // 0 means there is no selectable item, and the key is not taken.
  if (target == 0) return 0;
  Highlight(target);
  return kEvKey;
}

int PopupMenu::Click(const resources::Menu& menu, const kit::Input& in) {
  if (!mouse_ || in.right) return 0;
  const Window& win = screen_.At(popup_.window);
  // The frame row gives item 0, and rows past the last item give numbers above Count; Selectable
  // rejects both.
  const int item = in.row - win.row;
  // The outermost columns are the frame, so clicks on them or outside the window are ignored.
  if (in.column <= win.column || in.column >= win.column + win.columns - 1) return 0;
  if (!Selectable(menu, item)) return 0;
  return Choose(item);
}

bool PopupMenu::Popup(int menu, int row, int column, int hotKeyMode) {
  // Menu 0 cannot pop up: popup number 0 means no menu.
  if (!CanPopup(menu)) return false;
  const resources::Menu& m = menus_[menu].menu;
  const int window = screen_.FirstFree();
  // FirstFree gives 0 when no window is free.
  if (window == 0) return false;
  const int previous = screen_.Current();
  // Two frame rows around the items. The columns match the separator line's W + 4 cells.
  const int rows = m.Count() + 2, columns = m.width + 4;
  screen_.Open(window, rows, columns, settings_.NormalAttr() & 0xFF, settings_.FrameStyle(),
               settings_.ShadowPosition(), 0);
  // Starting with no highlight means the first Highlight call has no earlier row to redraw.
  popup_ = PopupState{menu, window, 0, hotKeyMode};
  // A row or column below 1 centres the window. std::max keeps a menu larger than the screen at
  // row or column 1.
  const int top = row >= 1 ? row : std::max((kScreenRows - rows) / 2 + 1, 1);
  const int left = column >= 1 ? column : std::max((kScreenColumns - columns) / 2 + 1, 1);
  screen_.Show(window, top, left, rows, columns);
  for (int item = 1; item <= m.Count(); ++item) DrawItem(item);
  // The menu opens on item 1, or on the first item that can take the highlight.
  const int first = Selectable(m, 1) ? 1 : Next(m, 1, 1);
  if (first != 0) Highlight(first);
  DrawOver(window);
  // Makes the previously current window current again, if it is still open.
  if (previous != 0 && screen_.IsOpen(previous)) screen_.SetCurrent(previous);
  return true;
}

int PopupMenu::Detach() {
  const int window = popup_.window;
  // Only forgets the menu; closing the returned window is left to the caller.
  popup_ = PopupState{};
  return window;
}

void PopupMenu::WindowClosed(int window) {
  if (popup_.menu != 0 && popup_.window == window) popup_ = PopupState{};
}

void PopupMenu::DrawOver(int window) {
  if (popup_.menu == 0 || popup_.window != window) return;
  const resources::Menu* menu = Shown();
  // Separators are written straight to video, so they are drawn only while the menu's window is
  // shown and on top. Otherwise they would paint over windows above it.
  if (!menu || !screen_.At(window).shown || screen_.Top() != window) return;
  const Window& win = screen_.At(window);
  for (int item = 1; item <= menu->Count(); ++item) {
    // A separator whose row falls outside the window's interior is skipped.
    if (menu->items[item].kind != resources::kItemSeparator || item > win.rows - 2) continue;
    const auto line = MenuSeparatorLine(menu->width, settings_);
    // Writes stop at the window's own column count.
    for (size_t c = 0; c < line.size() && static_cast<int>(c) < win.columns; ++c)
      screen_.Video().Put(win.row + item, win.column + static_cast<int>(c), line[c]);
  }
}

int PopupMenu::Input(const kit::Input& in) {
  const resources::Menu* menu = Shown();
  if (!menu || screen_.Top() != popup_.window) return 0;
  // The help topic is refreshed from the current highlight before each input is handled.
  if (Selectable(*menu, popup_.highlighted)) helpTopic_ = menu->items[popup_.highlighted].helpTopic;
  int event = 0;
  if (in.type == Input::Type::Key) event = Key(*menu, in.key);
  if (in.type == Input::Type::MouseDown) event = Click(*menu, in);
  // After an event has redrawn items, the separators' frame ends are put back.
  if (event != 0) DrawOver(popup_.window);
  return event;
}

}  // namespace kit
