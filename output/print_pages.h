#pragma once
// The printed catalogue's pages as text, apart from any printer: the page
// header with the catalogue totals, and the rows of four columns laid out of
// a page's catalogue lines. Wide lines of 137 characters at most.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/number_reading.h"

namespace output {

inline constexpr int kPrintWidth = 137;
inline constexpr int kRowsPerPage = 50;
inline constexpr int kColumnsPerPage = 4;
inline constexpr int kLinesPerPage = kRowsPerPage * kColumnsPerPage;

using catalogue::Decimal;

// A number in a field of "#" (digits), "," (thousands separators wanted;
// it holds a digit place) and "." (the decimal point), filled from the right
// and rounded half away from zero to the field's decimals. A number too wide
// for its field is written whole after "%".
std::string FormatNumber(std::string_view format, Decimal value);
std::string FormatNumber(std::string_view format, int64_t value);

struct PageTotals {
  std::string DateText;
  int64_t VolumeCount = 0;
  int64_t FileCount = 0;
  std::string ByteTotalText;
};

// The header line of page `pageNumber`.
std::string HeaderLine(const PageTotals& totals, int pageNumber);
// The four lines above a page's rows: header, an empty line, the column
// headings and their underlines.
std::vector<std::string> PageHeader(const PageTotals& totals, int pageNumber);

// Row r (1 to 50) of a page, out of the page buffer (entry k, from 1, is the
// page's k-th line; entries past the lines held are empty).
std::string PageRow(std::span<const std::string> pageLines, int row);

// After the rows of a full page: an empty line and the form-feed line; after
// the last page of a job: three empty lines.
std::vector<std::string> FullPageEnd();
std::vector<std::string> LastPageEnd();

}  // namespace output
