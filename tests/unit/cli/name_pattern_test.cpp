/*
 * Checks cli::NamePattern against a catalogue line's base name and the extension taken from the
 * settings. The base name is padded to eight columns, and the extension is empty when none is
 * fixed. The tests also cover the strings Parse refuses, FixedExtension drawing a fixed extension
 * out of the settings pattern, and Literal giving the fixed text every matching name holds. Each
 * test walks a table and names the failing pattern.
 */
#include "cli/name_pattern.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* pattern;
  const char* base;       // as the catalogue line's columns 1-8 hold it
  const char* extension;  // "" when the settings name none
  bool matches;
};

TEST(NamePattern, WildcardsWordsAndCase) {
  const Case cases[] = {
      {"SUNSET", "SUNSET  ", "GIF", true},
      {"sun", "SUNSET  ", "GIF", true},       // a word anywhere, any case
      {"SET", "SUNSET  ", "GIF", true},
      {"moon", "SUNSET  ", "GIF", false},
      {"sun*", "SUNSET  ", "GIF", true},
      {"sun*", "SUN     ", "GIF", true},
      {"SUN?", "SUNSET  ", "GIF", false},     // '?' stands for one character or none
      {"SUN???", "SUNSET  ", "GIF", true},
      {"SUN???", "SUN     ", "GIF", true},
      {"?UNSET", "SUNSET  ", "GIF", true},
      {"*.gif", "SUNSET  ", "GIF", true},
      {"*.JPG", "SUNSET  ", "GIF", false},
      {"*.JPG", "SUNSET  ", "", true},       // no extension known: only the name counts
      {"sunset.gif", "SUNSET  ", "GIF", true},
      {"sunset.gif", "SUNSETS ", "GIF", false},
      {"s*.g?f", "SUNSET  ", "GIF", true},
      {"*", "ANYTHING", "", true},
  };
  for (const auto& c : cases) {
    auto p = cli::NamePattern::Parse(c.pattern);
    // Parse returns an empty result on refusal, so it is asserted before Matches is called through
    // it.
    ASSERT_TRUE(p) << c.pattern;
    EXPECT_EQ(p->Matches(c.base, c.extension), c.matches) << c.pattern << " on " << c.base << "." << c.extension;
  }
}

// An empty string, two dots, '|' and '/' are each refused.
TEST(NamePattern, RefusesWhatIsNoPattern) {
  for (const char* bad : {"", "A.B.C", "A|B*", "*.G/F"})
    EXPECT_FALSE(cli::NamePattern::Parse(bad)) << bad;
}

// Only an extension without wildcards comes back, upper-cased. A '?' or '*' in it, or no extension
// at all, gives "".
TEST(NamePattern, ExtensionOfTheSettingsPattern) {
  const std::pair<const char*, const char*> cases[] = {
      {"*.GIF", "GIF"}, {"*.gif", "GIF"}, {"*.*", ""}, {"*.GI?", ""}, {"*", ""}, {"PIC*.PCX", "PCX"}};
  for (auto [pattern, ext] : cases) EXPECT_EQ(cli::FixedExtension(pattern), ext) << pattern;
}

}  // namespace

namespace {

// The cases bear out the longest fixed run, upper-cased, the first on a tie and cut to eight.
// "AB?CDE*X" has runs AB, CDE and X, giving CDE. "?UN?ET" ties UN and ET, giving UN.
// "LONGNAMEXYZ*" gives LONGNAME.
TEST(NamePattern, LiteralIsWhatEveryMatchingNameHolds) {
  const std::pair<const char*, const char*> cases[] = {
      {"sunset", "SUNSET"}, {"SUN*.GIF", "SUN"}, {"?UN?ET", "UN"}, {"*SET", ""},
      {"*", ""}, {"???", ""}, {"AB?CDE*X", "CDE"}, {"LONGNAMEXYZ*", "LONGNAME"}};
  for (auto [pattern, literal] : cases) EXPECT_EQ(cli::NamePattern::Parse(pattern)->Literal(), literal) << pattern;
}

}  // namespace
