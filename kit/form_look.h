#pragma once
// How form fields draw: push buttons of three looks and entry fields, as rows
// of cells placed at the field's row and column inside its window.
#include <string>
#include <vector>

#include "kit/video.h"
#include "resources/model.h"

namespace kit {

enum FieldKind : int {
  kFieldEntry = 1, kFieldButton = 2, kFieldBoxButton = 8, kFieldBarButton = 10,
};

bool IsButton(int kind);
// The kinds this form engine draws and lets the user reach.
bool FieldDrawn(int kind);

struct FieldLook {
  bool focused = false;
  std::string value;     // entry field: the value's bytes (NULs show as blanks)
  int scroll = 0;        // entry field: first value cell shown
};

// Rows of cells from the field's top left corner.
std::vector<std::vector<Cell>> FieldCells(const resources::FieldRecord& field, const FieldLook& look);

struct FieldSize {
  int rows = 0, columns = 0;
};
// The cells a field covers, for mouse clicks.
FieldSize SizeOf(const resources::FieldRecord& field);

}  // namespace kit
