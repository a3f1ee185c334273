#pragma once
// Where KitDialog puts its box and buttons, apart from any screen.
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct DialogButton {
  std::string text;
  char hot = 0;
  int column = 0;          // interior column of its first cell
  int Width() const { return static_cast<int>(text.size()) + 4; }   // "< " text " >"
  int HotIndex() const;    // where the hot key stands in the text, -1: nowhere
};

struct DialogLayout {
  int interior = 0;        // columns inside the frame
  std::vector<DialogButton> buttons;
};

// An empty first button text gives one "OK" button; an empty second one
// drops the second and third. The box is wide enough for the message or the
// buttons with room around them, and never wider than the screen; the
// buttons are evenly spaced.
DialogLayout LayOutDialog(std::string_view message, std::string_view button1, char hot1,
                          std::string_view button2, char hot2, std::string_view button3, char hot3);

}  // namespace kit
