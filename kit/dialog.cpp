// KitDialog: a 7-row message box with up to three buttons. It reads input
// itself, so a menu or form under it never sees the keys meant for it, and
// it puts the screen back exactly as it found it.
#include <algorithm>
#include <cctype>

#include "kit/kit.h"

namespace kit {

struct DialogButton {
  std::string text;
  char hot = 0;
  int column = 0;          // interior column of its first cell
  uint8_t attr = 0x07;     // the window's colours
  uint8_t focusAttr = 0x07;
  int Width() const { return static_cast<int>(text.size()) + 4; }
  int HotIndex() const {   // position of the hot key letter in the text, -1: none
    for (size_t i = 0; i < text.size(); ++i) {
      if (hot != 0 && std::toupper(static_cast<unsigned char>(text[i])) ==
                          std::toupper(static_cast<unsigned char>(hot))) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
};

namespace {

constexpr int kDialogRows = 7;
constexpr int kMessageRow = 2, kLineRow = 4, kButtonRow = 5;
constexpr int kMaxInterior = kScreenColumns - 2;
constexpr int kFrameStyle = 2, kShadowPosition = 2;

bool SameLetter(int key, char hot) {
  return hot != 0 && key > 0 && key < 256 &&
         std::toupper(key) == std::toupper(static_cast<unsigned char>(hot));
}

}  // namespace

int Kit::KitDialog(int row, int column, int windowAttr, int buttonAttr, std::string_view message,
                   std::string_view button1, char hot1, std::string_view button2, char hot2,
                   std::string_view button3, char hot3) {
  std::vector<DialogButton> buttons;
  const auto add = [&](std::string_view text, char hot) {
    DialogButton b;
    b.text = std::string(text);
    b.hot = hot;
    b.attr = static_cast<uint8_t>(windowAttr);
    b.focusAttr = static_cast<uint8_t>(buttonAttr);
    buttons.push_back(b);
  };
  if (button1.empty()) {
    add("OK", 'O');
  } else {
    add(button1, hot1);
    if (!button2.empty()) {
      add(button2, hot2);
      if (!button3.empty()) add(button3, hot3);
    }
  }

  const int n = static_cast<int>(buttons.size());
  int buttonsWidth = 0;
  for (const DialogButton& b : buttons) buttonsWidth += b.Width();
  const int interior = std::min(
      std::max(static_cast<int>(message.size()) + 4, buttonsWidth + 2 * (n + 1)), kMaxInterior);
  const int gap = std::max((interior - buttonsWidth) / (n + 1), 1);
  int at = 1 + gap + std::max(interior - buttonsWidth - gap * (n + 1), 0) / 2;
  for (DialogButton& b : buttons) {
    b.column = at;
    at += b.Width() + gap;
  }

  const int window = KitFirstFreeWindow();
  if (window == 0) return 0;
  const int previous = current_;
  const CursorState previousCursor = cursor_;
  KitOpenWindow(window, kDialogRows, interior + 2, windowAttr, kFrameStyle, kShadowPosition, 0, 0);
  KitShowWindow(window, row, column, kDialogRows, interior + 2);
  KitWindowPrintCentred(kMessageRow, windowAttr, message.substr(0, interior));
  KitWindowPrint(kLineRow, 1, windowAttr, std::string(static_cast<size_t>(interior), '\xC4'));

  const int answer = RunDialog(window, buttons);

  KitCloseWindow(window);
  SetCurrentWindow(previous);
  cursor_ = previousCursor;
  return answer;
}

int Kit::RunDialog(int window, const std::vector<DialogButton>& buttons) {
  const int n = static_cast<int>(buttons.size());
  int focus = 0;
  // Every button is drawn in the button colours with its hot key in the
  // window's; the focused one is marked by pointers instead of brackets.
  const auto draw = [&] {
    for (int i = 0; i < n; ++i) {
      const DialogButton& b = buttons[static_cast<size_t>(i)];
      const bool focused = i == focus;
      const int attr = b.focusAttr;
      const int hotAttr = b.attr;
      const std::string label =
          std::string(focused ? "\x10 " : "< ") + b.text + (focused ? " \x11" : " >");
      KitWindowPrint(kButtonRow, b.column, attr, label);
      const int hot = b.HotIndex();
      if (hot >= 0) KitWindowPrint(kButtonRow, b.column + 2 + hot, hotAttr, b.text.substr(hot, 1));
      const Window& w = windows_[window];
      if (focused) SetCursor(w.row + kButtonRow, w.column + b.column + 2 + std::max(hot, 0));
    }
  };
  for (;;) {
    draw();
    Present();
    const Input in = backend_.Read(-1);
    if (in.type == Input::Type::None || in.type == Input::Type::Resize) continue;
    if (in.type != Input::Type::Key && !mouseOn_) continue;
    lastInputMs_ = clock_.Millis();
    lastInput_ = in;
    if (in.type == Input::Type::Key) {
      lastKey_ = in.key;
      switch (in.key) {
        case key::Esc: return 0;
        case key::Enter: return focus + 1;
        case key::Tab: case key::Right: case key::Down: focus = (focus + 1) % n; continue;
        case key::ShiftTab: case key::Left: case key::Up: focus = (focus + n - 1) % n; continue;
        default: break;
      }
      for (int i = 0; i < n; ++i) {
        if (SameLetter(in.key, buttons[static_cast<size_t>(i)].hot)) return i + 1;
      }
      continue;
    }
    if (in.type != Input::Type::MouseDown || in.right) continue;
    const Window& w = windows_[window];
    if (in.row == w.row && in.column == w.column) return 0;   // the close box
    if (in.row != w.row + kButtonRow) continue;
    for (int i = 0; i < n; ++i) {
      const DialogButton& b = buttons[static_cast<size_t>(i)];
      const int left = w.column + b.column;
      if (in.column >= left && in.column < left + b.Width()) return i + 1;
    }
  }
}

}  // namespace kit
