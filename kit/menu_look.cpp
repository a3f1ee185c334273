// Menu rows as cells, kept apart from the pop-up logic so the look can be
// checked without a screen.
#include "kit/menu_look.h"

#include <algorithm>

namespace kit {
namespace {

constexpr uint8_t kCheckMark = 251;
constexpr uint8_t kMarker = 16;
constexpr uint8_t kShade = 176;

// Keeps only the low eight bits of a settings attribute, so 0x171 becomes 0x71.
uint8_t AttrByte(int attr) { return static_cast<uint8_t>(attr & 0xFF); }

// The separator's three characters: `left` and `right` land on the frame columns and `fill` covers
// every cell between them.
struct SeparatorLook {
  uint8_t left, fill, right;
  bool separatorColour;   // the settings' separator colour instead of the normal one
};

// Styles that share a case draw the same separator. Only styles 0, 9, 10, 11 and 12 take the
// separator colour, the same set MenuHasMarker accepts.
SeparatorLook LookFor(int frameStyle) {
  switch (frameStyle) {
    case 1: case 13: case 15: return {195, 196, 180, false};
    case 2: case 14: case 16: return {204, 205, 185, false};
    case 3: return {199, 196, 182, false};
    case 4: return {198, 205, 181, false};
    case 5: return {176, 176, 176, false};
    case 6: return {177, 177, 177, false};
    case 7: return {178, 178, 178, false};
    case 8: return {219, 219, 219, false};
    case 0: case 9: case 10: case 11: return {196, 196, 196, true};
    case 12: return {205, 205, 205, true};
    default: break;
  }
  // The 1000 to 1255 range draws one character across the whole row: style 1065 uses character 65
  // for left, fill and right.
  if (frameStyle >= 1000 && frameStyle <= 1255) {
    const auto c = static_cast<uint8_t>(frameStyle - 1000);
    return {c, c, c, false};
  }
  // A style the kit has no separator for still gets a visible plain rule.
  return {196, 196, 196, false};
}

}  // namespace

bool MenuItemSelectable(const resources::MenuItem& item) {
  return item.kind == resources::kItemNormal || item.kind == resources::kItemChecked;
}

bool MenuHasMarker(int frameStyle) { return frameStyle == 0 || (frameStyle >= 9 && frameStyle <= 12); }

std::vector<Cell> MenuItemLine(const resources::MenuItem& item, int textWidth, bool highlighted,
                               const resources::MenuSettings& settings) {
  // A negative text width counts as 0, so a line always has at least two cells; text width 10
  // gives 12.
  const int width = std::max(textWidth, 0) + 2;
  const uint8_t normal = AttrByte(settings.NormalAttr());
  // A shade item fills its whole row in the normal colour, even when it is highlighted.
  if (item.kind == resources::kItemShade) return std::vector<Cell>(width, Cell{kShade, normal});
  const bool itemLike = item.kind == resources::kItemNormal || item.kind == resources::kItemChecked ||
                        item.kind == resources::kItemDisabled;
  // Any kind other than shade, normal, checked or disabled gets a blank row.
  if (!itemLike) return std::vector<Cell>(width, Cell{' ', normal});

  const uint8_t colour = highlighted ? AttrByte(settings.HighlightAttr()) : normal;
  // On the highlighted row the hot key keeps the highlight colour, so it does not stand out there.
  const uint8_t hotColour = highlighted ? colour : AttrByte(settings.HotKeyAttr());
  std::vector<Cell> line(width, Cell{' ', colour});
  // The text starts in the second interior column and stops at the frame.
  bool hotDrawn = item.hotKey == 0;
  // Text that is too long is cut off. With 12 cells, at most 11 characters fit, in cells 1 to 11.
  for (size_t i = 0; i < item.text.size() && 1 + i < line.size(); ++i) {
    const auto ch = static_cast<uint8_t>(item.text[i]);
    Cell& cell = line[1 + i];
    cell.ch = ch;
    // Only the first byte equal to `hotKey` is coloured, and the match is exact. A hot key of 0
    // colours nothing.
    if (!hotDrawn && ch == item.hotKey) {
      cell.attr = hotColour;
      hotDrawn = true;
    }
  }
  // The check mark and the marker both go in cell 1, over the text's first character. The marker
  // is written last, so it replaces the check mark and brings its own attribute.
  if (line.size() > 1) {
    if (item.kind == resources::kItemChecked) line[1].ch = kCheckMark;
    if (highlighted && MenuHasMarker(settings.FrameStyle()))
      line[1] = Cell{kMarker, AttrByte(settings.MarkerAttr())};
  }
  return line;
}

std::vector<Cell> MenuSeparatorLine(int textWidth, const resources::MenuSettings& settings) {
  const SeparatorLook look = LookFor(settings.FrameStyle());
  const uint8_t attr = AttrByte(look.separatorColour ? settings.SeparatorAttr() : settings.NormalAttr());
  // Two cells wider than an item line because it also covers both frame columns. Even at width 0
  // the line has 4 cells, so front and back are distinct.
  std::vector<Cell> line(std::max(textWidth, 0) + 4, Cell{look.fill, attr});
  line.front().ch = look.left;
  line.back().ch = look.right;
  return line;
}

}  // namespace kit
