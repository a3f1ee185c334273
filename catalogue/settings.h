#pragma once
// The settings in memory, the settings form's data record and their reading
// from the settings file (five quoted lines: default drive, three printer
// code fields, file pattern).
#include <array>
#include <string>
#include <string_view>

#include "context/state.h"
#include "dos/dos.h"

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

// The five lines of the settings file: default drive, three printer code
// fields, file pattern. Written each without the blanks at its end.
using SettingsLines = std::array<std::string, 5>;

// What the settings screen saves: the form's four texts and the pattern.
SettingsLines SavedSettingsLines(const context::Settings& settings);

// Replaces the settings file whole, never leaving it half written: on a full
// or read-only disk the old one stays as it was. Failures go to the view's
// error policy.
void WriteSettingsFile(dos::Dos& dos, const SettingsLines& lines);
// Writes a settings file where there is none; false, and nothing written,
// when one exists already (in any case of its name) or appears meanwhile.
bool WriteNewSettingsFile(dos::Dos& dos, const SettingsLines& lines);

}  // namespace catalogue
