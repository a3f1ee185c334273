#include "context/number_text.h"

namespace context {

std::string NumberText(int64_t value) {
  if (value < 0) return "-" + std::to_string(-static_cast<uint64_t>(value));
  return " " + std::to_string(value);
}

std::string ByteTotalText(int64_t sizeTotalK) {
  if (sizeTotalK == 0) return " 0.0 M";
  std::string sign = sizeTotalK < 0 ? "-" : " ";
  uint64_t k = sizeTotalK < 0 ? -static_cast<uint64_t>(sizeTotalK) : static_cast<uint64_t>(sizeTotalK);
  uint64_t millions = k / 1000;
  uint64_t tenths = (k % 1000) / 100;
  // Below one million the figure starts at the point, as numbers below 1 are shown.
  std::string whole = millions == 0 ? "" : std::to_string(millions);
  return sign + whole + "." + std::to_string(tenths) + " M";
}

}  // namespace context
