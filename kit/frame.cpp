// Frame characters, title placement and shadow offsets.
#include "kit/frame.h"

namespace kit {

// Styles 0 to 5 and 9 have their own sets; every other number, 1 included, falls to the default
// single line.
FrameChars FrameFor(int style) {
  switch (style) {
    case 0: return {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    case 2: return {201, 205, 187, 186, 186, 200, 205, 188};
    case 3: return {213, 205, 184, 179, 179, 212, 205, 190};
    case 4: return {214, 196, 183, 186, 186, 211, 196, 189};
    case 5: return {219, 219, 219, 219, 219, 219, 219, 219};
    case 9: return {223, 223, 223, ' ', ' ', ' ', ' ', ' '};
    default: return {218, 196, 191, 179, 179, 192, 196, 217};
  }
}

// Positions 1 to 3 are on top; 4 to 6 share their columns in TitleColumn but are not.
bool TitleOnTop(int position) { return position >= 1 && position <= 3; }

int TitleColumn(int position, int left, int columns, int length) {
  switch (position) {
    case 1: case 4: return left + 2;
    case 2: case 5: return left + (columns - length) / 2;
    // Left 10, 30 columns, length 6: the title fills 32 to 37, one frame cell short of the corner
    // at 39, mirroring position 1 at 12.
    case 3: case 6: return left + columns - 3 - length + 1;
    default: return 0;
  }
}

Offset ShadowOffset(int position) {
  switch (position) {
    // Rows then columns: position 1 sits one row down and two columns left.
    case 1: return {1, -2};
    case 2: return {1, 2};
    case 3: return {-1, -2};
    case 4: return {-1, 2};
    default: return {};
  }
}

}  // namespace kit
