/*
 * Checks the fixed-width lines the catalogue files hold and the readers that take fields back out
 * of them. A catalogue line is a 10-column name, a 4-column size field, two blanks and an
 * 11-column volume name. A volume line is an 11-column name, then the size in k and the file
 * count. DIR listing lines are first read into items by the reading rule and then turned into
 * catalogue lines, so size formatting is checked on the same path a volume read takes.
 */
#include "catalogue/lines.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/reading_rule.h"
#include "dos/dir.h"
#include "support/case_name.h"

namespace catalogue {
namespace {

TEST(CatalogueLineTest, SunsetOnHoliday) {
  std::string line = CatalogueLine("SUNSET", 345678, "HOLIDAY");
  // SUNSET is padded to 10 and 345678 bytes show as 345k, then two blanks and HOLIDAY padded to
  // 11: 10 + 4 + 2 + 11 = 27 columns.
  EXPECT_EQ(line, "SUNSET    345k  HOLIDAY    ");
  EXPECT_EQ(line.size(), kCatalogueLineWidth);
  // KValue gives the thousands shown in the size field (345), not the byte count.
  EXPECT_EQ(KValue(line), 345);
  EXPECT_EQ(CatalogueLineVolume(line), "HOLIDAY    ");
}

TEST(VolumeLineTest, HolidayWithTwelveFiles) {
  std::string line = VolumeLine("HOLIDAY", 1234, 12);
  // The name takes 11 columns, the size is right-aligned in seven, then a blank and the unit
  // letter, then the count is right-aligned in the last six: 26 in all.
  EXPECT_EQ(line, "HOLIDAY       1234 k    12");
  EXPECT_EQ(line.size(), kVolumeLineWidth);
  EXPECT_EQ(VolumeLineName(line), "HOLIDAY    ");
}

TEST(VolumeLineTest, HeaderIsBlanksAndMatchesNoName) {
  // The header is a volume line of 26 blanks, so its name field is 11 blanks, the same field a
  // volume with no name would have.
  EXPECT_EQ(HeaderLine(), std::string(26, ' '));
  EXPECT_EQ(VolumeLineName(HeaderLine()), std::string(11, ' '));
}

// Both files pad a short name to the same 11 columns, so the volume field of a catalogue line
// compares equal to the name field of its volume line.
TEST(VolumeNameTest, FiveCharacterNamePaddedAlikeInBothFiles) {
  std::string cat = CatalogueLine("BEACH", 2000, "DISK1");
  std::string vol = VolumeLine("DISK1", 2, 1);
  EXPECT_EQ(CatalogueLineVolume(cat), "DISK1      ");
  EXPECT_EQ(VolumeLineName(vol), "DISK1      ");
  EXPECT_EQ(cat.size(), kCatalogueLineWidth);
  EXPECT_EQ(vol.size(), kVolumeLineWidth);
}

// One row: the size in k, the file count, and the 15 characters expected after the name field.
struct VolumeFigures {
  int64_t sizeK, files;
  const char* expected;
};

class VolumeLineFields : public testing::TestWithParam<VolumeFigures> {};

// Numbers keep their columns; ones too large for their field move to a larger unit.
TEST_P(VolumeLineFields, KeepLayout) {
  std::string line = VolumeLine("V", GetParam().sizeK, GetParam().files);
  // substr(11) skips the 11-column name, leaving only the number fields.
  EXPECT_EQ(line.substr(11), GetParam().expected);
  EXPECT_EQ(line.size(), kVolumeLineWidth);
}

// 99999 k and 9999 files still fit their columns. 100000 k moves to M as 100, and 10000 files show
// as 10k. Negative figures are written as 0.
INSTANTIATE_TEST_SUITE_P(Cases, VolumeLineFields,
                         testing::Values(VolumeFigures{0, 0, "      0 k     0"},
                                         VolumeFigures{9999, 999, "   9999 k   999"},
                                         VolumeFigures{12345, 1000, "  12345 k  1000"},
                                         VolumeFigures{99999, 9999, "  99999 k  9999"},
                                         VolumeFigures{100000, 10000, "    100 M   10k"},
                                         VolumeFigures{-3, -1, "      0 k     0"}),
                         [](const auto& info) { return "K" + testsupport::Number(info.param.sizeK) + "Files" + testsupport::Number(info.param.files); });

struct KCase {
  std::string_view line;
  int64_t k;
};

// The number is read from index 10 to 12. Blanks give 0, a non-digit such as the x in x1k gives 0,
// and a line too short to reach those columns gives 0.
TEST(KValueTest, NumberAtCharactersElevenToThirteen) {
  const KCase cases[] = {
      {"SUNSET    345k  HOLIDAY    ", 345},
      {"TINY         k  HOLIDAY    ", 0},
      {"ONE         1k  HOLIDAY    ", 1},
      {"BAD       x1k  HOLIDAY    ", 0},
      {"SHORT", 0},
      {"", 0},
  };
  for (const KCase& c : cases) EXPECT_EQ(KValue(c.line), c.k) << c.line;
}

// The name starts after the 21 characters of "Volume in drive A is ", is padded to 11, and a
// longer one is cut to 11.
TEST(VolumeNameFromLabelLineTest, CharactersTwentyTwoToThirtyTwo) {
  EXPECT_EQ(VolumeNameFromLabelLine("Volume in drive A is HOLIDAY"), "HOLIDAY    ");
  EXPECT_EQ(VolumeNameFromLabelLine("Volume in drive C is ABCDEFGHIJKLMN"), "ABCDEFGHIJK");
  // A short label line gives blanks, which the header line matches.
  EXPECT_EQ(VolumeNameFromLabelLine("Volume in drive A"), std::string(11, ' '));
}

struct EntryCase {
  const char* name;
  const char* listingLine;  // as DIR writes it
  const char* sizeField;
};

class EntryLine : public testing::TestWithParam<EntryCase> {};

// Listing lines go through the reading rule first, as they do when a volume is read.
TEST_P(EntryLine, GivesCatalogueLine) {
  // Reading through the rule drops the line end before the entry reaches CatalogueLineFromEntry.
  TextSource source(GetParam().listingLine);
  std::string entry = ReadItemFrom(source);
  std::string line = CatalogueLineFromEntry(entry, "HOLIDAY");
  EXPECT_EQ(line.size(), kCatalogueLineWidth);
  EXPECT_EQ(line.substr(10, 4), GetParam().sizeField);
  EXPECT_EQ(line.substr(14), "  HOLIDAY    ");
}

// Under 1000 bytes there are no digits ("   k"). 1000 gives 1k and 999999 gives 999k. 1234567
// gives 1.2M, and 9999999999 gives 9.9G, cut rather than rounded. A folder or a line with no size
// gives "   k".
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryLine,
    testing::Values(EntryCase{"UnderAThousand", "SMALL    GIF        999 07-05-98  12:00p\r\n", "   k"},
                    EntryCase{"AThousand", "THOUSAND GIF       1000 07-05-98  12:00p\r\n", "  1k"},
                    EntryCase{"JustUnderAMillion", "ALMOST   GIF     999999 07-05-98  12:00p\r\n", "999k"},
                    EntryCase{"OverAMillion", "BIG      GIF    1234567 07-05-98  12:00p\r\n", "1.2M"},
                    EntryCase{"TenBillion", "HUGE     GIF 9999999999 07-05-98  12:00p\r\n", "9.9G"},
                    EntryCase{"Plain", "SUNSET   GIF     345678 07-05-98  12:00p\r\n", "345k"},
                    // The size may stand further right; it is read as a number, not by column.
                    EntryCase{"SizeFurtherRight", "SUNSET   GIF       345678 07-05-98  12:00p\r\n", "345k"},
                    EntryCase{"Folder", "PICS         <DIR>      07-05-98  12:00p\r\n", "   k"},
                    EntryCase{"NoSizeAtAll", "X\r\n", "   k"}),
                         testsupport::ByName());

// A size as the lister writes it, read back into the size field: 10 GB and
// more no longer fit the listing's ten columns and are written whole.
TEST(ListedSize, ReadsBackInItsUnit) {
  // These sizes run past the 9.9G case, where sizes are written whole and read back in G or T:
  // 12000000000 gives " 12G" and 1500000000000 gives "1.5T".
  const struct {
    uint64_t bytes;
    const char* sizeField;
  } cases[] = {
      {9999999999, "9.9G"}, {10000000000, " 10G"}, {12000000000, " 12G"}, {123456789012, "123G"},
      {999999999999, "999G"}, {1500000000000, "1.5T"}, {12000000000000, " 12T"},
  };
  for (const auto& c : cases) {
    dos::Listing listing;
    listing.label = "HOLIDAY";
    dos::Listing::Entry entry;
    entry.shortName = "HUGE.GIF";
    entry.size = c.bytes;
    listing.entries = {entry};
    const std::string text = dos::FormatListing(listing);
    TextSource source(text);
    // The first five items of the formatted text come before its first entry line, as ReadBack in
    // the listing test also assumes.
    for (int header = 0; header < 5; ++header) ReadItemFrom(source);
    EXPECT_EQ(CatalogueLineFromEntry(ReadItemFrom(source), "HOLIDAY").substr(10, 4), c.sizeField) << c.bytes;
  }
}

TEST(EntryLineTest, BaseNameKeptExtensionDropped) {
  EXPECT_EQ(CatalogueLineFromEntry("SUNSET   GIF     345678 07-05-98  12:00p", "HOLIDAY"),
            CatalogueLine("SUNSET", 345678, "HOLIDAY"));
  // An eight-character base name fills its field with two blanks to spare, and the extension never
  // appears.
  EXPECT_EQ(CatalogueLineFromEntry("ABCDEFGH GIF       2000 07-05-98  12:00p", "V").substr(0, 10), "ABCDEFGH  ");
}

}  // namespace
}  // namespace catalogue
