#pragma once
// Pop-up menus loaded from the resource file: a table of menus, of which one
// at a time pops up in a window of its own, takes the keys and clicks while
// it is on top, and reports a chosen item as menu number x 100 + item number.
#include <array>

#include "kit/events.h"
#include "kit/window_stack.h"
#include "resources/model.h"

namespace kit {

constexpr int kMaxMenus = 20;     // menus 0..20

struct PopupState {
  int menu = 0;            // 0: no menu popped up
  int window = 0;          // the window the menu is drawn in
  int highlighted = 0;     // item number
  int hotKeyMode = 0;
};

class PopupMenu {
 public:
  // The highlighted item's help topic goes to `helpTopic`.
  PopupMenu(WindowStack& screen, int& helpTopic) : screen_(screen), helpTopic_(helpTopic) {}

  void Reset() { popup_ = PopupState{}; }
  void SetSettings(const resources::MenuSettings& settings) { settings_ = settings; }
  void SetMenu(int number, const resources::Menu& menu);   // numbers past the table are dropped
  void SetMouse(bool on) { mouse_ = on; }

  bool CanPopup(int menu) const { return menu >= 1 && menu <= kMaxMenus && menus_[menu].loaded; }
  // Pops up a loaded menu in the first free window; false when it cannot.
  // A menu already up must be closed first.
  bool Popup(int menu, int row, int column, int hotKeyMode);
  // Lets go of the popped-up menu and gives back its window (0: none) to close.
  int Detach();
  void WindowClosed(int window);

  // A key or click while the menu is up: 0 when it takes none, else the event.
  int Input(const Input& in);
  int LastCode() const { return lastCode_; }
  const PopupState& State() const { return popup_; }
  // Separators run across the frame: drawn whenever the menu's window is drawn.
  void DrawOver(int window);

 private:
  const resources::Menu* Shown() const;
  bool Selectable(const resources::Menu& menu, int item) const;
  int Next(const resources::Menu& menu, int from, int step) const;
  void DrawItem(int item);
  void Highlight(int item);
  int Choose(int item);
  int ItemWithHotKey(const resources::Menu& menu, int key) const;
  int Key(const resources::Menu& menu, int key);
  int Click(const resources::Menu& menu, const kit::Input& in);

  struct Loaded {
    bool loaded = false;
    resources::Menu menu;
  };

  WindowStack& screen_;
  int& helpTopic_;
  resources::MenuSettings settings_{};
  std::array<Loaded, kMaxMenus + 1> menus_{};
  PopupState popup_;
  int lastCode_ = 0;
  bool mouse_ = false;
};

}  // namespace kit
