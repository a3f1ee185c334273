#include "output/print_pages.h"

#include <algorithm>

namespace output {
namespace {

// The digits of a whole number with a comma between thousands.
std::string WithThousands(std::string digits) {
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace

std::string FormatNumber(std::string_view format, Decimal value) {
  const size_t point = format.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
  const bool thousands = format.substr(0, point).find(',') != std::string_view::npos;

  // The value in units of the last decimal place, rounded half away from zero.
  int64_t units = value.digits;
  if (value.scale > decimals) {
    const int64_t divisor = catalogue::PowerOfTen(value.scale - decimals);
    units = units / divisor + (units % divisor >= (divisor + 1) / 2 ? 1 : 0);
  } else {
    units *= catalogue::PowerOfTen(decimals - value.scale);
  }
  const int64_t scale = catalogue::PowerOfTen(decimals);
  std::string whole = std::to_string(units / scale);
  if (thousands) whole = WithThousands(whole);
  std::string text = (value.negative && units != 0 ? "-" : "") + whole;
  if (decimals > 0) {
    std::string fraction = std::to_string(units % scale);
    text += "." + std::string(decimals - fraction.size(), '0') + fraction;
  }
  if (text.size() > format.size()) return "%" + text;
  return std::string(format.size() - text.size(), ' ') + text;
}

std::string FormatNumber(std::string_view format, int64_t value) {
  Decimal d;
  d.negative = value < 0;
  d.digits = value < 0 ? -value : value;
  return FormatNumber(format, d);
}

std::string HeaderLine(const PageTotals& totals, int pageNumber) {
  // Figures too wide for their formats print whole after "%"; the line still
  // keeps to the page width: the blanks between the pieces give way first
  // (down to one each, the last gaps first), the title's blanks next.
  const std::string pieces[] = {
      totals.DateText,
      "Vol # " + FormatNumber("#,###", totals.VolumeCount),
      "Files # " + FormatNumber("##,###", totals.FileCount),
      "Bytes # " + FormatNumber("####.#", catalogue::Val(totals.ByteTotalText)) + " M",
      "Page " + FormatNumber("###", pageNumber),
  };
  size_t gaps[] = {22, 8, 8, 8, 8};  // before each piece
  const size_t width = kPrintWidth;
  const std::string title = std::string(4, ' ') + "PICTDEX V1.1";
  size_t length = title.size();
  for (size_t i = 0; i < std::size(pieces); ++i) length += gaps[i] + pieces[i].size();
  for (size_t i = std::size(gaps); i-- > 0 && length > width;) {
    const size_t less = std::min(gaps[i] - 1, length - width);
    gaps[i] -= less;
    length -= less;
  }
  std::string line = title;
  for (size_t i = 0; i < std::size(pieces); ++i) line += std::string(gaps[i], ' ') + pieces[i];
  // No catalogue reaches this: every figure near the largest a 64-bit count holds.
  if (line.size() > width) line.resize(width);
  return line;
}

std::vector<std::string> PageHeader(const PageTotals& totals, int pageNumber) {
  std::string headings(4, ' '), underlines(4, ' ');
  for (int column = 0; column < kColumnsPerPage; ++column) {
    const bool last = column == kColumnsPerPage - 1;
    headings += last ? "FileName  Size  Volume....." : "FileName  Size  Volume.....       ";
    underlines += last ? "~~~~~~~~  ~~~~  ~~~~~~~~~~~" : "~~~~~~~~  ~~~~  ~~~~~~~~~~~       ";
  }
  return {HeaderLine(totals, pageNumber), "", headings, underlines};
}

std::string PageRow(std::span<const std::string> pageLines, int row) {
  auto entry = [&](int k) -> std::string_view {
    return k >= 0 && static_cast<size_t>(k) < pageLines.size() ? std::string_view(pageLines[k])
                                                               : std::string_view();
  };
  std::string text(4, ' ');
  for (int column = 0; column < kColumnsPerPage; ++column) {
    if (column > 0) text += std::string(7, ' ');
    text += entry(row + column * kRowsPerPage);
  }
  return text;
}

std::vector<std::string> FullPageEnd() { return {"", "\f"}; }
std::vector<std::string> LastPageEnd() { return {"", "", ""}; }

}  // namespace output
