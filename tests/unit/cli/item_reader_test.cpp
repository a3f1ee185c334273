// The buffered readers must read every file exactly as the reading rule does,
// whatever the buffer size and wherever its edges fall.
#include "cli/item_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "catalogue/reading_rule.h"
#include "support/fixture.h"
#include "support/case_name.h"

namespace {

// The reference reading: the whole text in memory goes through the reading rule one item at a time
// until the source is at its end, so an empty text gives no items at all.
std::vector<std::string> ByRule(const std::string& text) {
  catalogue::TextSource source(text);
  std::vector<std::string> items;
  while (!source.AtEnd()) items.push_back(catalogue::ReadItemFrom(source));
  return items;
}

// The same loop over the file through cli::ItemReader with the given buffer size. The reader must
// open without error first, so a file that failed to open cannot pass as an empty one.
std::vector<std::string> ByReader(const std::filesystem::path& path, size_t buffer) {
  cli::ItemReader reader(path, buffer);
  EXPECT_EQ(reader.Error(), 0);
  std::vector<std::string> items;
  std::string item;
  while (!reader.AtEnd()) {
    reader.Next(item);
    items.push_back(item);
  }
  return items;
}

// Each text puts the reader at an edge: no final line end, LF-only and lone-CR ends, commas in and
// out of quotes, a quote never closed, blank lines, doubled quotes, a CR inside quotes, tabs and
// escape bytes.
const std::vector<std::string> kTexts = {
    "",
    "\"SUNSET    345k  HOLIDAY    \"\r\n\"TREE       12k  HOLIDAY    \"\r\n",
    "\"no line end\"",
    "\"lf only\"\n\"next\"\n",
    "\"lone cr\"\r\"next\"\r",
    "plain, with comma\r\nnext\r\n",
    "\"quoted, comma\"  ,after\r\n",
    "\"quoted\" trailing\r\n",
    "\"no closing quote\r\n\"next\"\r\n",
    "\r\n\r\n   \r\n",
    "\"a\"\"b\"\r\n",
    "  \"lead blanks\"  \r\n",
    "\"cr \r inside\"\r\n",
    "\"\"\r\n\"\"",
    "\"x\"\n\n\"y\"",
    "\t\"tab\",\"two\"\r\n",
    std::string("\"\x1b[31m\x9b\"\r\n", 10),
};

// The parameter is the reader's buffer size in bytes.
class ItemReaderTable : public ::testing::TestWithParam<size_t> {};

TEST_P(ItemReaderTable, ReadsAsTheRuleDoes) {
  testsupport::TempFolder folder;
  for (size_t i = 0; i < kTexts.size(); ++i) {
    folder.Write("F", kTexts[i]);
    EXPECT_EQ(ByReader(folder.Path() / "F", GetParam()), ByRule(kTexts[i])) << "text " << i;
  }
}

TEST_P(ItemReaderTable, RandomFilesReadAsTheRuleDoes) {
  testsupport::TempFolder folder;
  // The seed differs per buffer size but is fixed, so a failing round repeats on the next run.
  std::mt19937 random(1234 + GetParam());
  // Quotes come three times and LF twice, so quoted runs open and close often and line ends come
  // in all three forms.
  const std::string alphabet = "\"\"\"\r\n\n, \tAk1";
  for (int round = 0; round < 100; ++round) {
    std::string text;
    int length = std::uniform_int_distribution<int>(0, 200)(random);
    for (int i = 0; i < length; ++i) {
      // Mostly well-formed lines with damage sprinkled in.
      if (random() % 4 == 0)
        text += "\"NAME" + std::to_string(i) + "  1k  VOL\"\r\n";
      else
        text += alphabet[random() % alphabet.size()];
    }
    folder.Write("F", text);
    ASSERT_EQ(ByReader(folder.Path() / "F", GetParam()), ByRule(text)) << "round " << round;
  }
}

// 16, 17 and 31 are small and uneven, so buffer edges fall inside items and between a CR and its
// LF. 1 << 20 holds every file whole.
INSTANTIATE_TEST_SUITE_P(BufferSizes, ItemReaderTable, ::testing::Values(16, 17, 31, 64, 1 << 20),
                         [](const auto& info) { return "Buffer" + std::to_string(info.param); });

// A missing file leaves its errno in Error and the reader already at its end, so the read loop
// yields nothing.
TEST(ItemReader, MissingFileGivesItsError) {
  testsupport::TempFolder folder;
  cli::ItemReader reader(folder.Path() / "NONE");
  EXPECT_EQ(reader.Error(), ENOENT);
  EXPECT_TRUE(reader.AtEnd());
}

// Lines split only at LF, which is kept. A lone CR stays inside its line, and a last line without
// an end is still handed on.
TEST(LineReader, SplitsAtLineFeedsKeepingThem) {
  testsupport::TempFolder folder;
  const std::string text = "one\r\n\ntwo\rstill two\nlast without end";
  for (size_t buffer : {16, 1 << 20}) {
    folder.Write("F", text);
    cli::LineReader reader(folder.Path() / "F", buffer);
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one\r\n", "\n", "two\rstill two\n", "last without end"}))
        << buffer;
  }
}

}  // namespace
