// Physical lines through the DOS layer: split at LF wherever the buffer cuts
// them, and a line of any length in bounded memory.
#include "cli/line_reader.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace {

// longest is the most bytes a line may be handed. lines are the pieces expected in order, and cut
// says for each piece whether its line was longer than longest.
struct LinesCase {
  const char* name;
  std::string text;
  size_t longest;
  std::vector<std::string> lines;
  std::vector<bool> cut;
};

class LineReaderTable : public testing::TestWithParam<LinesCase> {};

TEST_P(LineReaderTable, SplitsAtLineFeedsKeepingThem) {
  const LinesCase& c = GetParam();
  testsupport::TempFolder folder;
  folder.Write("F", c.text);
  // A buffer of 1 makes each byte its own read. 1 << 20 takes the whole file at once.
  for (size_t buffer : {size_t{1}, size_t{16}, size_t{1} << 20}) {
    dos::Dos dos(folder.Path());
    cli::LineReader reader(dos, dos.Open("F", dos::OpenMode::Input), c.longest, buffer);
    std::vector<std::string> lines;
    std::vector<bool> cut;
    std::string line;
    while (reader.Next(line)) {
      lines.push_back(line);
      cut.push_back(reader.Cut());
    }
    EXPECT_EQ(lines, c.lines) << "buffer " << buffer;
    EXPECT_EQ(cut, c.cut) << "buffer " << buffer;
  }
}

// With longest 8, "1234567\n" is exactly 8 bytes and comes whole. "12345678\n" is 9, so its first
// 8 bytes come marked cut. The rest of a cut line, up to and including its LF, is dropped, so the
// next piece is the next line.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineReaderTable,
    testing::Values(
        LinesCase{"EveryLineEnd", "one\r\n\ntwo\rstill two\nlast without end", 1 << 17,
                  {"one\r\n", "\n", "two\rstill two\n", "last without end"}, {false, false, false, false}},
        LinesCase{"Empty", "", 8, {}, {}},
        LinesCase{"ExactlyTheLongest", "1234567\nabc\n", 8, {"1234567\n", "abc\n"}, {false, false}},
        LinesCase{"OneLonger", "12345678\nabc\n", 8, {"12345678", "abc\n"}, {true, false}},
        LinesCase{"FarLongerThenMore", std::string(100, 'x') + "\r\nabc", 8, {"xxxxxxxx", "abc"}, {true, false}},
        LinesCase{"LongLastLineWithoutEnd", "ok\n" + std::string(50, 'y'), 8, {"ok\n", "yyyyyyyy"},
                  {false, true}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

}  // namespace
