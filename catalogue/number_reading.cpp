/*
 * Reads numbers as BASIC's VAL does into a Decimal of digits and scale, and turns them into whole
 * numbers by cutting or by rounding halves to even. Val keeps at most 17 significant digits, so
 * the digits always fit in 64 bits.
 */
#include "catalogue/number_reading.h"

#include <limits>

namespace catalogue {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int64_t PowerOfTen(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

Decimal Val(std::string_view text) {
  Decimal value;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) value.negative = text[i++] == '-';
  // Digits beyond what a 64-bit number holds add nothing any field can show.
  constexpr int kMaxDigits = 17;
  int digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (digits < kMaxDigits) {
      value.digits = value.digits * 10 + (text[i] - '0');
      if (value.digits > 0) ++digits;  // leading zeros hold no place
    }
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]) && digits < kMaxDigits && value.scale < kMaxDigits; ++i) {
      value.digits = value.digits * 10 + (text[i] - '0');
      ++value.scale;
      if (value.digits > 0) ++digits;
    }
  }
  // A negative zero such as "-0" or "-.00" reads as plain zero.
  if (value.digits == 0) value.negative = false;
  return value;
}

int64_t ScaledAtLeastZero(const Decimal& value, int exponent) {
  if (value.negative || value.digits == 0) return 0;
  const int shift = exponent - value.scale;
  // Dropping more than 18 places leaves nothing, since 10^19 does not fit in 64 bits. Example:
  // digits 2900, scale 3, exponent 0 gives 2900 / 1000 = 2.
  if (shift <= 0) return -shift > 18 ? 0 : value.digits / PowerOfTen(-shift);
  int64_t out = value.digits;
  for (int n = 0; n < shift; ++n) {
    if (out > std::numeric_limits<int64_t>::max() / 10) return std::numeric_limits<int64_t>::max();
    out *= 10;
  }
  return out;
}

int64_t WholeAtLeastZero(const Decimal& value) { return ScaledAtLeastZero(value, 0); }

int64_t RoundedHalfEven(const Decimal& value) {
  if (value.scale <= 0) {
    const int64_t whole = ScaledAtLeastZero({value.digits, value.scale, false}, 0);
    return value.negative ? -whole : whole;
  }
  const int64_t divisor = PowerOfTen(value.scale);
  int64_t whole = value.digits / divisor;
  const int64_t rest = value.digits % divisor;
  // Example: 2.5 is digits 25, scale 1, so whole 2, rest 5, divisor 10; that tie leaves the even 2
  // as it is, while 3.5 goes to 4.
  if (rest * 2 > divisor || (rest * 2 == divisor && whole % 2 == 1)) ++whole;
  return value.negative ? -whole : whole;
}

}  // namespace catalogue
