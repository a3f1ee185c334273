#pragma once
// Sizes and counts in the fixed columns of the catalogue files. A figure too
// large for its columns moves to the next larger unit, whose letter stands
// where `k` stands, so every line keeps its length and its columns:
//   size of a file (4):  "   k" under 1,000 bytes, "345k", then "1.2M" (one
//                        decimal, cut) under ten, " 12M" to "999M", "1.2G" ...
//   volume total (7):    "99999 k" up to 99,999 k, then "  123 M", then G ...
//   file count (4):      "9999" up to 9,999, then " 12k", then "1.2M" ...
// A field is read back with its unit: "2.9M" is 2,900 k. Fields written
// before the units came (always k) read as they always did.
#include <cstdint>
#include <string>
#include <string_view>

namespace catalogue {

inline constexpr size_t kSizeFieldWidth = 4;
inline constexpr size_t kTotalFieldWidth = 7;
inline constexpr size_t kCountFieldWidth = 4;

// The size field of a file of `sizeInBytes` bytes, and of one of `k`
// thousands of bytes (the same field: every unit is a whole number of k).
std::string SizeField(int64_t sizeInBytes);
std::string SizeFieldOfK(int64_t k);
// A size field as thousands of bytes. Without a unit letter larger than k
// its first three characters are a number of k, as they always were.
int64_t SizeFieldK(std::string_view field);

std::string TotalField(int64_t k);
int64_t TotalFieldK(std::string_view field);

std::string CountField(int64_t count);
int64_t CountFieldValue(std::string_view field);

// A size in thousands of bytes as people read it: millions with one
// decimal, cut, and the letter ("3.3M"); then G and so on once the
// millions run to four digits.
std::string SizeFigure(int64_t k);

}  // namespace catalogue
