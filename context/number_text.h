#pragma once
// Figures shown as text: a blank (a minus sign when negative) and the digits.
#include <cstdint>
#include <string>

namespace context {

std::string NumberText(int64_t value);

// A size in thousands of bytes as millions with one digit after the point,
// cut rather than rounded: " 12.3 M", " .5 M" below a million, " 0.0 M" for
// nothing at all. Worked from the exact integer, so it stays right however
// large the catalogue grows.
std::string ByteTotalText(int64_t sizeTotalK);

}  // namespace context
