#pragma once
// The settings in memory, the settings form's data record and their reading
// from the settings file (five quoted lines: default drive, three printer
// code fields, file pattern).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace catalogue {

class CatalogueFiles;

// The settings form edits this record in place: four text cells (default
// drive 30, printer code fields 11 each), then two 16-bit little-endian
// integers the settings screen clears before each wait.
class SettingsRecord {
 public:
  static constexpr size_t kSize = 67;
  static constexpr int kTextCells = 4;

  SettingsRecord();

  // Cells 1-4. Setting cuts the text to the cell's width or pads it with blanks.
  std::string Text(int cell) const;
  void SetText(int cell, std::string_view text);
  // Cells 5 and 6.
  int16_t Integer(int cell) const;
  void SetInteger(int cell, int16_t value);

  std::span<uint8_t> Bytes() { return bytes; }

  std::array<uint8_t, kSize> bytes{};
};

struct Settings {
  std::string DefaultDrive;
  std::string FilePattern;
  std::string PrinterSetup;
  SettingsRecord record;
};

// A printer code field ("27 15") as the characters it stands for: up to
// three decimal codes split at single blanks. A code outside 0 to 255 gives
// no character.
std::string PrinterCodeCharacters(std::string_view field);

// Reads the settings file into `settings`. A missing file is error 53 and a
// file of fewer than five lines error 62, through the error callback; the
// settings change only once all five lines are read.
void ReadSettings(CatalogueFiles& files, Settings& settings);

}  // namespace catalogue
