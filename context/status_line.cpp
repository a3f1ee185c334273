#include "context/status_line.h"

namespace context {
namespace {

// value / divisor with one digit after the point, cut, then the unit's letter.
std::string Scaled(int64_t value, uint64_t divisor, char letter) {
  const uint64_t magnitude = value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const uint64_t whole = magnitude / divisor;
  const uint64_t tenths = magnitude % divisor / (divisor / 10);
  return (value < 0 ? "-" : " ") + std::to_string(whole) + "." + std::to_string(tenths) + " " + letter;
}

}  // namespace

std::string FigureInRoom(const std::string& text, int64_t value, int64_t unit, size_t room) {
  if (text.size() <= room) return text;
  // Millions of the figure's own things, then each next thousand-fold; a
  // 64-bit value fits the smallest room in exa-units.
  uint64_t divisor = 1000000 / static_cast<uint64_t>(unit);
  std::string shown;
  for (char letter : {'M', 'G', 'T', 'P', 'E'}) {
    if (divisor >= 10) {
      shown = Scaled(value, divisor, letter);
      if (shown.size() <= room) return shown;
    }
    divisor *= 1000;
  }
  return shown;
}

namespace {

// Each figure in its room less the blanks that must follow it.
std::array<StatusText, 3> Texts(const CatalogueStatus& status, std::array<size_t, 3> blanks) {
  return {{
      {4, "Vol #" + FigureInRoom(status.VolumeCountText, status.VolumeCount, 1, kVolumeFigureRoom - blanks[0])},
      {16, "Files #" + FigureInRoom(status.FileCountText, status.FileCount, 1, kFileFigureRoom - blanks[1])},
      {31, "Bytes #" + FigureInRoom(status.ByteTotalText, status.SizeTotal, 1000, kSizeFigureRoom - blanks[2])},
  }};
}

}  // namespace

std::array<StatusText, 3> StatusLineTexts(const CatalogueStatus& status) { return Texts(status, {1, 1, 2}); }

std::array<StatusText, 3> PaddedStatusLineTexts(const CatalogueStatus& status) {
  std::array<StatusText, 3> texts = StatusLineTexts(status);
  // Up to the next label's column, the date's for the last.
  constexpr int kRoomEnds[] = {16, 31, 50};
  for (size_t i = 0; i < texts.size(); ++i) texts[i].text.resize(static_cast<size_t>(kRoomEnds[i] - texts[i].column), ' ');
  return texts;
}

}  // namespace context
