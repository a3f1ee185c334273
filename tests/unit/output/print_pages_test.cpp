// The printed page's texts: number fields, the header with the totals, the
// column headings and the rows of four columns.
#include <gtest/gtest.h>

#include <vector>

#include "output/print_pages.h"

namespace {

using output::FormatNumber;
// The total's figure is read as every number in the files is.
const auto LeadingNumber = catalogue::Val;

TEST(NumberFields, FillFromTheRightWithThousandsAndOneRoundedDecimal) {
  struct Case { const char* format; const char* value; const char* shown; };
  const Case cases[] = {
      {"#,###", "7", "    7"},        {"#,###", "1234", "1,234"},
      {"#,###", "9999", "9,999"},     {"#,###", "10000", "%10,000"},
      {"##,###", "456", "   456"},    {"##,###", "12345", "12,345"},
      {"##,###", "0", "     0"},      {"##,###", "1000000", "%1,000,000"},
      {"####.#", "12.34", "  12.3"},  {"####.#", "12.35", "  12.4"},
      {"####.#", "0", "   0.0"},      {"####.#", ".5", "   0.5"},
      {"####.#", "9999.9", "9999.9"}, {"####.#", "9999.96", "%10000.0"},
      {"####.#", "123456", "%123456.0"},
      {"###", "7", "  7"},            {"###", "999", "999"},   {"###", "1000", "%1000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.format, LeadingNumber(c.value)), c.shown) << c.format << " " << c.value;
}

// Only the leading number counts. Text after it is ignored, and text with none, such as "M" or "",
// reads as 0.
TEST(NumberFields, TheLeadingNumberOfATextIsReadAsBasicReadsIt) {
  struct Case { const char* text; const char* asOneDecimal; };
  const Case cases[] = {
      {" .5 M", "   0.5"}, {" 12.3 M", "  12.3"}, {" 0.0 M", "   0.0"}, {"0", "   0.0"},
      {" 1234.5 M", "1234.5"}, {"M", "   0.0"}, {"", "   0.0"}, {" 7", "   7.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber("####.#", LeadingNumber(c.text)), c.asOneDecimal) << c.text;
}

TEST(PageHeader, HeaderLineCarriesTheTotalsInTheirFields) {
  const output::PageTotals totals{"Sat 12/12/26", 2, 9, " .5 M"};
  // Date, volumes, files and the bytes text fill fixed fields. The rest of the bytes text after
  // its number, " M", follows the figure.
  EXPECT_EQ(output::HeaderLine(totals, 1),
            "    PICTDEX V1.1                      Sat 12/12/26        Vol #     2        "
            "Files #      9        Bytes #    0.5 M        Page   1");
  const output::PageTotals large{"Wed 12/23/98", 10000, 123456, " 12345.6 M"};
  const std::string wide = output::HeaderLine(large, 1000);
  EXPECT_NE(wide.find("Vol # %10,000        Files # %123,456        Bytes # %12345.6 M"),
            std::string::npos) << wide;
  // A page number too wide for its field also prints whole after %.
  EXPECT_TRUE(wide.ends_with("Page %1000")) << wide;
}

// Figures too wide for their fields print whole, and the line still keeps
// to the page: the blanks between the pieces give way.
TEST(PageHeader, WideFiguresKeepTheLineWithinThePageWidth) {
  // Pieces must appear whole and in this order, each after a blank, with the last one ending the
  // line. The line must not be longer than kPrintWidth.
  struct Case {
    const char* name;
    output::PageTotals totals;
    int page;
    std::vector<std::string> pieces;  // each whole, in this order, the last ending the line
  };
  const Case cases[] = {
      {"Usual", {"Sat 12/12/26", 2, 9, " .5 M"}, 1, {"Vol #     2", "Files #      9", "Bytes #    0.5 M", "Page   1"}},
      {"AMillionFiles", {"Sun 12/13/26", 20295, 1030007, " 499910.5 M"}, 5151,
       {"Vol # %20,295", "Files # %1,030,007", "Bytes # %499910.5 M", "Page %5151"}},
      {"LongDate", {"Wednesday 12/30/26", 123456, 98765432, " 9876543.2 M"}, 493828,
       {"Vol # %123,456", "Files # %98,765,432", "Bytes # %9876543.2 M", "Page %493828"}},
  };
  for (const Case& c : cases) {
    const std::string line = output::HeaderLine(c.totals, c.page);
    EXPECT_LE(line.size(), static_cast<size_t>(output::kPrintWidth)) << c.name << ": " << line;
    EXPECT_TRUE(line.starts_with("    PICTDEX V1.1 ")) << c.name << ": " << line;
    size_t at = 0;
    for (const std::string& piece : c.pieces) {
      const size_t found = line.find(piece, at);
      ASSERT_NE(found, std::string::npos) << c.name << ": " << piece << " in " << line;
      EXPECT_EQ(line[found - 1], ' ') << c.name << ": " << piece;
      at = found + piece.size();
    }
    EXPECT_EQ(at, line.size()) << c.name;
  }
}

TEST(PageHeader, HeadingsStandOverTheFourColumns) {
  const auto lines = output::PageHeader({"Sat 12/12/26", 1, 1, " .5 M"}, 3);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].ends_with("Page   3"));
  EXPECT_EQ(lines[1], "");
  // Columns start 34 apart: 27 characters of entry plus a gap of 7. So the line is 4 + 4*27 + 3*7
  // = 133 characters.
  for (size_t column : {5u, 39u, 73u, 107u}) {
    EXPECT_EQ(lines[2].substr(column - 1, 27), "FileName  Size  Volume.....") << column;
    EXPECT_EQ(lines[3].substr(column - 1, 27), "~~~~~~~~  ~~~~  ~~~~~~~~~~~") << column;
  }
  EXPECT_EQ(lines[2].size(), 133u);
  EXPECT_EQ(lines[3].size(), 133u);
}

TEST(PageRows, RowRTakesLinesRAndRPlus50And100And150) {
  // Page lines are read from index 1, so index 0 is never used.
  std::vector<std::string> page(252);
  auto line = [](int k) {
    std::string name = "P" + std::to_string(k);
    name.resize(8, ' ');
    return name + "  " + "123k  VOLUME     ";
  };
  for (int k = 1; k <= 200; ++k) page[k] = line(k);
  // Row r puts lines r, r+50, r+100 and r+150 side by side.
  const std::string row = output::PageRow(page, 2);
  EXPECT_EQ(row, "    P2        123k  VOLUME            P52       123k  VOLUME            "
                 "P102      123k  VOLUME            P152      123k  VOLUME     ");
  EXPECT_EQ(row.size(), 133u);

  // Entries past the lines held print as nothing, their blanks still there.
  std::vector<std::string> partial(252);
  partial[1] = line(1);
  // Empty entries print as nothing, but the three gaps of 7 stay. Row 1 ends with 21 blanks, and
  // an all-empty row is 4 + 21 = 25 blanks.
  EXPECT_EQ(output::PageRow(partial, 1), "    " + line(1) + std::string(21, ' '));
  EXPECT_EQ(output::PageRow(partial, 2), std::string(25, ' '));
}

}  // namespace
