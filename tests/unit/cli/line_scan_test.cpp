// The word scan must hand on exactly the lines holding a word, in order,
// whatever the block size and wherever the blocks cut the lines.
#include "cli/line_scan.h"

#include <gtest/gtest.h>

#include <random>

#include "support/fixture.h"

namespace {

bool HoldsNoCase(std::string_view line, const std::string& word) {
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
  for (size_t i = 0; i + word.size() <= line.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && up(line[i + k]) == up(word[k])) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

// A line longer than the block stands cut to it.
std::vector<std::string> Expected(const std::string& text, const std::vector<std::string>& words, size_t block) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == std::string::npos ? text.size() : lf + 1;
    std::string line = text.substr(start, std::min(end - start, block));
    for (const auto& w : words)
      if (HoldsNoCase(line, w)) {
        lines.push_back(line);
        break;
      }
    start = end;
  }
  return lines;
}

TEST(LineScan, HandsOnExactlyTheLinesHoldingAWord) {
  testsupport::TempFolder folder;
  std::mt19937 random(7);
  const std::string alphabet = "SUNsunEeT \"\r\n,kQ9";
  const std::vector<std::vector<std::string>> wordSets = {{"SUN"}, {"sunset"}, {"Q9", "ET"}, {"\""}, {"K"}};
  for (size_t block : {64, 65, 100, 4096}) {
    for (int round = 0; round < 60; ++round) {
      std::string text;
      int length = std::uniform_int_distribution<int>(0, 3000)(random);
      for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
      if (round % 5 == 0) text += std::string(300, 'x') + "sunset" + std::string(300, 'y');  // longer than a block
      folder.Write("F", text);
      for (const auto& words : wordSets) {
        std::vector<std::string> got;
        dos::Dos dos(folder.Path());
        cli::ScanLinesHolding(dos, dos.Open("F", dos::OpenMode::Input), words,
                              [&](std::string_view line) { got.emplace_back(line); }, block);
        ASSERT_EQ(got, Expected(text, words, block)) << "block " << block << " round " << round << " " << words[0];
      }
    }
  }
}

// A file of one line and no line end, far larger than a block: searched in
// the block's memory, the line counted as cut.
TEST(LineScan, ALineLongerThanTheBlockIsCutAndCounted) {
  testsupport::TempFolder folder;
  folder.Write("F", "SUN\n" + std::string(10000, 'x') + "SUN" + std::string(10000, 'x') + "\nSUNSET\n");
  dos::Dos dos(folder.Path());
  std::vector<std::string> got;
  const int64_t cut = cli::ScanLinesHolding(dos, dos.Open("F", dos::OpenMode::Input), {"SUN"},
                                            [&](std::string_view line) { got.emplace_back(line); }, 100);
  EXPECT_EQ(cut, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"SUN\n", "SUNSET\n"}));
}

}  // namespace
