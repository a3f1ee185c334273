/*
 * Checks two parts of the settings: how a printer-code field, a row of decimal numbers, becomes
 * characters, and where each cell sits in the 67 bytes of the settings record.
 * PrinterCodeCharacters is fed one field per parameter; the record tests set cells by number and
 * compare the raw bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/settings.h"
#include "support/case_name.h"

namespace catalogue {
namespace {

// One printer-code field as typed and the characters it must yield, one per code kept.
struct CodeCase {
  const char* field;
  std::string characters;
};

class PrinterCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(PrinterCodes, BecomeCharacters) {
  EXPECT_EQ(PrinterCodeCharacters(GetParam().field), GetParam().characters);
}

// Per these cases, a field that does not read gives code 0 ("abc"), a fraction is cut ("65.4"
// gives 65), and codes above 255, below 0 or overflowing are dropped; only three codes are taken,
// so "27 15 65 66" yields three characters and loses 66.
INSTANTIATE_TEST_SUITE_P(Cases, PrinterCodes,
                         testing::Values(CodeCase{"15", "\x0F"}, CodeCase{"27 15", "\x1B\x0F"},
                                         CodeCase{"120", "x"}, CodeCase{"", ""}, CodeCase{"     ", ""},
                                         CodeCase{"27 120 1", std::string("\x1B" "x" "\x01")},
                                         CodeCase{"27 15 65 66", "\x1B\x0F" "A"},
                                         CodeCase{"27 15   ", "\x1B\x0F"},
                                         CodeCase{"0", std::string(1, '\0')},
                                         CodeCase{"abc", std::string(1, '\0')},
                                         CodeCase{"255", "\xFF"},
                                         CodeCase{"65.4", "A"},
                                         // Codes no character has are left out.
                                         CodeCase{"300", ""}, CodeCase{"256", ""}, CodeCase{"-1", ""},
                                         CodeCase{"27 300 15", "\x1B\x0F"},
                                         CodeCase{"99999999999999999999", ""}),
                         [](const auto& info) { return testsupport::Spelled(info.param.field); });

// Cells 1 to 4 are space-padded text of 30, 11, 11 and 11 bytes, cut when longer; cells 5 and 6
// are 16-bit integers stored low byte first, so -2 becomes FE FF.
TEST(SettingsRecordTest, LayoutOfCells) {
  context::SettingsRecord record;
  EXPECT_EQ(record.bytes.size(), 67u);
  record.SetText(1, std::string(35, 'D'));  // cut to 30
  record.SetText(2, "27 15");
  record.SetText(3, "12345678901234");       // cut to 11
  record.SetText(4, "");
  record.SetInteger(5, 0x1234);
  record.SetInteger(6, -2);

  std::string bytes(record.bytes.begin(), record.bytes.end());
  EXPECT_EQ(bytes.substr(0, 30), std::string(30, 'D'));
  EXPECT_EQ(bytes.substr(30, 11), "27 15      ");
  EXPECT_EQ(bytes.substr(41, 11), "12345678901");
  EXPECT_EQ(bytes.substr(52, 11), std::string(11, ' '));
  EXPECT_EQ(record.bytes[63], 0x34);
  EXPECT_EQ(record.bytes[64], 0x12);
  EXPECT_EQ(record.bytes[65], 0xFE);
  EXPECT_EQ(record.bytes[66], 0xFF);
  EXPECT_EQ(record.Integer(6), -2);
  EXPECT_EQ(record.Text(2), "27 15      ");
}

// Cells 1 to 4 take only text and 5 and 6 only integers; the wrong kind throws.
TEST(SettingsRecordTest, StartsBlankAndRejectsUnknownCells) {
  context::SettingsRecord record;
  for (int cell = 1; cell <= 4; ++cell) EXPECT_EQ(record.Text(cell).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(record.Integer(5), 0);
  EXPECT_THROW(record.SetText(5, "x"), std::out_of_range);
  EXPECT_THROW(record.Integer(4), std::out_of_range);
}

}  // namespace
}  // namespace catalogue
