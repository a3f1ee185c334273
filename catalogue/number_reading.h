#pragma once
// Numbers inside the files' texts, read the way the old BASIC's VAL reads
// them: blanks skipped, an optional sign, digits and one point with its
// fraction, up to the first other character; no number at all is 0. One
// reading for every field: k values and sizes, printer codes, the total
// figure the printed page header takes from the status text.
#include <cstdint>
#include <string_view>

namespace catalogue {

// A decimal number exactly as written: digits / 10^scale.
struct Decimal {
  int64_t digits = 0;
  int scale = 0;
  bool negative = false;
};

Decimal Val(std::string_view text);

// The whole part, cut toward zero; below 0 gives 0 (sizes and counts).
int64_t WholeAtLeastZero(const Decimal& value);

// value x 10^exponent, cut toward zero; below 0 gives 0; saturates at the
// largest 64-bit number.
int64_t ScaledAtLeastZero(const Decimal& value, int exponent);

// 10^n for n from 0 to 18.
int64_t PowerOfTen(int n);

// Rounded to the nearest whole number, halves to the even one (as the
// conversion of a printer code has always rounded).
int64_t RoundedHalfEven(const Decimal& value);

}  // namespace catalogue
