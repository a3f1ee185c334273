#include "cli/text_out.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::string in, printable, csv, json;
};

TEST(TextOut, NoControlByteLeavesAndEscapesAreUnambiguous) {
  const Case cases[] = {
      {"SUNSET", "SUNSET", "SUNSET", "SUNSET"},
      {std::string("A\x1b[2JB", 6), "A\\x1b[2JB", "A\\x1b[2JB", std::string("A\x1b[2JB", 6)},
      {std::string("\x00\x7f", 2), "\\x00\\x7f", "\\x00\\x7f", std::string("\x00\x7f", 2)},
      {"C:\\X", "C:\\\\X", "C:\\\\X", "C:\\X"},
      {"A,B", "A,B", "\"A,B\"", "A,B"},
      {"SAY \"HI\"", "SAY \"HI\"", "\"SAY \"\"HI\"\"\"", "SAY \"HI\""},
      {" PAD ", " PAD ", "\" PAD \"", " PAD "},
      // Code page 437: 0x9B is a C1 control on some terminals, a cent sign here.
      {"\x9b\x82", "\xc2\xa2\xc3\xa9", "\xc2\xa2\xc3\xa9", "\xc2\xa2\xc3\xa9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli::Printable(c.in), c.printable) << c.printable;
    EXPECT_EQ(cli::CsvField(c.in), c.csv) << c.printable;
    EXPECT_EQ(cli::JsonText(c.in), c.json) << c.printable;
    for (char ch : cli::Printable(c.in)) {
      auto u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(u >= 0x20 && u != 0x7f) << c.printable;
    }
  }
}

}  // namespace
