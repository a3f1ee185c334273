/*
 * Checks NumberText, which puts a blank or a minus sign before the digits of a 64-bit value. Also
 * checks ByteTotalText, which shows a size in K as millions cut, not rounded, to one decimal and
 * followed by " M".
 */
#include "context/number_text.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace context {
namespace {

// A value that is not negative gets a leading blank where a negative one shows its minus.
// 5000000000 checks that a value beyond 32 bits keeps all its digits.
TEST(NumberTextTest, BlankOrSignThenDigits) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, " 0"}, {12, " 12"}, {345, " 345"}, {-3, "-3"}, {5000000000, " 5000000000"}};
  for (auto [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
}

// A size in K and the text expected for it.
struct ByteCase {
  int64_t sizeK;
  const char* text;
};

class ByteTotal : public testing::TestWithParam<ByteCase> {};

// The figure is sizeK / 1000, cut to one decimal, so 12345 gives " 12.3 M" and 999 gives " .9 M".
// Below 1000 there is no leading zero, yet 0 itself shows " 0.0 M".
TEST_P(ByteTotal, MillionsCutToOneDecimal) { EXPECT_EQ(ByteTotalText(GetParam().sizeK), GetParam().text); }

// Each case is named "K" followed by its size as testsupport::Number spells it.
INSTANTIATE_TEST_SUITE_P(Cases, ByteTotal,
                         testing::Values(ByteCase{0, " 0.0 M"}, ByteCase{1, " .0 M"}, ByteCase{99, " .0 M"},
                                         ByteCase{100, " .1 M"}, ByteCase{500, " .5 M"}, ByteCase{999, " .9 M"},
                                         ByteCase{1000, " 1.0 M"}, ByteCase{1200, " 1.2 M"},
                                         ByteCase{12345, " 12.3 M"}, ByteCase{12000, " 12.0 M"},
                                         ByteCase{1999999, " 1999.9 M"},
                                         // Beyond single precision's seven digits the text stays exact.
                                         ByteCase{99999999, " 99999.9 M"},
                                         ByteCase{123456789012, " 123456789.0 M"}),
                         [](const auto& info) { return "K" + testsupport::Number(info.param.sizeK); });

}  // namespace
}  // namespace context
