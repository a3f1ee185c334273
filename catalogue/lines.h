#pragma once
// The fixed-column texts of the catalogue files (inside their quotes):
//   catalogue line (27): base name 8, 2 blanks, size 4 ("345k", "2.9M"), 2 blanks, volume name 11
//   volume line (26):    volume name 11, 2 blanks, size total 7 ("12345 k", "  123 M"),
//                        2 blanks, file count 4 ("  12", " 12k")
//   header line:         26 blanks, the first line of the volume file
// A volume line's first 11 characters equal its catalogue lines' last 11.
// Sizes and counts in their units: size_units.h.
#include <cstdint>
#include <string>
#include <string_view>

namespace catalogue {

inline constexpr size_t kVolumeNameWidth = 11;
inline constexpr size_t kCatalogueLineWidth = 27;
inline constexpr size_t kVolumeLineWidth = 26;

// Up to `count` characters from column `from` (0 on); empty past the end.
std::string_view Columns(std::string_view text, size_t from, size_t count);

// Cut to `width` or padded with blanks on the right.
std::string FixedText(std::string_view text, size_t width);

// The text with the blanks at its end removed.
std::string WithoutTrailingBlanks(std::string_view text);

// The volume name as the catalogue files hold it.
inline std::string VolumeName(std::string_view label) { return FixedText(label, kVolumeNameWidth); }

std::string CatalogueLine(std::string_view baseName, int64_t sizeInBytes, std::string_view volumeName);
std::string VolumeLine(std::string_view volumeName, int64_t sizeTotalK, int64_t fileCount);
std::string HeaderLine();

// The k value of a catalogue line: its size at characters 11-14 read with
// its unit ("2.9M" is 2,900); blanks or no number: 0.
int64_t KValue(std::string_view catalogueLine);
// Characters 11-14 of a catalogue line, and where they stand.
inline constexpr size_t kSizeColumn = 10;
std::string_view SizeFieldOf(std::string_view catalogueLine);

// The volume line's size total (characters 14-20) and file count (23-26).
inline constexpr size_t kTotalColumn = 13;
inline constexpr size_t kCountColumn = 22;
std::string_view TotalFieldOf(std::string_view volumeLine);
std::string_view CountFieldOf(std::string_view volumeLine);
// The base name (characters 1-8), and the picture as a volume's listing
// shows it: base name, two blanks and size (characters 1-14).
std::string_view BaseNameOf(std::string_view catalogueLine);
std::string_view PictureOf(std::string_view catalogueLine);
// The volume name parts: the catalogue line's last 11, the volume line's first 11.
std::string_view CatalogueLineVolume(std::string_view catalogueLine);
std::string_view VolumeLineName(std::string_view volumeLine);

// ---- the folder listing (as read, leading blanks gone) ------------------
// The volume name from the label line: its characters 22-32.
std::string VolumeNameFromLabelLine(std::string_view labelLine);
// The catalogue line of one entry line: base name at 1-8, size in bytes as
// the whole number that follows the extension (characters 10-12).
std::string CatalogueLineFromEntry(std::string_view entryLine, std::string_view volumeName);

}  // namespace catalogue
