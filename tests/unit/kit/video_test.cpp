/*
 * Checks the video layer: packing a colour pair into an attribute byte, the code page 437 glyph
 * table and its UTF-8 output, and the VideoMemory screen buffer. The buffer counts rows and
 * columns from 1 and drops writes outside the screen. For each row it records whether it changed
 * and the span of columns that did.
 */
#include <gtest/gtest.h>

#include <set>

#include "kit/video.h"

namespace kit {
namespace {

TEST(KitColorTest, PacksForegroundBackgroundAndBlink) {
  struct Case { int fg, bg, attr; };
  // Foregrounds 16 to 31 are the blinking forms of 0 to 15. For example, 30 on 4 is 0x80 for
  // blink, plus 0x40 for the background, plus 14 in the low bits, giving 0xCE.
  const Case cases[] = {
      {7, 0, 0x07},  {7, 1, 0x17},  {9, 1, 0x19},   {14, 1, 0x1E},  {15, 4, 0x4F},
      {14, 4, 0x4E}, {8, 0, 0x08},  {16, 0, 0x80},  {30, 4, 0xCE},  {31, 7, 0xFF},
      {0, 7, 0x70},  {15, 6, 0x6F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KitColor(c.fg, c.bg), c.attr) << c.fg << "/" << c.bg;
  }
}

TEST(Cp437Test, KnownGlyphs) {
  struct Case { int code; char32_t glyph; };
  const Case cases[] = {
      {1, U'☺'},   {2, U'☻'},   {3, U'♥'},   {16, U'►'},  {17, U'◄'},  {24, U'↑'},
      {25, U'↓'},  {27, U'←'},  {65, U'A'},  {127, U'⌂'}, {128, U'Ç'}, {130, U'é'},
      {176, U'░'}, {178, U'▓'}, {179, U'│'}, {196, U'─'}, {201, U'╔'}, {219, U'█'},
      {223, U'▀'}, {225, U'ß'}, {251, U'√'}, {254, U'■'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(c.code)), c.glyph) << c.code;
  }
}

// Every code, 0 included, must map to a glyph at or above space and outside 0x7F to 0x9F. That way
// no byte written to the terminal can act as a control.
TEST(Cp437Test, NoCodeReachesTheTerminalAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_GE(glyph, U' ') << code;
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F) << code;
  }
}

// Code 0 is left out: as Utf8Encoding shows, it comes out as a space, the same glyph as code 32.
TEST(Cp437Test, EveryCodeButZeroHasAGlyphOfItsOwn) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(static_cast<uint8_t>(code))).second) << code;
  }
}

TEST(Cp437Test, Utf8Encoding) {
  // The literal is split after \x01 so that A is not read as a further hex digit. The length 5 is
  // given because the bytes are not a C string.
  EXPECT_EQ(Cp437ToUtf8(std::string("\x01" "A\xC4\xDF\x1B", 5)), "☺A─▀←");
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(VideoMemoryTest, WritesOutsideTheScreenAreDropped) {
  VideoMemory video;
  video.Fill(Cell{'.', 0x07});
  // Rows run 1 to 25 and columns 1 to 80, so row 0, row 26, column 0 and column 81 are all off the
  // screen. At answers an empty Cell there.
  const struct { int row, column; } outside[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-5, -5}, {25, 81}};
  for (const auto& at : outside) {
    video.Put(at.row, at.column, Cell{'X', 0x4F});
    EXPECT_EQ(video.At(at.row, at.column), Cell{}) << at.row << "," << at.column;
  }
  for (int r = 1; r <= kScreenRows; ++r) EXPECT_EQ(video.RowText(r), std::string(80, '.'));
  EXPECT_EQ(video.RowText(0), "");
}

TEST(VideoMemoryTest, OnlyChangedRowsAreMarked) {
  VideoMemory video;
  video.ClearDirty();
  // Writing what a new buffer already holds does not mark the row. So a fresh VideoMemory must
  // hold blanks in attribute 0x07.
  video.Put(3, 5, Cell{' ', 0x07});   // what is there already
  EXPECT_FALSE(video.RowDirty(3));
  video.Put(3, 5, Cell{'x', 0x07});
  video.Put(25, 80, Cell{' ', 0x70});
  for (int r = 1; r <= kScreenRows; ++r) EXPECT_EQ(video.RowDirty(r), r == 3 || r == 25) << r;
}

TEST(VideoMemoryTest, EachRowKeepsTheColumnsThatChanged) {
  struct Case { std::vector<std::pair<int, int>> puts; int row; int first, last; };
  // An empty span is written here as first 0, last -1. Each case checks only the row named, so
  // changes to other rows must not leak into it.
  const Case cases[] = {
      {{}, 4, 0, -1},
      {{{4, 10}}, 4, 10, 10},
      {{{4, 10}, {4, 3}, {4, 7}}, 4, 3, 10},
      {{{4, 80}, {4, 1}}, 4, 1, 80},
      {{{4, 10}, {5, 20}}, 5, 20, 20},
      {{{4, 10}, {5, 20}}, 6, 0, -1},
      {{{4, 0}, {4, 81}}, 4, 0, -1},    // off the screen: nothing changed
  };
  for (const Case& c : cases) {
    VideoMemory video;
    video.ClearDirty();
    for (const auto& [row, column] : c.puts) video.Put(row, column, Cell{'#', 0x1F});
    const VideoMemory::Span span = video.Changed(c.row);
    if (c.last < c.first) {
      EXPECT_TRUE(span.Empty()) << c.row;
    } else {
      EXPECT_EQ(span.first, c.first) << c.row;
      EXPECT_EQ(span.last, c.last) << c.row;
    }
  }
  VideoMemory video;
  video.ClearDirty();
  video.MarkAllDirty();
  // MarkAllDirty marks every row across its full width, columns 1 to 80.
  EXPECT_EQ(video.Changed(25).first, 1);
  EXPECT_EQ(video.Changed(25).last, 80);
}

}  // namespace
}  // namespace kit
