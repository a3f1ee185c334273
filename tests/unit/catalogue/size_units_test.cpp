// Sizes and counts keep their columns and move to a larger unit at each
// edge; every field reads back as the thousands it stands for.
#include "catalogue/size_units.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/lines.h"

namespace catalogue {
namespace {

// One file size in bytes, the four-column field it must print as, and the k it reads back as.
struct SizeCase {
  const char* name;
  int64_t bytes;
  const char* field;
  int64_t k;  // what the field reads back as
};

class SizeOfAFile : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeOfAFile, KeepsItsColumnsAndReadsBackWithItsUnit) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(SizeField(c.bytes), c.field);
  const std::string line = CatalogueLine("PICTURE", c.bytes, "HOLIDAY");
  ASSERT_EQ(line.size(), kCatalogueLineWidth);
  // The size field fills columns 10 to 13, after the name; the volume name follows after two
  // spaces.
  EXPECT_EQ(line.substr(10, 4), c.field);
  EXPECT_EQ(line.substr(14), "  HOLIDAY    ");
  EXPECT_EQ(KValue(line), c.k);
  // Never more than the unit shown understates the size.
  EXPECT_LE(c.k * 1000, c.bytes);
}

// Each unit is cut, not rounded: 2999550 bytes shows 2.9M and reads back as 2900 k, and 999 bytes
// shows a bare k field that reads back as 0.
INSTANTIATE_TEST_SUITE_P(
    Edges, SizeOfAFile,
    testing::Values(SizeCase{"Empty", 0, "   k", 0}, SizeCase{"UnderAThousand", 999, "   k", 0},
                    SizeCase{"AThousand", 1000, "  1k", 1}, SizeCase{"Sunset", 345678, "345k", 345},
                    SizeCase{"UnderAMillion", 999999, "999k", 999},
                    SizeCase{"AMillion", 1000000, "1.0M", 1000},
                    SizeCase{"Photo", 2999550, "2.9M", 2900},
                    SizeCase{"UnderTenMillion", 9999999, "9.9M", 9900},
                    SizeCase{"TenMillion", 10000000, " 10M", 10000},
                    SizeCase{"UnderABillion", 999999999, "999M", 999000},
                    SizeCase{"ABillion", 1000000000, "1.0G", 1000000},
                    SizeCase{"TwelveBillion", 12345678901, " 12G", 12000000},
                    SizeCase{"ATrillion", 1000000000000, "1.0T", 1000000000}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// The volume line's two figures: the size total (k) and the file count.
enum class Figure { Total, Count };

// A volume line's total in k or its file count, with the field it must print as.
struct FieldCase {
  const char* name;
  Figure figure;
  int64_t value;
  const char* field;
};

class VolumeFigure : public testing::TestWithParam<FieldCase> {};

TEST_P(VolumeFigure, KeepsItsColumnsAndReadsBackCutToItsUnit) {
  const FieldCase& c = GetParam();
  const bool total = c.figure == Figure::Total;
  EXPECT_EQ(total ? TotalField(c.value) : CountField(c.value), c.field);
  const std::string line = total ? VolumeLine("HOLIDAY", c.value, 12) : VolumeLine("HOLIDAY", 5, c.value);
  ASSERT_EQ(line.size(), kVolumeLineWidth);
  EXPECT_EQ(total ? TotalFieldOf(line) : CountFieldOf(line), c.field);
  EXPECT_EQ(total ? CountFieldOf(line) : TotalFieldOf(line), total ? "  12" : "    5 k");
  // Reading back cuts to the unit shown: a total of 123456 k prints "  123 M", reads back as
  // 123000 k, and printing 123000 gives the same field again.
  const int64_t back = total ? TotalFieldK(c.field) : CountFieldValue(c.field);
  EXPECT_LE(back, c.value);
  EXPECT_EQ(total ? TotalField(back) : CountField(back), c.field);
}

// The total moves from k to M at 100000 k and on to G at 100000 M; the count moves to thousands at
// 10000 and to millions at a million, where 12500000 shows " 12M".
INSTANTIATE_TEST_SUITE_P(
    Edges, VolumeFigure,
    testing::Values(FieldCase{"NothingInK", Figure::Total, 0, "    0 k"},
                    FieldCase{"SmallInK", Figure::Total, 1234, " 1234 k"},
                    FieldCase{"FullInK", Figure::Total, 99999, "99999 k"},
                    FieldCase{"FirstInM", Figure::Total, 100000, "  100 M"},
                    FieldCase{"TotalInM", Figure::Total, 123456, "  123 M"},
                    FieldCase{"FullInM", Figure::Total, 99999999, "99999 M"},
                    FieldCase{"FirstInG", Figure::Total, 100000000, "  100 G"},
                    FieldCase{"NoFiles", Figure::Count, 0, "   0"}, FieldCase{"OneFile", Figure::Count, 1, "   1"},
                    FieldCase{"FullInFiles", Figure::Count, 9999, "9999"},
                    FieldCase{"FirstInThousands", Figure::Count, 10000, " 10k"},
                    FieldCase{"TwentyThousand", Figure::Count, 20000, " 20k"},
                    FieldCase{"FullInThousands", Figure::Count, 999999, "999k"},
                    FieldCase{"AMillionFiles", Figure::Count, 1000000, "1.0M"},
                    FieldCase{"TwelveMillionFiles", Figure::Count, 12500000, " 12M"}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// A total is the sum of the k values, as its lines say them.
TEST(SizeTotals, AreTheSumOfTheLinesKValues) {
  // These sizes read back as 2900, 345, 4 and 0 k, so the total is 3249, not 3350, the bytes' sum
  // cut to k.
  const int64_t sizes[] = {2999550, 345678, 4321, 999};
  int64_t total = 0;
  for (int64_t bytes : sizes) total += KValue(CatalogueLine("P", bytes, "V"));
  EXPECT_EQ(total, 2900 + 345 + 4);
  EXPECT_EQ(VolumeLine("V", total, 4), "V             3249 k     4");
}

// Lines written before sizes had units, and damaged ones, read as before.
TEST(SizeFields, OlderAndDamagedFieldsReadAsBefore) {
  struct Case {
    const char* field;
    int64_t k;
  };
  // Reading stops where digits stop, so "1 2k" gives 1 and "x1 k" or "-12k" give 0; no unit means
  // k, the unit letter may be either case, a decimal counts only from M up ("1.5k" gives 1, " .5M"
  // gives 500), and "9.9E" reads as 9900000000000000.
  const Case cases[] = {
      {"345k", 345}, {"   k", 0},  {"  1k", 1},   {"005k", 5}, {"x1 k", 0}, {"1 2k", 1},
      {"-12k", 0},   {"12", 12},   {"", 0},      {"999K", 999}, {"1.5k", 1}, {" .5M", 500},
      {"   M", 0},   {"2.9M", 2900}, {" 12M", 12000}, {"1.2G", 1200000}, {"9.9E", 9900000000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeFieldK(c.field), c.k) << '"' << c.field << '"';
}

// The figure is k shown in M with one decimal, cut: 3350 k is 3.35M, shown 3.3M; from 1000000 k it
// switches to G, so 12345678 k shows 12.3G.
TEST(SizeFigure, MillionsWithOneDecimalCut) {
  struct Case {
    int64_t k;
    const char* figure;
  };
  const Case cases[] = {{0, "0.0M"},         {500, "0.5M"},         {3350, "3.3M"},
                        {999999, "999.9M"},  {1000000, "1.0G"},     {12345678, "12.3G"}};
  for (const Case& c : cases) EXPECT_EQ(SizeFigure(c.k), c.figure) << c.k;
}

}  // namespace
}  // namespace catalogue
