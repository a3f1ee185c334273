#pragma once
// The status line's three figures as drawn on row 25: "Vol #" at column 4,
// "Files #" at 16 and "Bytes #" at 31, each followed by its figure. The
// labels never move (the date and the clock stand at fixed columns after
// them), so a figure gets the room up to the next label less the blanks
// that keep it off that label (one, one, and two before the date): a figure
// too wide for it is shown in a larger unit, with one digit after the
// point, cut as the size figure is (10,147,509 files: " 10.1 M"). Figures
// that fit are shown exactly as they are. Every screen that shows the
// status line shows these same texts.
#include <array>
#include <cstdint>
#include <string>

#include "context/state.h"

namespace context {

struct StatusText {
  int column;
  std::string text;
};

// Room for each figure: up to the next label, and for the size up to the date.
inline constexpr size_t kVolumeFigureRoom = 7;
inline constexpr size_t kFileFigureRoom = 8;
inline constexpr size_t kSizeFigureRoom = 12;

std::array<StatusText, 3> StatusLineTexts(const CatalogueStatus& status);

// The same figures each followed by blanks up to the next label, as the
// screens write them: a shorter figure than the last leaves nothing of it
// (1000 files falling to 5 never reads "5 00"), and never a blank lands on
// the next label or the date.
std::array<StatusText, 3> PaddedStatusLineTexts(const CatalogueStatus& status);

// `text` when it fits `room`; else `value` (in units of `unit`, so 1000 for
// a size in thousands of bytes) in the first of M, G, T, P, E that fits.
std::string FigureInRoom(const std::string& text, int64_t value, int64_t unit, size_t room);

}  // namespace context
