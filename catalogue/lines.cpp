/*
 * Builds and takes apart the fixed-column lines of the catalogue files. The builders pad or cut
 * each part with FixedText and join the parts with two blanks. The field readers cut columns with
 * Columns, which gives an empty view instead of throwing when a line is shorter than the column
 * asked for, so short or damaged lines read as blank fields.
 */
#include "catalogue/lines.h"

#include <algorithm>

#include "catalogue/number_reading.h"
#include "catalogue/size_units.h"

namespace catalogue {
std::string_view Columns(std::string_view text, size_t from, size_t count) {
  // A start past the end would make substr throw; a count that reaches past the end is cut by
  // substr itself.
  if (from >= text.size()) return {};
  return text.substr(from, count);
}

std::string FixedText(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

std::string WithoutTrailingBlanks(std::string_view text) {
  // On an empty or all-blank text this is npos, and the result is empty.
  size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string CatalogueLine(std::string_view baseName, int64_t sizeInBytes, std::string_view volumeName) {
  return FixedText(baseName, 8) + "  " + SizeField(sizeInBytes) + "  " + VolumeName(volumeName);
}

std::string VolumeLine(std::string_view volumeName, int64_t sizeTotalK, int64_t fileCount) {
  return VolumeName(volumeName) + "  " + TotalField(sizeTotalK) + "  " + CountField(fileCount);
}

std::string HeaderLine() { return std::string(kVolumeLineWidth, ' '); }

std::string_view BaseNameOf(std::string_view catalogueLine) { return Columns(catalogueLine, 0, 8); }

std::string_view PictureOf(std::string_view catalogueLine) {
  return Columns(catalogueLine, 0, kSizeColumn + kSizeFieldWidth);
}

std::string_view SizeFieldOf(std::string_view catalogueLine) {
  return Columns(catalogueLine, kSizeColumn, kSizeFieldWidth);
}

int64_t KValue(std::string_view catalogueLine) { return SizeFieldK(SizeFieldOf(catalogueLine)); }

std::string_view TotalFieldOf(std::string_view volumeLine) {
  return Columns(volumeLine, kTotalColumn, kTotalFieldWidth);
}

std::string_view CountFieldOf(std::string_view volumeLine) {
  return Columns(volumeLine, kCountColumn, kCountFieldWidth);
}

std::string_view CatalogueLineVolume(std::string_view catalogueLine) {
  // Counted from the end, so a line shorter than 27 still gives its last characters, up to 11; a
  // line of 5 gives all 5.
  size_t n = std::min(catalogueLine.size(), kVolumeNameWidth);
  return catalogueLine.substr(catalogueLine.size() - n);
}

std::string_view VolumeLineName(std::string_view volumeLine) { return Columns(volumeLine, 0, kVolumeNameWidth); }

std::string VolumeNameFromLabelLine(std::string_view labelLine) {
  // Columns 22-32 of the label line, padded with blanks to 11 when the label is shorter.
  return VolumeName(Columns(labelLine, 21, kVolumeNameWidth));
}

std::string CatalogueLineFromEntry(std::string_view entryLine, std::string_view volumeName) {
  // The whole size, not the columns that hold thousands: a file of a
  // million bytes or more keeps its millions in a larger unit.
  const int64_t size = WholeAtLeastZero(Val(Columns(entryLine, 12, std::string_view::npos)));
  // Columns 1-8 of the entry give the base name, and CatalogueLine pads it back to 8.
  return CatalogueLine(Columns(entryLine, 0, 8), size, volumeName);
}

}  // namespace catalogue
