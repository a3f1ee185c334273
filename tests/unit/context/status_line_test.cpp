#include "context/status_line.h"

#include <gtest/gtest.h>

#include "context/number_text.h"

namespace context {
namespace {

// The status of a catalogue with these counts, its texts made as the recount makes them.
CatalogueStatus Counted(int64_t volumes, int64_t files, int64_t sizeK) {
  CatalogueStatus s;
  s.CatalogueExists = 1;
  s.VolumeCount = volumes;
  s.FileCount = files;
  s.SizeTotal = sizeK;
  s.VolumeCountText = NumberText(volumes);
  s.FileCountText = NumberText(files);
  s.ByteTotalText = ByteTotalText(sizeK);
  return s;
}

// Row 25 from column 1 to 49 (the date starts at 50) as the three texts draw it.
std::string Row(const CatalogueStatus& status) {
  std::string row(49, ' ');
  for (const StatusText& part : StatusLineTexts(status)) {
    EXPECT_LE(part.column - 1 + part.text.size(), row.size()) << part.text << " reaches the date";
    row.replace(part.column - 1, part.text.size(), part.text);
  }
  return row;
}

struct RowCase {
  const char* name;
  CatalogueStatus status;
  const char* row;
};

class StatusRow : public testing::TestWithParam<RowCase> {};

TEST_P(StatusRow, EveryFigureShowsWholeAndNeverTouchesTheNextLabel) {
  const std::string row = Row(GetParam().status);
  EXPECT_EQ(row, GetParam().row);
  // One blank at least before each label that follows a figure, two before the date.
  EXPECT_EQ(row.substr(14, 1), " ");
  EXPECT_EQ(row.substr(29, 1), " ");
  EXPECT_EQ(row.substr(47, 2), "  ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusRow,
    testing::Values(
        RowCase{"NoCatalogue", CatalogueStatus{}, "   Vol #0      Files #0       Bytes #0           "},
        RowCase{"Demo", Counted(1, 345, 4140), "   Vol # 1     Files # 345    Bytes # 4.1 M      "},
        // The widest figures that fit are shown as they always were.
        RowCase{"WidestThatFit", Counted(99999, 999999, 9999999),
                "   Vol # 99999 Files # 999999 Bytes # 9999.9 M   "},
        // A million files: the figure would run into "Bytes #".
        RowCase{"AMillionFiles", Counted(20295, 1030007, 1028976900),
                "   Vol # 20295 Files # 1.0 M  Bytes # 1028.9 G   "},
        RowCase{"OneMoreThanFits", Counted(100000, 1000000, 100000000),
                "   Vol # 0.1 M Files # 1.0 M  Bytes # 100.0 G    "},
        RowCase{"TenMillionLines", Counted(20295, 10147509, 5073754512),
                "   Vol # 20295 Files # 10.1 M Bytes # 5073.7 G   "},
        RowCase{"AMillionVolumes", Counted(1000000, 10, 10), "   Vol # 1.0 M Files # 10     Bytes # .0 M       "},
        RowCase{"SizeBeyondItsRoom", Counted(1, 99999999, 99999999999),
                "   Vol # 1     Files # 99.9 M Bytes # 99999.9 G  "},
        RowCase{"Largest64Bit", Counted(INT64_MAX, INT64_MAX, INT64_MAX),
                "   Vol # 9.2 E Files # 9.2 E  Bytes # 9223.3 E   "}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The delete screen's figures: blanks after each up to the next label's
// room, never into it, and never a figure against the next label.
TEST(PaddedStatusRow, BlanksStopAtTheNextLabelAndAFigureNeverTouchesIt) {
  const RowCase cases[] = {
      {"NoCatalogue", CatalogueStatus{}, "   Vol #0      Files #0       Bytes #0           "},
      {"Demo", Counted(1, 345, 4140), "   Vol # 1     Files # 345    Bytes # 4.1 M      "},
      // A figure as wide as the room up to the next label would touch it.
      {"FilesFillTheirRoom", Counted(3, 2000000, 100), "   Vol # 3     Files # 2.0 M  Bytes # .1 M       "},
      {"VolumesFillTheirRoom", Counted(999999, 1, 1), "   Vol # 0.9 M Files # 1      Bytes # .0 M       "},
      // Eleven characters of size with its two blanks would wipe the date.
      {"SizeOfElevenCharacters", Counted(1, 1, 100099800), "   Vol # 1     Files # 1      Bytes # 100.0 G    "},
      {"SizeOfTenCharacters", Counted(1, 1, 10099800), "   Vol # 1     Files # 1      Bytes # 10099.8 M  "},
      {"WidestThatFit", Counted(99999, 999999, 10099800), "   Vol # 99999 Files # 999999 Bytes # 10099.8 M  "},
  };
  for (const RowCase& c : cases) {
    std::string row(49, ' ');
    const auto texts = PaddedStatusLineTexts(c.status);
    for (size_t i = 0; i < texts.size(); ++i) {
      const StatusText& part = texts[i];
      const size_t roomEnd = i + 1 < texts.size() ? static_cast<size_t>(texts[i + 1].column - 1) : row.size();
      EXPECT_EQ(part.column - 1 + part.text.size(), roomEnd) << c.name << ": " << part.text;
      EXPECT_EQ(part.text.back(), ' ') << c.name << ": " << part.text;
      row.replace(part.column - 1, part.text.size(), part.text);
    }
    EXPECT_EQ(row, c.row) << c.name;
  }
}

struct FigureCase {
  std::string text;
  int64_t value, unit;
  size_t room;
  const char* shown;
};

TEST(FigureInRoom, LargerUnitsCutToOneDecimal) {
  const FigureCase cases[] = {
      {" 12345678", 12345678, 1, 9, " 12345678"},  // fits
      {" 12345678", 12345678, 1, 8, " 12.3 M"},
      {" 19999999", 19999999, 1, 8, " 19.9 M"},    // cut, not rounded
      {" 1000000000", 1000000000, 1, 7, " 1.0 G"},  // M is still too wide
      {" 123456789.0 M", 123456789012, 1000, 12, " 123456.7 G"},
      {"-12345678", -12345678, 1, 8, "-12.3 M"},
  };
  for (const FigureCase& c : cases) EXPECT_EQ(FigureInRoom(c.text, c.value, c.unit, c.room), c.shown) << c.text;
}

}  // namespace
}  // namespace context
