// Field drawing. A caption keeps its trailing blanks out; a button wider than
// its text centres it; the hot-key letter stands out in yellow (white on a
// yellow button) because the field record has no colour of its own for it.
#include "kit/form_look.h"

#include <algorithm>

#include "kit/hot_key.h"

namespace kit {
namespace {

constexpr uint8_t kBarLeft = 222, kBarRight = 221;
constexpr char kOptionDot = 7;
constexpr uint8_t kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27, kTrack = 176, kThumb = 178;

std::string Caption(const resources::FieldRecord& f) {
  std::string caption = f.caption;
  while (!caption.empty() && (caption.back() == ' ' || caption.back() == '\0')) caption.pop_back();
  return caption;
}

uint8_t HotColour(uint8_t attr) {
  const uint8_t yellow = 14;
  return static_cast<uint8_t>((attr & 0xF0) | ((attr & 0x0F) == yellow ? 15 : yellow));
}

uint8_t Colour(const resources::FieldRecord& f, bool focused) {
  // State 1 marks a button as chosen: it keeps the focus colour.
  const bool lit = focused || (IsButton(f.kind) && f.state == 1);
  return static_cast<uint8_t>((lit ? f.focusAttr : f.attr) & 0xFF);
}

std::vector<Cell> Line(const std::string& text, int width, uint8_t attr) {
  const int length = static_cast<int>(text.size());
  const int columns = std::max(width, length);
  std::vector<Cell> line(static_cast<size_t>(columns), Cell{' ', attr});
  const int start = (columns - length) / 2;
  for (int i = 0; i < length; ++i) line[static_cast<size_t>(start + i)].ch = static_cast<uint8_t>(text[i]);
  return line;
}

// Colours the first occurrence of the hot key inside the caption part of a line.
void MarkHotKey(std::vector<Cell>& line, const resources::FieldRecord& f, size_t from, size_t length) {
  if (f.hotKey == 0) return;
  for (size_t i = from; i < from + length && i < line.size(); ++i) {
    if (HotKeyMatches(f.hotKey, line[i].ch)) {
      line[i].attr = HotColour(line[i].attr);
      return;
    }
  }
}

std::string ButtonText(const resources::FieldRecord& f, const std::string& caption) {
  if (f.kind == kFieldBarButton)
    return std::string(1, static_cast<char>(kBarLeft)) + " " + caption + " " + static_cast<char>(kBarRight);
  return "< " + caption + " >";
}

}  // namespace

bool IsButton(int kind) { return kind == kFieldButton || kind == kFieldBoxButton || kind == kFieldBarButton; }
bool IsScrollBar(int kind) { return kind == kFieldVScroll || kind == kFieldHScroll; }

bool FieldDrawn(int kind) {
  return kind == kFieldEntry || IsButton(kind) || kind == kFieldCheckBox || kind == kFieldOption || IsScrollBar(kind);
}

int ScrollTrack(const resources::FieldRecord& f) { return std::max(f.width - 2, 1); }

std::vector<std::vector<Cell>> FieldCells(const resources::FieldRecord& f, const FieldLook& look) {
  const uint8_t attr = Colour(f, look.focused);
  if (f.kind == kFieldEntry) {
    const int width = std::max<int>(f.width, 0);
    std::vector<Cell> line(static_cast<size_t>(width), Cell{' ', attr});
    for (int i = 0; i < width; ++i) {
      const size_t at = static_cast<size_t>(look.scroll + i);
      if (at < look.value.size() && look.value[at] != '\0') line[static_cast<size_t>(i)].ch = static_cast<uint8_t>(look.value[at]);
    }
    return {line};
  }
  if (f.kind == kFieldCheckBox || f.kind == kFieldOption) {
    // "[X] caption" and "(•) caption", left-aligned in the field's width.
    const std::string caption = Caption(f);
    const bool check = f.kind == kFieldCheckBox;
    std::string text = std::string(1, check ? '[' : '(') + (look.checked ? (check ? 'X' : kOptionDot) : ' ') +
                       (check ? "] " : ") ") + caption;
    std::vector<Cell> line(std::max<size_t>(text.size(), static_cast<size_t>(std::max<int>(f.width, 0))), Cell{' ', attr});
    for (size_t i = 0; i < text.size(); ++i) line[i].ch = static_cast<uint8_t>(text[i]);
    MarkHotKey(line, f, 4, caption.size());
    return {line};
  }
  if (IsScrollBar(f.kind)) {
    // Arrows at the ends, a shaded track and the thumb where the value stands.
    const int track = ScrollTrack(f);
    const bool vertical = f.kind == kFieldVScroll;
    std::vector<Cell> bar(static_cast<size_t>(track + 2), Cell{kTrack, attr});
    bar.front().ch = vertical ? kArrowUp : kArrowLeft;
    bar.back().ch = vertical ? kArrowDown : kArrowRight;
    bar[static_cast<size_t>(1 + std::clamp(look.position, 0, track - 1))].ch = kThumb;
    if (!vertical) return {bar};
    std::vector<std::vector<Cell>> rows;
    for (const Cell& cell : bar) rows.push_back({cell});
    return rows;
  }
  if (!IsButton(f.kind)) return {};
  const std::string caption = Caption(f);
  if (f.kind != kFieldBoxButton) {
    const std::string text = ButtonText(f, caption);
    std::vector<Cell> line = Line(text, f.width, attr);
    const size_t start = (line.size() - text.size()) / 2 + 2;
    MarkHotKey(line, f, start, caption.size());
    return {line};
  }
  // A box three rows high around the caption.
  std::vector<Cell> middle = Line(caption, std::max<int>(f.width - 2, 0), attr);
  MarkHotKey(middle, f, (middle.size() - caption.size()) / 2, caption.size());
  middle.insert(middle.begin(), Cell{179, attr});
  middle.push_back(Cell{179, attr});
  std::vector<Cell> top(middle.size(), Cell{196, attr}), bottom(middle.size(), Cell{196, attr});
  top.front().ch = 218;
  top.back().ch = 191;
  bottom.front().ch = 192;
  bottom.back().ch = 217;
  return {top, middle, bottom};
}

FieldSize SizeOf(const resources::FieldRecord& f) {
  const auto rows = FieldCells(f, FieldLook{});
  if (rows.empty()) return {};
  return {static_cast<int>(rows.size()), static_cast<int>(rows.front().size())};
}

}  // namespace kit
