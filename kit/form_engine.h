#pragma once
// What the help pager needs of the form engine: a form gets its cursor back
// when the pager is done.
#include "kit/kit.h"

namespace kit {

// Puts the text cursor back in the focused entry field of the current form.
void PlaceFormCursor(Kit& kit);

}  // namespace kit
