/*
 * Checks the terminal palette helpers. They turn a CGA colour number into an ANSI one, split an
 * attribute byte into foreground, background, bold and blink for terminals of 8, 16 or 256
 * colours, number the colour pairs, and find typed Unicode characters back in code page 437.
 */
#include <gtest/gtest.h>

#include <set>

#include "kit/term/palette.h"
#include "kit/video.h"

namespace kit::term {
namespace {

TEST(TermPaletteTest, CgaColoursAsAnsi) {
  // The low and high bits of each three-bit colour trade places. CGA 1 is ANSI 4, CGA 3 is ANSI 6
  // and CGA 6 is ANSI 3, and the bright half does the same, so 9 gives 12.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int cga = 0; cga < 16; ++cga) EXPECT_EQ(CgaToAnsi(cga), ansi[cga]) << cga;
}

TEST(TermPaletteTest, AttributesOnSixteenAndEightColourTerminals) {
  struct Case { uint8_t attr; int colours; TermColour want; };
  // On eight colours a bright foreground becomes its dark number with bold set. In 0x1E the
  // foreground 14 is ANSI 11 on sixteen colours but 3 plus bold on eight. The top bit is always
  // blink, so 0xF0 gives background 7 with blink. 256 colours map as sixteen do, so 0x19 gives 12.
  const Case cases[] = {
      {0x07, 16, {7, 0, false, false}},   {0x17, 16, {7, 4, false, false}},
      {0x1E, 16, {11, 4, false, false}},  {0x1E, 8, {3, 4, true, false}},
      {0x4F, 8, {7, 1, true, false}},     {0x19, 256, {12, 4, false, false}},
      {0x8C, 16, {9, 0, false, true}},    {0xF0, 8, {0, 7, false, true}},
      {0x63, 16, {6, 3, false, false}},   {0x08, 8, {0, 0, true, false}},
  };
  for (const Case& c : cases) {
    const TermColour got = MapAttribute(c.attr, c.colours);
    EXPECT_EQ(got.foreground, c.want.foreground) << std::hex << int(c.attr) << " " << c.colours;
    EXPECT_EQ(got.background, c.want.background) << std::hex << int(c.attr);
    EXPECT_EQ(got.bold, c.want.bold) << std::hex << int(c.attr);
    EXPECT_EQ(got.blink, c.want.blink) << std::hex << int(c.attr);
  }
}

TEST(TermPaletteTest, EveryColourPairHasItsOwnNumberAndGreyOnBlackIsTheDefault) {
  for (int foregrounds : {8, 16}) {
    std::set<int> pairs;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < foregrounds; ++fg) {
        // Every foreground and background combination must fall in 0 to foregrounds*8-1 with no
        // two alike. With 16 foregrounds that is 128 pairs filling 0..127 exactly.
        const int pair = PairNumber(fg, bg, foregrounds);
        EXPECT_GE(pair, 0);
        EXPECT_LT(pair, foregrounds * 8);
        EXPECT_TRUE(pairs.insert(pair).second) << fg << "/" << bg;
      }
    }
    // Pair 0 belongs to CGA 7 on 0.
    EXPECT_EQ(PairNumber(7, 0, foregrounds), 0);
  }
}

TEST(TermPaletteTest, TypedCharactersFindTheirCodes) {
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    // Each printable code must go to its glyph and back to the same code.
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
  }
  // é is code 130. A character with no code 437 glyph, such as €, gives -1, and so does the Escape
  // control.
  EXPECT_EQ(UnicodeToCp437(U'é'), 130);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\x1B'), -1);
}

}  // namespace
}  // namespace kit::term
