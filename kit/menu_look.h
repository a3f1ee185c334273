#pragma once
// How a pop-up menu draws its rows: the item lines, the separators that follow
// the menu's frame style, and which items the highlight may rest on.
#include <vector>

#include "kit/video.h"
#include "resources/model.h"

namespace kit {

// Only plain and checked items take the highlight; everything else is passed over.
bool MenuItemSelectable(const resources::MenuItem& item);

// Frame styles 0 and 9 to 12 mark the highlighted item with a pointer.
bool MenuHasMarker(int frameStyle);

// Interior line of item `item` (W + 2 cells) for a menu of text width W.
std::vector<Cell> MenuItemLine(const resources::MenuItem& item, int textWidth, bool highlighted,
                               const resources::MenuSettings& settings);

// A separator from the left frame column to the right one (W + 4 cells).
std::vector<Cell> MenuSeparatorLine(int textWidth, const resources::MenuSettings& settings);

}  // namespace kit
