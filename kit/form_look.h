#pragma once
// How form fields draw: push buttons of three looks and entry fields, as rows
// of cells placed at the field's row and column inside its window.
#include <string>
#include <vector>

#include "kit/video.h"
#include "resources/model.h"

namespace kit {

enum FieldKind : int {
  kFieldEntry = 1, kFieldButton = 2, kFieldCheckBox = 3, kFieldOption = 4, kFieldVScroll = 6, kFieldHScroll = 7,
  kFieldBoxButton = 8, kFieldBarButton = 10,
};

// Push buttons of the three looks.
bool IsButton(int kind);
bool IsScrollBar(int kind);
// The kinds this form engine draws and lets the user reach.
bool FieldDrawn(int kind);

struct FieldLook {
  bool focused = false;
  std::string value;     // entry field: the text shown (NULs show as blanks)
  int scroll = 0;        // entry field: first value cell shown
  bool checked = false;  // check box: its value is not 0; option: the chosen one of its group
  int position = 0;      // scroll bar: the thumb's cell on the track, from 0
};

// Cells of a scroll bar's track (its width less the two arrows), at least 1.
int ScrollTrack(const resources::FieldRecord& field);

// Rows of cells from the field's top left corner.
std::vector<std::vector<Cell>> FieldCells(const resources::FieldRecord& field, const FieldLook& look);

struct FieldSize {
  int rows = 0, columns = 0;
};
// The cells a field covers, for mouse clicks.
FieldSize SizeOf(const resources::FieldRecord& field);

}  // namespace kit
