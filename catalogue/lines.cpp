#include "catalogue/lines.h"

#include <algorithm>

namespace catalogue {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits right-aligned in `width`; values beyond the field show its largest
// number rather than pushing the columns after it out of place.
std::string RightAligned(int64_t value, size_t width, int64_t largest) {
  std::string digits = std::to_string(std::clamp<int64_t>(value, 0, largest));
  return std::string(width - digits.size(), ' ') + digits;
}

// The leading decimal number of `text` after blanks, saturating at `ceiling`;
// -1 when there is no digit.
int64_t LeadingNumber(std::string_view text, int64_t ceiling) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size() || !IsDigit(text[i])) return -1;
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = std::min(ceiling, value * 10 + (text[i] - '0'));
  return value;
}

std::string_view Slice(std::string_view text, size_t from, size_t count) {
  if (from >= text.size()) return {};
  return text.substr(from, count);
}

}  // namespace

std::string FixedText(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

std::string WithoutTrailingBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string KValueField(int64_t sizeInBytes) {
  if (sizeInBytes < 1000) return "   ";
  return RightAligned(sizeInBytes / 1000, 3, 999);
}

std::string CatalogueLine(std::string_view baseName, int64_t sizeInBytes, std::string_view volumeName) {
  return FixedText(baseName, 8) + "  " + KValueField(sizeInBytes) + "k  " + VolumeName(volumeName);
}

std::string VolumeLine(std::string_view volumeName, int64_t sizeTotalK, int64_t fileCount) {
  return VolumeName(volumeName) + "  " + RightAligned(sizeTotalK, 5, 99999) + " k  " +
         RightAligned(fileCount, 4, 9999);
}

std::string HeaderLine() { return std::string(kVolumeLineWidth, ' '); }

int64_t KValue(std::string_view catalogueLine) {
  return std::max<int64_t>(0, LeadingNumber(Slice(catalogueLine, 10, 3), 999));
}

std::string_view CatalogueLineVolume(std::string_view catalogueLine) {
  size_t n = std::min(catalogueLine.size(), kVolumeNameWidth);
  return catalogueLine.substr(catalogueLine.size() - n);
}

std::string_view VolumeLineName(std::string_view volumeLine) { return Slice(volumeLine, 0, kVolumeNameWidth); }

std::string VolumeNameFromLabelLine(std::string_view labelLine) {
  return VolumeName(Slice(labelLine, 21, kVolumeNameWidth));
}

std::string CatalogueLineFromEntry(std::string_view entryLine, std::string_view volumeName) {
  // Read the whole size rather than fixed columns, so a file of a million
  // bytes or more keeps its millions digit (and caps at 999k).
  constexpr int64_t kCeiling = int64_t{1} << 50;
  int64_t size = LeadingNumber(Slice(entryLine, 12, std::string_view::npos), kCeiling);
  return FixedText(Slice(entryLine, 0, 8), 8) + "  " + KValueField(std::max<int64_t>(size, 0)) + "k  " +
         VolumeName(volumeName);
}

}  // namespace catalogue
