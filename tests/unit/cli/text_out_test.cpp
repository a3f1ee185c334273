#include "cli/text_out.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace {

// Runs with LC_CTYPE set to `locale`, put back afterwards.
class InLocale {
 public:
  explicit InLocale(const char* locale) : old_(std::setlocale(LC_CTYPE, nullptr)) {
    set_ = std::setlocale(LC_CTYPE, locale) != nullptr;
  }
  ~InLocale() { std::setlocale(LC_CTYPE, old_.c_str()); }
  bool Set() const { return set_; }

 private:
  std::string old_;
  bool set_ = false;
};

struct Case {
  std::string in, printable, csv, plainC;
};

// A name shows the same in find's lines, a CSV cell and a JSON string: UTF-8
// for export always, the locale's encoding for the user.
TEST(TextOut, NoControlByteLeavesAndEscapesAreUnambiguous) {
  const Case cases[] = {
      {"SUNSET", "SUNSET", "SUNSET", "SUNSET"},
      {std::string("A\x1b[2JB", 6), "A\\x1b[2JB", "A\\x1b[2JB", "A\\x1b[2JB"},
      {std::string("\x00\x7f", 2), "\\x00\\x7f", "\\x00\\x7f", "\\x00\\x7f"},
      {"C:\\X", "C:\\\\X", "C:\\\\X", "C:\\\\X"},
      {"A,B", "A,B", "\"A,B\"", "A,B"},
      {"SAY \"HI\"", "SAY \"HI\"", "\"SAY \"\"HI\"\"\"", "SAY \"HI\""},
      {" PAD ", " PAD ", "\" PAD \"", " PAD "},
      // Code page 437: 0x9B is a C1 control on some terminals, a cent sign here.
      {"\x9b\x82", "\xc2\xa2\xc3\xa9", "\xc2\xa2\xc3\xa9", "\\x9b\\x82"},
  };
  InLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Set());
  for (const auto& c : cases) {
    EXPECT_EQ(cli::Printable(c.in), c.printable) << c.printable;
    EXPECT_EQ(cli::Printable(c.in, cli::Encoding::Utf8), c.printable) << c.printable;
    EXPECT_EQ(cli::CsvField(c.in), c.csv) << c.printable;
    EXPECT_EQ(cli::JsonText(c.in), c.printable) << c.printable;
    {
      // A locale without those characters: escapes, never a byte it cannot show;
      // export stays UTF-8.
      InLocale plain("C");
      EXPECT_EQ(cli::Printable(c.in), c.plainC) << c.printable;
      EXPECT_EQ(cli::JsonText(c.in), c.printable) << c.printable;
    }
    for (char ch : cli::Printable(c.in)) {
      auto u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(u >= 0x20 && u != 0x7f) << c.printable;
    }
  }
}

// Patterns typed in the locale's encoding, as the catalogue's code page.
TEST(TextOut, TypedTextBecomesCodePage437) {
  struct TypedCase { const char* locale; std::string typed; std::optional<std::string> cp437; };
  const TypedCase cases[] = {
      {"C.UTF-8", "SUN*.GIF", "SUN*.GIF"},
      {"C.UTF-8", "caf\xc3\xa9", "caf\x82"},
      {"C.UTF-8", "\xc2\xa2", "\x9b"},
      {"C.UTF-8", "\xe2\x82\xac", std::nullopt},   // the euro sign: not in code page 437
      {"C.UTF-8", "caf\xe9", std::nullopt},          // Latin-1 bytes: not UTF-8
      {"C.UTF-8", "a\x1b", std::nullopt},            // no name holds a control character
      {"C", "sunset", "sunset"},
      {"C", "caf\xc3\xa9", std::nullopt},            // no byte above 127 in plain C
  };
  for (const TypedCase& c : cases) {
    InLocale in(c.locale);
    ASSERT_TRUE(in.Set()) << c.locale;
    EXPECT_EQ(cli::FromLocale(c.typed), c.cp437) << c.locale << " " << c.typed;
  }
}

}  // namespace

namespace {

// Whole names from a disk are UTF-8 already: kept whole where the output
// is UTF-8, shown in the locale where it can, escaped where it cannot.
TEST(TextOut, WholeNamesFromTheDiskInEveryEncoding) {
  struct Case {
    const char* name;
    const char* locale;
    cli::Encoding to;
    std::string utf8, shown;
  };
  const Case cases[] = {
      {"export keeps UTF-8", "C", cli::Encoding::Utf8, "Caf\xc3\xa9.gif", "Caf\xc3\xa9.gif"},
      {"UTF-8 locale", "C.UTF-8", cli::Encoding::Locale, "Caf\xc3\xa9.gif", "Caf\xc3\xa9.gif"},
      {"C locale escapes", "C", cli::Encoding::Locale, "Caf\xc3\xa9.gif", "Caf\\xc3\\xa9.gif"},
      {"control and backslash", "C.UTF-8", cli::Encoding::Utf8, "a\x01\\b", "a\\x01\\\\b"},
      {"a stray byte", "C.UTF-8", cli::Encoding::Utf8, "x\xffy", "x\\xffy"},
      {"a sequence cut short", "C.UTF-8", cli::Encoding::Utf8, "x\xc3", "x\\xc3"},
  };
  for (const auto& c : cases) {
    InLocale in(c.locale);
    EXPECT_EQ(cli::PrintableUtf8(c.utf8, c.to), c.shown) << c.name;
  }
}

}  // namespace
