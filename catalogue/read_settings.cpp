/*
 * Reads the settings file's five items. The first four fill cells 1 to 4 of the settings record,
 * and the first, fifth and fourth also give the drive, the file pattern (trailing blanks cut) and
 * the printer setup.
 */
#include <array>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "catalogue/settings.h"

namespace catalogue {

void ReadSettings(CatalogueFiles& files, context::Settings& settings) {
  int handle = files.Open(kSettingsFile, dos::OpenMode::Input);
  std::array<std::string, 5> lines;
  for (std::string& line : lines) line = files.ReadItem(handle);
  files.Close(handle);

  settings.record.SetText(1, lines[0]);
  for (int cell = 2; cell <= 4; ++cell) settings.record.SetText(cell, lines[cell - 1]);
  settings.DefaultDrive = WithoutTrailingBlanks(lines[0]);
  settings.FilePattern = WithoutTrailingBlanks(lines[4]);
  settings.PrinterSetup = PrinterCodeCharacters(lines[3]);
}

}  // namespace catalogue
