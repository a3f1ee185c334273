#pragma once
// The 80x25 text screen as an SVG picture: code page 437 glyphs in the CGA
// colours, one 9x16 cell per character, as the terminal shows it.
#include <string>

#include "kit/video.h"

namespace screenshot {

std::string ScreenSvg(const kit::VideoMemory& video);

}  // namespace screenshot
