// The code page table both ways: a glyph that maps to the wrong byte would
// put a wrong character into every screen that uses it.
#include <gtest/gtest.h>

#include "resources/cp437.h"

namespace resources {
namespace {

TEST(Cp437, EveryCodeComesBackFromItsGlyph) {
  for (int code = 1; code < 256; ++code) {
    const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)));
    ASSERT_TRUE(back) << code;
    EXPECT_EQ(*back, code) << code;
  }
}

struct Conversion {
  const char* utf8;
  const char* cp437;       // nullptr: refused
  int badColumn;
};

TEST(Cp437, ConvertsTextArtAndRefusesWhatItCannotShow) {
  const Conversion cases[] = {
      {"╔═╗║░▒▓█", "\xC9\xCD\xBB\xBA\xB0\xB1\xB2\xDB", 0},
      {"▐ Ok ▌", "\xDE Ok \xDD", 0},
      {"é ü ß √", "\x82 \x81 \xE1 \xFB", 0},
      {"β", "\xE1", 0},                // the Greek letter editors put for ß
      {"ab€", nullptr, 3},
      {"a\tb", nullptr, 2},
      {"ok\xC3", nullptr, 3},          // cut UTF-8 sequence
      {"\xFF", nullptr, 1},
  };
  for (const Conversion& c : cases) {
    const Cp437Text t = Utf8ToCp437(c.utf8);
    if (c.cp437 != nullptr) {
      EXPECT_TRUE(t.ok) << c.utf8;
      EXPECT_EQ(t.bytes, c.cp437) << c.utf8;
    } else {
      EXPECT_FALSE(t.ok) << c.utf8;
      EXPECT_EQ(t.badColumn, c.badColumn) << c.utf8;
    }
  }
}

}  // namespace
}  // namespace resources
