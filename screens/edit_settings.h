#pragma once
// The settings screen: the default drive, three printer code fields, the
// file pattern; saved whole into the settings file.
#include "context/context.h"

namespace screens {

// The command of the main menu.
void EditSettings(context::Context& ctx);

// Writes the settings form's texts and the file pattern into the settings
// file and reads it back. The file is replaced at once, never left half
// written: on a full or read-only disk the old one stays as it was.
void SaveSettings(context::Context& ctx);

}  // namespace screens
