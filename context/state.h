#pragma once
// The program-wide values, one object for the whole run: the catalogue
// status, the settings in memory and their form record, the clock texts, the
// pause, the help request and the printed page buffer.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/model.h"

namespace context {

struct CatalogueStatus {
  int CatalogueExists = 0;
  int64_t FileCount = 0;
  int64_t VolumeCount = 0;
  int64_t SizeTotal = 0;  // thousands of bytes
  std::string VolumeCountText = "0";
  std::string FileCountText = "0";
  std::string ByteTotalText = "0";
  // The catalogue and volume files, and the settings file, as they were
  // when last counted or read (inode, size, modification time): another
  // session's change shows as a difference.
  std::string CountedFiles;
  std::string ReadSettingsFile;
};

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

inline constexpr int kPageLines = 252;

// The menus and forms of every screen.
inline constexpr const char* kResourceFile = "PICTDEX.API";

struct ProgramState {
  CatalogueStatus status;
  Settings settings;
  int MenuCode = 0;
  int TitleWindow = 0;
  std::string WeekdayText;
  std::string DateText;
  std::string TimeText;
  std::string PauseTune = "P16P32P32";
  resources::HelpRequest HelpRequest;
  std::vector<std::string> PageLines;
  int PrinterOnLine = 0;
  // The delete screen's form record: the name field (12 characters, the
  // character 0 in every place until something is typed) and a 16-bit
  // integer. It keeps what was typed from one visit of the screen to the next.
  std::array<uint8_t, 14> DeleteFormRecord{};
};

}  // namespace context
