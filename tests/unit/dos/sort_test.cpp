/*
 * Checks dos::SortLines, which sorts the lines of a text and hands the result, in pieces, to a
 * callback; Sorted joins those pieces into one string. The table pins down the order (whole lines
 * as unsigned bytes, a shorter prefix first), the rule that every line ends in CR LF on output,
 * and how a missing or bare-CR last line end is handled. Generated inputs made of already sorted
 * blocks, from one block to one line per block and up to 150000 lines, are checked against
 * std::sort. The last test mixes a few new lines into a long sorted catalogue.
 */
#include "dos/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

std::string Sorted(std::string_view text) {
  std::string out;
  // The callback can be called many times; its pieces joined in order make up the whole output.
  dos::SortLines(text, [&](std::string_view piece) { out += piece; });
  return out;
}

struct SortCase {
  const char* what;
  std::string in;
  std::string out;
};

class SortOrderTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortOrderTest, SortsWholeLinesAsUnsignedBytes) {
  EXPECT_EQ(Sorted(GetParam().in), GetParam().out) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SortOrderTest,
    ::testing::Values(
        SortCase{"empty input", "", ""},
        SortCase{"a prefix goes first", "ABC\r\nAB\r\nABCD\r\nA\r\n", "A\r\nAB\r\nABC\r\nABCD\r\n"},
        SortCase{"prefix past the eighth byte", "12345678901\r\n1234567890\r\n",
                 "1234567890\r\n12345678901\r\n"},
        SortCase{"a shorter line against a zero byte", std::string("A\0\r\nA\r\n", 7),
                 std::string("A\r\nA\0\r\n", 7)},
        SortCase{"bytes above 127 after ASCII", "\xe9t\xe9\r\nzoo\r\n\x81\r\n~\r\n",
                 "zoo\r\n~\r\n\x81\r\n\xe9t\xe9\r\n"},
        SortCase{"blanks before digits and letters", "\"B\"\r\n\"  \"\r\n\"1\"\r\n",
                 "\"  \"\r\n\"1\"\r\n\"B\"\r\n"},
        SortCase{"upper case before lower case", "b\r\nB\r\na\r\n", "B\r\na\r\nb\r\n"},
        SortCase{"LF-only lines come out with CR LF", "b\na\n", "a\r\nb\r\n"},
        SortCase{"the last line without a newline", "b\r\na", "a\r\nb\r\n"},
        SortCase{"a CR inside a line is kept", "b\rx\r\na\r\n", "a\r\nb\rx\r\n"},
        SortCase{"empty lines are lines", "b\r\n\r\na\r\n", "\r\na\r\nb\r\n"},
        SortCase{"duplicates are kept", "x\r\nx\r\nw\r\n", "w\r\nx\r\nx\r\n"},
        SortCase{"two runs with mixed line ends", "a\r\nc\nd\r\nb\r\ne", "a\r\nb\r\nc\r\nd\r\ne\r\n"},
        SortCase{"the last line ending in a bare CR", "b\r\na\r", "a\r\nb\r\n"},
        SortCase{"sorted catalogue then sorted new lines",
                 "\"AB  1k  V1\"\r\n\"CD  2k  V1\"\r\n\"AA  3k  V2\"\r\n\"CE  4k  V2\"\r\n",
                 "\"AA  3k  V2\"\r\n\"AB  1k  V1\"\r\n\"CD  2k  V1\"\r\n\"CE  4k  V2\"\r\n"}),
                         testsupport::ByName());

// Lines as the catalogue holds them, from a seeded generator.
std::vector<std::string> CatalogueLines(size_t n, uint32_t seed) {
  // The fixed seed makes the lines the same on every run. Names are 1 to 8 letters from A to F,
  // padded with blanks to eight, so equal lines and shared starts are common.
  std::mt19937 rng(seed);
  std::vector<std::string> lines;
  for (size_t i = 0; i < n; ++i) {
    std::string name(8, ' ');
    size_t len = 1 + rng() % 8;
    for (size_t k = 0; k < len; ++k) name[k] = static_cast<char>('A' + rng() % 6);
    lines.push_back("\"" + name + "  " + std::to_string(rng() % 1000) + "k  VOL" +
                    std::to_string(rng() % 5) + "\"");
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines, const char* lineEnd = "\r\n") {
  std::string s;
  for (const auto& l : lines) s += l + lineEnd;
  return s;
}

// Inputs made of a given number of sorted blocks: one, two (the catalogue
// with new lines), many (more than a merge takes), and each line its own;
// small, and larger than the output's pieces; lines ending in CR LF (copied
// as they stand) or in LF alone (each rewritten).
struct Blocks {
  size_t blocks, lines;
  const char* lineEnd = "\r\n";
};

std::string BlocksName(const ::testing::TestParamInfo<Blocks>& info) {
  return std::to_string(info.param.blocks) + "BlocksOf" + std::to_string(info.param.lines) +
         (std::string_view(info.param.lineEnd) == "\n" ? "Lf" : "CrLf");
}

class SortRunsTest : public ::testing::TestWithParam<Blocks> {};

TEST_P(SortRunsTest, AnyNumberOfSortedBlocksGivesTheSortedWhole) {
  const auto [blocks, n, lineEnd] = GetParam();
  // blocks + n as the seed gives each case its own lines.
  std::vector<std::string> lines = CatalogueLines(n, static_cast<uint32_t>(blocks + n));
  // Block length is rounded up: 3000 lines in 3 blocks gives 1000 each, and 150000 blocks of
  // 150000 lines gives one line per block.
  size_t per = (lines.size() + blocks - 1) / blocks;
  for (size_t b = 0; b * per < lines.size(); ++b)
    std::sort(lines.begin() + b * per, lines.begin() + std::min(lines.size(), (b + 1) * per));
  // The input uses the case's line end, while the expected text always ends lines in CR LF, so
  // LF-only cases also check that line ends are rewritten.
  std::string in = Join(lines, lineEnd);
  std::sort(lines.begin(), lines.end());
  std::string expected = Join(lines);
  std::string out = Sorted(in);
  // Sizes are compared first, then only the offset of the first difference is reported, instead of
  // printing two very long strings.
  ASSERT_EQ(out.size(), expected.size());
  EXPECT_TRUE(out == expected) << "first difference at byte "
                               << std::mismatch(out.begin(), out.end(), expected.begin()).first - out.begin();
}

INSTANTIATE_TEST_SUITE_P(Blocks, SortRunsTest,
                         ::testing::Values(Blocks{1, 3000}, Blocks{2, 3000}, Blocks{3, 3000},
                                           Blocks{255, 3000}, Blocks{256, 3000}, Blocks{257, 3000},
                                           Blocks{1000, 3000}, Blocks{3000, 3000},
                                           Blocks{1, 150000}, Blocks{2, 150000},
                                           Blocks{150000, 150000}, Blocks{2, 3000, "\n"},
                                           Blocks{3, 150000, "\n"}, Blocks{300, 3000, "\n"}),
                         BlocksName);

// A few new lines far apart in a long sorted catalogue: the spans copied
// between them are from half to four times the output's pieces.
TEST(SortSpansTest, LongSortedSpansBetweenFewNewLines) {
  std::vector<std::string> lines = CatalogueLines(120000, 7);
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> added;
  // Each added line is an existing line plus "x", so it sorts right after the copies of that line.
  for (size_t at : {10, 30000, 60000, 90000, 119990}) added.push_back(lines[at] + "x");
  // The indexes rise, so the added lines are in order too: the input is two sorted runs, a long
  // one and a short one.
  std::string in = Join(lines) + Join(added);
  lines.insert(lines.end(), added.begin(), added.end());
  std::sort(lines.begin(), lines.end());
  EXPECT_TRUE(Sorted(in) == Join(lines));
}

}  // namespace
