// Pop-up menus loaded from the resource file: one menu at a time pops up in a
// window of its own, takes the keys and clicks while it is on top, and reports
// a chosen item as menu number x 100 + item number.
#include <algorithm>

#include "kit/kit.h"
#include "kit/menu_look.h"
#include "resources/api_reader.h"

namespace kit {

// These helpers keep no state of their own. They read and change kit.popup_, kit.menus_ and
// kit.windows_ directly.
struct MenuEngine {
  static const resources::Menu* Shown(const Kit& kit) {
    const PopupState& p = kit.popup_;
    // Shown returns null when no menu is up, when it has no window, or when that window has been
    // closed.
    if (p.menu <= 0 || p.window <= 0 || !kit.windows_[p.window].open) return nullptr;
    return &kit.menus_[p.menu].menu;
  }

  static bool Selectable(const resources::Menu& menu, int item) {
    // Items are numbered from 1, so items[item] is read only for item 1 to Count().
    return item >= 1 && item <= menu.Count() && MenuItemSelectable(menu.items[item]);
  }

  // The next item the highlight may rest on, going `step` from `from`,
  // wrapping around; 0 when there is none.
  static int Next(const resources::Menu& menu, int from, int step) {
    const int count = menu.Count();
    if (count == 0) return 0;
    for (int i = 1, item = from; i <= count; ++i) {
      // This wraps within 1 to count. With count 5, going from 5 by +1 gives 1, and going from 1
      // by -1 gives 5. Home starts from 0 and End from count+1, so they land on the first or last
      // item. The loop makes at most count tries, so a menu with nothing selectable returns 0.
      item = (item - 1 + step + count) % count + 1;
      if (Selectable(menu, item)) return item;
    }
    return 0;
  }

  static void DrawItem(Kit& kit, int item) {
    const resources::Menu& menu = kit.menus_[kit.popup_.menu].menu;
    const resources::MenuItem& entry = menu.items[item];
    const int window = kit.popup_.window;
    Window& win = kit.windows_[window];
    std::vector<Cell> line;
    if (entry.kind == resources::kItemSeparator) {
      line = MenuSeparatorLine(menu.width, kit.menuSettings_);
      // A separator is stored without its two end cells. DrawMenu puts the full line over the
      // frame instead.
      line = std::vector<Cell>(line.begin() + 1, line.end() - 1);   // the frame ends are drawn on top
    } else {
      line = MenuItemLine(entry, menu.width, item == kit.popup_.highlighted, kit.menuSettings_);
    }
    // Item n lives in content row n-1. Items beyond the content rows are skipped.
    const int r = item - 1;
    if (r >= win.contentRows) return;
    const int count = std::min<int>(static_cast<int>(line.size()), win.contentColumns);
    for (int c = 0; c < count; ++c) win.contents[static_cast<size_t>(r * win.contentColumns + c)] = line[c];
    // The contents are updated even when the window is hidden; the screen is touched only when the
    // window is shown.
    if (!win.shown || count == 0) return;
    // On top, only the changed row is drawn. Under other windows, the whole window is redrawn so
    // the windows above stay intact.
    if (kit.TopWindow() == window)
      kit.DrawInterior(window, r, 0, count);
    else
      kit.RedrawWindow(window);   // keeps the windows above intact
  }

  static void Highlight(Kit& kit, int item) {
    const int before = kit.popup_.highlighted;
    kit.popup_.highlighted = item;
    // The old highlight is redrawn plain before the new one is drawn. The help topic follows the
    // highlighted item.
    if (before >= 1 && before != item) DrawItem(kit, before);
    if (item >= 1) {
      DrawItem(kit, item);
      kit.SetHelpTopic(kit.menus_[kit.popup_.menu].menu.items[item].helpTopic);
    }
  }

  static int Choose(Kit& kit, int item) {
    Highlight(kit, item);
    // For example, menu 3 item 7 gives code 307. The event kEvMenu reports it.
    kit.lastMenuCode_ = kit.popup_.menu * 100 + item;
    return kEvMenu;
  }

  static int ItemWithHotKey(const resources::Menu& menu, int key) {
    // Only keys from ' ' to 255 can match, and only the letters A-Z are case-folded. The first
    // selectable item with that hot key wins.
    if (key < ' ' || key > 255) return 0;
    auto lower = [](int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    for (int item = 1; item <= menu.Count(); ++item) {
      const auto& entry = menu.items[item];
      if (Selectable(menu, item) && entry.hotKey != 0 && lower(entry.hotKey) == lower(key)) return item;
    }
    return 0;
  }

  static int Key(Kit& kit, const resources::Menu& menu, int key) {
    const int now = kit.popup_.highlighted;
    int target = 0;
    switch (key) {
      // Enter with no selectable highlight is ignored.
      case key::Enter: return Selectable(menu, now) ? Choose(kit, now) : kEvNone;
      case key::Up: target = Next(menu, now, -1); break;
      case key::Down: target = Next(menu, now, 1); break;
      case key::Home: target = Next(menu, 0, 1); break;
      case key::End: target = Next(menu, menu.Count() + 1, -1); break;
      default: {
        const int item = ItemWithHotKey(menu, key);
        if (item == 0) return kEvNone;
        // In hot-key mode 1 the hot key chooses the item at once. In any other mode it only moves
        // the highlight.
        if (kit.popup_.hotKeyMode == 1) return Choose(kit, item);
        target = item;
        break;
      }
    }
    if (target == 0) return kEvNone;
    Highlight(kit, target);
    return kEvKey;
  }

  static int Click(Kit& kit, const resources::Menu& menu, const Input& in) {
    if (kit.options_[0] == 0 || in.right) return kEvNone;
    const Window& win = kit.windows_[kit.popup_.window];
    // The frame row gives item 0, which Selectable rejects. The column test also rejects clicks on
    // either frame column.
    const int item = in.row - win.row;
    if (in.column <= win.column || in.column >= win.column + win.columns - 1) return kEvNone;
    if (!Selectable(menu, item)) return kEvNone;
    return Choose(kit, item);
  }
};

void Kit::KitLoadMenuSettings(std::string_view file, int resource) {
  const auto loaded = resources::ReadMenuSettings(files_ ? files_(file) : std::nullopt, resource);
  errorCode_ = loaded.error;
  if (loaded.value) menuSettings_ = *loaded.value;
}

void Kit::KitLoadMenu(std::string_view file, int resource, int menu) {
  errorCode_ = resources::kLoadOk;
  const auto bytes = files_ ? files_(file) : std::nullopt;
  if (menu > 0) {
    const auto loaded = resources::ReadMenu(bytes, resource);
    errorCode_ = loaded.error;
    // Menu numbers past kMaxMenus are dropped, but errorCode_ still reports the load.
    if (loaded.value && menu <= kMaxMenus) menus_[menu] = MenuRuntime{true, *loaded.value};
    return;
  }
  const auto loaded = resources::ReadMenuSet(bytes, resource);
  errorCode_ = loaded.error;
  if (!loaded.value) return;
  // A menu set fills menus 1 to M; menus past the kit's table are dropped.
  for (size_t m = 0; m < loaded.value->size() && m < static_cast<size_t>(kMaxMenus); ++m)
    menus_[m + 1] = MenuRuntime{true, (*loaded.value)[m]};
}

void Kit::KitPopupMenu(int menu, int row, int column, int /*spare*/, int hotKeyMode, int /*flags*/) {
  // Menu 0 cannot pop up: popup number 0 means no menu.
  if (menu < 1 || menu > kMaxMenus || !menus_[menu].loaded) return;
  // A menu that is already up is closed first, so only one pop-up exists at a time.
  if (popup_.menu != 0) KitCloseMenu();
  const resources::Menu& m = menus_[menu].menu;
  const int window = KitFirstFreeWindow();
  if (window == 0) return;
  const int previous = current_;
  // The size is the items plus two frame rows, and the width plus four columns.
  const int rows = m.Count() + 2, columns = m.width + 4;
  KitOpenWindow(window, rows, columns, menuSettings_.NormalAttr() & 0xFF, menuSettings_.FrameStyle(),
                menuSettings_.ShadowPosition(), 0, 0);
  // popup_ must be set before DrawItem, which reads the menu and window from it. The highlight
  // starts at 0, so every item is first drawn plain.
  popup_ = PopupState{menu, window, 0, hotKeyMode};
  // A row or column below 1 centres the window on the screen, but never above row or column 1.
  const int top = row >= 1 ? row : std::max((kScreenRows - rows) / 2 + 1, 1);
  const int left = column >= 1 ? column : std::max((kScreenColumns - columns) / 2 + 1, 1);
  KitShowWindow(window, top, left, rows, columns);
  for (int item = 1; item <= m.Count(); ++item) MenuEngine::DrawItem(*this, item);
  // The menu opens on item 1, or on the first item that can take the highlight.
  const int first = MenuEngine::Selectable(m, 1) ? 1 : MenuEngine::Next(m, 1, 1);
  if (first != 0) MenuEngine::Highlight(*this, first);
  DrawMenu();
  // The menu window does not stay current; the previous window gets the focus back if it is still
  // open.
  if (previous != 0 && windows_[previous].open) SetCurrentWindow(previous);
  Present();
}

void Kit::KitCloseMenu() {
  const int window = popup_.window;
  // popup_ is cleared before the window closes, so Shown reports no menu from then on.
  popup_ = PopupState{};
  if (window != 0 && windows_[window].open) KitCloseWindow(window);
}

// Separators run across the frame, so their ends are put on screen over it
// whenever the menu window is drawn and on top.
void Kit::DrawMenu() {
  const resources::Menu* menu = MenuEngine::Shown(*this);
  // Separator ends are drawn over the frame only while the menu is shown and on top, so windows
  // above it are never overwritten.
  if (!menu || !windows_[popup_.window].shown || TopWindow() != popup_.window) return;
  const Window& win = windows_[popup_.window];
  for (int item = 1; item <= menu->Count(); ++item) {
    // Separators past the interior rows are skipped.
    if (menu->items[item].kind != resources::kItemSeparator || item > win.rows - 2) continue;
    const auto line = MenuSeparatorLine(menu->width, menuSettings_);
    for (size_t c = 0; c < line.size() && static_cast<int>(c) < win.columns; ++c)
      video_.Put(win.row + item, win.column + static_cast<int>(c), line[c]);
  }
}

int Kit::MenuInput(const Input& in) {
  const resources::Menu* menu = MenuEngine::Shown(*this);
  if (!menu || TopWindow() != popup_.window) return kEvNone;
  // The help topic is reset from the highlighted item on every input, before the key or click is
  // handled.
  if (MenuEngine::Selectable(*menu, popup_.highlighted)) SetHelpTopic(menu->items[popup_.highlighted].helpTopic);
  int event = kEvNone;
  if (in.type == Input::Type::Key) event = MenuEngine::Key(*this, *menu, in.key);
  if (in.type == Input::Type::MouseDown) event = MenuEngine::Click(*this, *menu, in);
  // After any handled input, the separator ends are redrawn over the frame and the screen is
  // presented.
  if (event != kEvNone) {
    DrawMenu();
    Present();
  }
  return event;
}

}  // namespace kit
