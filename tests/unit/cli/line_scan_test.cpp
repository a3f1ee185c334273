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

std::vector<std::string> Expected(const std::string& text, const std::vector<std::string>& words) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == std::string::npos ? text.size() : lf + 1;
    std::string line = text.substr(start, end - start);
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
        int error = cli::ScanLinesHolding(folder.Path() / "F", words,
                                          [&](std::string_view line) { got.emplace_back(line); }, block);
        ASSERT_EQ(error, 0);
        ASSERT_EQ(got, Expected(text, words)) << "block " << block << " round " << round << " " << words[0];
      }
    }
  }
}

TEST(LineScan, MissingFileIsItsError) {
  testsupport::TempFolder folder;
  EXPECT_EQ(cli::ScanLinesHolding(folder.Path() / "NONE", {"A"}, [](std::string_view) {}), ENOENT);
}

}  // namespace
