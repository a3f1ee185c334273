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

// Names that would act on a terminal or a spreadsheet: every character that
// acts rather than shows is escaped byte by byte, in every encoding, and a
// CSV cell that a spreadsheet would run is text by a leading quote.
TEST(TextOut, HostileWholeNamesCannotAct) {
  struct Case {
    const char* name;
    std::string utf8, shown, csv;
  };
  const Case cases[] = {
      {"C0 escape", "a\x1b[2Jb", "a\\x1b[2Jb", "a\\x1b[2Jb"},
      {"C1 CSI", "a\xc2\x9b" "2Jb", "a\\xc2\\x9b2Jb", "a\\xc2\\x9b2Jb"},
      {"C1 first and last", "\xc2\x80" "x\xc2\x9f", "\\xc2\\x80x\\xc2\\x9f", "\\xc2\\x80x\\xc2\\x9f"},
      {"right-to-left override", "gpj.\xe2\x80\xae" "evil", "gpj.\\xe2\\x80\\xaeevil", "gpj.\\xe2\\x80\\xaeevil"},
      {"left-to-right embedding", "\xe2\x80\xaa" "x", "\\xe2\\x80\\xaax", "\\xe2\\x80\\xaax"},
      {"first strong isolate", "x\xe2\x81\xa8", "x\\xe2\\x81\\xa8", "x\\xe2\\x81\\xa8"},
      {"pop directional isolate", "x\xe2\x81\xa9", "x\\xe2\\x81\\xa9", "x\\xe2\\x81\\xa9"},
      {"zero width space", "a\xe2\x80\x8b" "b", "a\\xe2\\x80\\x8bb", "a\\xe2\\x80\\x8bb"},
      {"byte order mark", "\xef\xbb\xbf" "a", "\\xef\\xbb\\xbfa", "\\xef\\xbb\\xbfa"},
      {"soft hyphen", "a\xc2\xad" "b", "a\\xc2\\xadb", "a\\xc2\\xadb"},
      {"a visible accent stays", "caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"formula", "=HYPERLINK(1)", "=HYPERLINK(1)", "'=HYPERLINK(1)"},
      {"plus", "+1", "+1", "'+1"},
      {"minus", "-2+3", "-2+3", "'-2+3"},
      {"at", "@SUM(A1)", "@SUM(A1)", "'@SUM(A1)"},
      {"formula with a comma", "=1,2", "=1,2", "\"'=1,2\""},
      {"tab first", "\tx", "\\x09x", "\\x09x"},
      {"equals inside", "a=b", "a=b", "a=b"},
  };
  for (const auto& c : cases) {
    for (const char* locale : {"C.UTF-8", "C"}) {
      InLocale in(locale);
      const std::string shown = cli::PrintableUtf8(c.utf8);
      // The C locale escapes every byte from 128 on, the visible ones too.
      if (std::string(locale) == "C.UTF-8") {
        EXPECT_EQ(shown, c.shown) << c.name;
      }
      for (unsigned char b : shown) EXPECT_TRUE(b >= 0x20 && b != 0x7f) << c.name << " in " << locale;
    }
    EXPECT_EQ(cli::CsvQuoted(cli::PrintableUtf8(c.utf8, cli::Encoding::Utf8)), c.csv) << c.name;
  }
  // The guard is the same for a catalogue's own names in code page 437.
  EXPECT_EQ(cli::CsvField("-SUNSET"), "'-SUNSET");
  EXPECT_EQ(cli::CsvField("SUN-SET"), "SUN-SET");
}

}  // namespace
