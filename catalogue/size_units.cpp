#include "catalogue/size_units.h"

#include <algorithm>
#include <limits>

#include "catalogue/lines.h"
#include "catalogue/number_reading.h"

namespace catalogue {
namespace {

// k, then each thousand-fold; a size in k reaches E at the most.
constexpr std::string_view kLetters = "kMGTPE";

std::string RightAligned(uint64_t value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() >= width) return digits;
  return std::string(width - digits.size(), ' ') + digits;
}

// `value` counted in thousands, as three characters and a letter: "999k",
// then under ten of a unit "1.2M" (cut), else the whole units " 12M".
std::string FourWide(uint64_t thousands) {
  if (thousands < 1000) return RightAligned(thousands, 3) + 'k';
  uint64_t divisor = 1;
  for (size_t letter = 1; letter < kLetters.size(); ++letter) {
    divisor *= 1000;
    const uint64_t whole = thousands / divisor;
    if (whole < 10)
      return std::to_string(whole) + '.' + std::to_string(thousands % divisor / (divisor / 10)) +
             kLetters[letter];
    if (whole < 1000) return RightAligned(whole, 3) + kLetters[letter];
  }
  return "999E";  // beyond anything a 64-bit count of bytes reaches
}

// The thousands a unit letter stands for (k is 1); 0 for no unit.
int64_t UnitInK(char letter) {
  const size_t at = kLetters.find(letter);
  if (at == std::string_view::npos) return 0;
  int64_t unit = 1;
  for (size_t i = 0; i < at; ++i) unit *= 1000;
  return unit;
}

int Exponent(int64_t unit) {
  int e = 0;
  while (unit >= 10) unit /= 10, ++e;
  return e;
}

}  // namespace

std::string SizeField(int64_t sizeInBytes) { return SizeFieldOfK(std::max<int64_t>(sizeInBytes, 0) / 1000); }

std::string SizeFieldOfK(int64_t k) {
  if (k <= 0) return "   k";
  return FourWide(static_cast<uint64_t>(k));
}

int64_t SizeFieldK(std::string_view field) {
  const int64_t unit = UnitInK(field.size() > 3 ? field[3] : 'k');
  const Decimal number = Val(Columns(field, 0, 3));
  // Older lines hold k in characters 11-13 whatever stands after them.
  if (unit <= 1) return WholeAtLeastZero(number);
  return ScaledAtLeastZero(number, Exponent(unit));
}

std::string TotalField(int64_t k) {
  uint64_t value = static_cast<uint64_t>(std::max<int64_t>(k, 0));
  for (char letter : kLetters) {
    if (value <= 99999) return RightAligned(value, 5) + ' ' + letter;
    value /= 1000;
  }
  return "99999 E";
}

int64_t TotalFieldK(std::string_view field) {
  const int64_t unit = UnitInK(field.size() > 6 ? field[6] : 'k');
  const Decimal number = Val(Columns(field, 0, 5));
  return ScaledAtLeastZero(number, Exponent(std::max<int64_t>(unit, 1)));
}

std::string CountField(int64_t count) {
  const uint64_t value = static_cast<uint64_t>(std::max<int64_t>(count, 0));
  if (value <= 9999) return RightAligned(value, 4);
  return FourWide(value / 1000);
}

int64_t CountFieldValue(std::string_view field) {
  const int64_t unit = UnitInK(field.size() > 3 ? field[3] : ' ');
  if (unit == 0) return WholeAtLeastZero(Val(field));
  return ScaledAtLeastZero(Val(Columns(field, 0, 3)), Exponent(unit) + 3);
}

std::string SizeFigure(int64_t k) {
  const uint64_t value = static_cast<uint64_t>(std::max<int64_t>(k, 0));
  uint64_t divisor = 1000;
  for (size_t letter = 1; letter < kLetters.size(); ++letter, divisor *= 1000) {
    const uint64_t whole = value / divisor;
    if (whole < 1000 || letter + 1 == kLetters.size())
      return std::to_string(whole) + '.' + std::to_string(value % divisor / (divisor / 10)) + kLetters[letter];
  }
  return {};
}

}  // namespace catalogue
