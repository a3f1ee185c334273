// KitDialog: a 7-row message box with up to three buttons. It reads input
// itself, so a menu or form under it never sees the keys meant for it, and
// it puts the screen back exactly as it found it.
#include <algorithm>

#include "kit/dialog_layout.h"
#include "kit/hot_key.h"
#include "kit/kit.h"

namespace kit {

namespace {

// The seven rows include the frame. Message, rule and buttons sit on rows 2, 4 and 5 of the
// window. kMaxInterior leaves the two frame columns, so the box never exceeds the screen width.
constexpr int kDialogRows = 7;
constexpr int kMessageRow = 2, kLineRow = 4, kButtonRow = 5;
constexpr int kMaxInterior = kScreenColumns - 2;
constexpr int kFrameStyle = 2, kShadowPosition = 2;

}  // namespace

// Returns the first position whose character HotKeyMatches the hot key. Draw uses it to highlight
// that character and to place the cursor.
int DialogButton::HotIndex() const {
  for (size_t i = 0; i < text.size(); ++i) {
    if (HotKeyMatches(static_cast<unsigned char>(hot), static_cast<unsigned char>(text[i]))) return static_cast<int>(i);
  }
  return -1;
}

DialogLayout LayOutDialog(std::string_view message, std::string_view button1, char hot1,
                          std::string_view button2, char hot2, std::string_view button3, char hot3) {
  DialogLayout layout;
  const auto add = [&](std::string_view text, char hot) { layout.buttons.push_back(DialogButton{std::string(text), hot}); };
  // With no first text, a single OK button with hot key 'O' is used, and any later texts are
  // ignored. A second text is looked at only when there is a first, and a third only when there is
  // a second.
  if (button1.empty()) {
    add("OK", 'O');
  } else {
    add(button1, hot1);
    if (!button2.empty()) {
      add(button2, hot2);
      if (!button3.empty()) add(button3, hot3);
    }
  }
  const int n = static_cast<int>(layout.buttons.size());
  int buttonsWidth = 0;
  for (const DialogButton& b : layout.buttons) buttonsWidth += b.Width();
  // The interior is the larger of message + 4 and the buttons plus 2 columns for each of the n + 1
  // gaps, then capped. For "Delete file?" (12) with "Yes" and "No" (widths 7 and 6): max(16, 13 +
  // 6) gives 19.
  layout.interior = std::min(std::max(static_cast<int>(message.size()) + 4, buttonsWidth + 2 * (n + 1)), kMaxInterior);
  const int gap = std::max((layout.interior - buttonsWidth) / (n + 1), 1);
  // Whatever the integer division leaves over is split, half before the first button, to centre
  // the row. In the example: gap (19 - 13) / 3 = 2, nothing is left over, so Yes starts at column
  // 3 and No at 3 + 7 + 2 = 12, ending at 17.
  int at = 1 + gap + std::max(layout.interior - buttonsWidth - gap * (n + 1), 0) / 2;
  for (DialogButton& b : layout.buttons) {
    b.column = at;
    at += b.Width() + gap;
  }
  return layout;
}

int Kit::KitDialog(int row, int column, int windowAttr, int buttonAttr, std::string_view message,
                   std::string_view button1, char hot1, std::string_view button2, char hot2,
                   std::string_view button3, char hot3) {
  const DialogLayout layout = LayOutDialog(message, button1, hot1, button2, hot2, button3, hot3);
  // With no free window nothing is shown, and 0 is returned as for Esc.
  const int window = KitFirstFreeWindow();
  if (window == 0) return 0;
  // The current window and cursor are saved before opening, and put back only after the dialog
  // window is closed.
  const int previous = screen_.Current();
  const CursorState previousCursor = screen_.Cursor();
  const int columns = layout.interior + 2;
  KitOpenWindow(window, kDialogRows, columns, windowAttr, kFrameStyle, kShadowPosition, 0, 0);
  KitShowWindow(window, row, column, kDialogRows, columns);
  KitWindowPrintCentred(kMessageRow, windowAttr, message.substr(0, static_cast<size_t>(layout.interior)));
  KitWindowPrint(kLineRow, 1, windowAttr, std::string(static_cast<size_t>(layout.interior), '\xC4'));

  // 0 for Esc or the close box; otherwise the 1-based number of the chosen button.
  const int answer = RunDialog(window, layout, windowAttr, buttonAttr);

  KitCloseWindow(window);
  SetCurrentWindow(previous);
  screen_.SetCursor(previousCursor);
  return answer;
}

int Kit::RunDialog(int window, const DialogLayout& layout, int windowAttr, int buttonAttr) {
  const std::vector<DialogButton>& buttons = layout.buttons;
  const int n = static_cast<int>(buttons.size());
  int focus = 0;
  // Every button is drawn in the button colours with its hot key in the
  // window's; the focused one is marked by pointers instead of brackets.
  const auto draw = [&] {
    for (int i = 0; i < n; ++i) {
      const DialogButton& b = buttons[static_cast<size_t>(i)];
      const bool focused = i == focus;
      // The focused marks take the same two cells on each side as "< " and " >", so no column
      // shifts when focus moves.
      const std::string label = std::string(focused ? "\x10 " : "< ") + b.text + (focused ? " \x11" : " >");
      KitWindowPrint(kButtonRow, b.column, buttonAttr, label);
      const int hot = b.HotIndex();
      // The hot key character is printed again over the label in the window colours, two cells
      // past the button's start.
      if (hot >= 0) KitWindowPrint(kButtonRow, b.column + 2 + hot, windowAttr, b.text.substr(static_cast<size_t>(hot), 1));
      const Window& w = screen_.At(window);
      // The cursor goes on the focused button's hot key, or on its first text cell when it has
      // none. Screen position is the window origin plus the interior column.
      if (focused) SetCursor(w.row + kButtonRow, w.column + b.column + 2 + std::max(hot, 0));
    }
  };
  for (;;) {
    draw();
    Present();
    const Input in = backend_.Read(-1);
    if (in.type == Input::Type::None || in.type == Input::Type::Resize) continue;
    // Resize and empty reads are skipped. Clicks are dropped unless the mouse is on, so Took
    // records only input the dialog can use.
    if (in.type != Input::Type::Key && !mouseOn_) continue;
    Took(in);
    if (in.type == Input::Type::Key) {
      switch (in.key) {
        case key::Esc: return 0;
        case key::Enter: return focus + 1;
        // Focus wraps: with 3 buttons, Right from index 2 gives 0, and Left from 0 gives (0 + 3 -
        // 1) % 3 = 2.
        case key::Tab: case key::Right: case key::Down: focus = (focus + 1) % n; continue;
        case key::ShiftTab: case key::Left: case key::Up: focus = (focus + n - 1) % n; continue;
        default: break;
      }
      // Any other key is tried against each button's hot key in order, and the first match is
      // chosen.
      for (int i = 0; i < n; ++i) {
        if (HotKeyMatches(static_cast<unsigned char>(buttons[static_cast<size_t>(i)].hot), in.key)) return i + 1;
      }
      continue;
    }
    if (in.type != Input::Type::MouseDown || in.right) continue;
    const Window& w = screen_.At(window);
    // The top-left corner of the frame acts as the close box.
    if (in.row == w.row && in.column == w.column) return 0;   // the close box
    if (in.row != w.row + kButtonRow) continue;
    for (int i = 0; i < n; ++i) {
      const DialogButton& b = buttons[static_cast<size_t>(i)];
      const int left = w.column + b.column;
      // A click anywhere across the button's full width, brackets included, chooses it.
      if (in.column >= left && in.column < left + b.Width()) return i + 1;
    }
  }
}

}  // namespace kit
