#pragma once
// The settings in memory, the settings form's data record and their reading
// from the settings file (five quoted lines: default drive, three printer
// code fields, file pattern).
#include <string>
#include <string_view>

#include "context/state.h"

namespace catalogue {

class CatalogueFiles;

// A printer code field ("27 15") as the characters it stands for: up to
// three decimal codes split at single blanks. A code outside 0 to 255 gives
// no character.
std::string PrinterCodeCharacters(std::string_view field);

// Reads the settings file into `settings`. A missing file is error 53 and a
// file of fewer than five lines error 62, through the error callback; the
// settings change only once all five lines are read.
void ReadSettings(CatalogueFiles& files, context::Settings& settings);

}  // namespace catalogue
