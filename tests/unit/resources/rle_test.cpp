/*
 * Checks the run-length coding of cell streams in both directions. DecodeRle turns a stream of
 * literal bytes and escape items into a fixed number of cells, or gives nullopt when the stream is
 * damaged. EncodeRle writes cells as such a stream. An item is the stream's escape byte, then the
 * cell value, then a 16-bit count stored low byte first, so {136, 31, 80, 0} with kAttrEscape
 * gives 80 cells of 31. Each encoder case is also decoded back, which ties the two functions
 * together.
 */
#include "resources/rle.h"

#include <gtest/gtest.h>

#include "resources/writer.h"

namespace resources {
namespace {

using Cells = std::vector<uint8_t>;

// Gives n cells that all hold value; n of 0 gives an empty vector.
Cells Repeat(size_t n, uint8_t value) { return Cells(n, value); }

struct DecodeCase {
  const char* name;
  Cells stream;
  uint8_t escape;
  // cells is how many cells the caller keeps; allowed may be larger, and cells decoded past cells
  // but within allowed are dropped rather than refused.
  size_t cells, allowed;
  uint8_t fill;
  std::optional<Cells> expected;  // nullopt: damaged
};

class RleDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(RleDecode, GivesTheCellsOrRefuses) {
  const auto& c = GetParam();
  EXPECT_EQ(DecodeRle(c.stream, c.escape, c.cells, c.allowed, c.fill), c.expected);
}

// Counts go low byte first, so {0x00, 0x01} is 256. A stream that ends early leaves the remaining
// cells at fill, but one that ends after an escape or inside a count is refused. An item whose
// cells run past allowed is refused too: in PastCutRows nine cells exceed the eight allowed, while
// eight are accepted and cut to four.
INSTANTIATE_TEST_SUITE_P(
    Streams, RleDecode,
    ::testing::Values(
        DecodeCase{"AttributeRun", {136, 31, 80, 0}, kAttrEscape, 80, 80, 0, Repeat(80, 31)},
        DecodeCase{"CharacterRunOfBlanks", {28, 32, 80, 0}, kCharEscape, 80, 80, 0, Repeat(80, ' ')},
        DecodeCase{"EscapeByteAsRunOfOne", {136, 136, 1, 0}, kAttrEscape, 1, 1, 0, Cells{136}},
        DecodeCase{"OtherStreamsEscapeIsLiteral", {28, 136, 1, 1, 0}, kAttrEscape, 2, 2, 0, Cells{28, 1}},
        DecodeCase{"RunsAndLiterals", {7, 136, 9, 3, 0, 8}, kAttrEscape, 5, 5, 0, Cells{7, 9, 9, 9, 8}},
        DecodeCase{"SixteenBitCount", {28, 'x', 0x00, 0x01}, kCharEscape, 256, 256, 0, Repeat(256, 'x')},
        DecodeCase{"ZeroCountRunGivesNothing", {136, 5, 0, 0, 6}, kAttrEscape, 1, 1, 0, Cells{6}},
        DecodeCase{"EndsEarlyKeepsFill", {5}, kCharEscape, 3, 3, ' ', Cells{5, ' ', ' '}},
        DecodeCase{"EmptyStream", {}, kAttrEscape, 2, 2, 0, Cells{0, 0}},
        DecodeCase{"CutRowsDropped", {136, 1, 8, 0}, kAttrEscape, 4, 8, 0, Repeat(4, 1)},
        DecodeCase{"PastCutRows", {136, 1, 9, 0}, kAttrEscape, 4, 8, 0, std::nullopt},
        DecodeCase{"LiteralPastContents", {1, 2, 3}, kAttrEscape, 2, 2, 0, std::nullopt},
        DecodeCase{"RunPastContents", {136, 1, 3, 0}, kAttrEscape, 2, 2, 0, std::nullopt},
        DecodeCase{"LargestCount", {136, 1, 0xFF, 0xFF}, kAttrEscape, 8192, 8192, 0, std::nullopt},
        DecodeCase{"EndsAfterEscape", {1, 136}, kAttrEscape, 4, 4, 0, std::nullopt},
        DecodeCase{"EndsInsideCount", {136, 1, 2}, kAttrEscape, 4, 4, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes a by value so it can append b to that copy and return it.
Cells Concat(Cells a, const Cells& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct EncodeCase {
  const char* name;
  Cells cells;
  uint8_t escape;
  Cells expected;
};

class RleEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(RleEncode, WritesTheShortestItemsAndDecodesBack) {
  const auto& c = GetParam();
  const Cells stream = EncodeRle(c.cells, c.escape);
  EXPECT_EQ(stream, c.expected);
  // Decoding with cells and allowed both equal to the input size must give the input back, so
  // every expected stream must also be a valid one.
  EXPECT_EQ(DecodeRle(stream, c.escape, c.cells.size(), c.cells.size(), 0), c.cells);
}

// Runs become items only from five alike upward; four alike stay literals. A cell equal to the
// stream's own escape is always written as an item, even alone, while the other stream's escape is
// a plain byte. Runs over 65535 are split: 70000 gives a full 0xFFFF item and then one of 4465,
// written 0x71, 0x11.
INSTANTIATE_TEST_SUITE_P(
    Cells, RleEncode,
    ::testing::Values(EncodeCase{"LongAttributeRun", Repeat(80, 31), kAttrEscape, {136, 31, 80, 0}},
                      EncodeCase{"LongBlankRun", Repeat(80, ' '), kCharEscape, {28, 32, 80, 0}},
                      EncodeCase{"LoneEscapeByte", {136}, kAttrEscape, {136, 136, 1, 0}},
                      EncodeCase{"EscapeBytesTogether", {1, 28, 28, 2}, kCharEscape, {1, 28, 28, 2, 0, 2}},
                      EncodeCase{"OtherEscapeIsLiteral", {136}, kCharEscape, {136}},
                      EncodeCase{"FourAlikeStayLiterals", Repeat(4, 7), kAttrEscape, {7, 7, 7, 7}},
                      EncodeCase{"FiveAlikeMakeARun", Concat({1}, Repeat(5, 7)), kAttrEscape, {1, 136, 7, 5, 0}},
                      EncodeCase{"RunLongerThanACount", Repeat(70000, 0), kCharEscape,
                                 {28, 0, 0xFF, 0xFF, 28, 0, 0x71, 0x11}},
                      EncodeCase{"Empty", {}, kAttrEscape, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace resources
