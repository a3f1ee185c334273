#pragma once
// Window frames by style number, and where a title goes on the frame.
#include <array>
#include <cstdint>
#include <string_view>

namespace kit {

struct FrameChars {
  uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};

// 0 blanks, 1 single line, 2 double line, 3 double top and bottom, 4 double
// sides, 5 solid blocks, 9 a half-block bar along the top; other styles draw
// the single line so that a window never loses its edge.
FrameChars FrameFor(int style);

// The first screen column of a title of `length` characters on a window whose
// frame spans `left`..`left + columns - 1`; position 1-6 (0 and others: none).
int TitleColumn(int position, int left, int columns, int length);
bool TitleOnTop(int position);

// The shadow's offset from the window for shadow positions 1-4 (below left,
// below right, above left, above right); {0, 0} for none.
struct Offset {
  int rows = 0, columns = 0;
};
Offset ShadowOffset(int position);

}  // namespace kit
