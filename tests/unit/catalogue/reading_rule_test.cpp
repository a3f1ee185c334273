#include "catalogue/reading_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace catalogue {
namespace {

std::vector<std::string> ReadAll(std::string_view text) {
  TextSource source(text);
  std::vector<std::string> items;
  while (!source.AtEnd()) items.push_back(ReadItemFrom(source));
  return items;
}

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> items;
};

class ReadingRule : public testing::TestWithParam<Case> {};

TEST_P(ReadingRule, ReadsItems) { EXPECT_EQ(ReadAll(GetParam().text), GetParam().items); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingRule,
    testing::Values(
        Case{"QuotedKeepsBlanksAndCommas", "\"  a, b  \"\r\n", {"  a, b  "}},
        Case{"QuotedCatalogueLine", "\"SUNSET    345k  HOLIDAY    \"\r\n", {"SUNSET    345k  HOLIDAY    "}},
        Case{"QuotedHeaderOfBlanks", "\"                          \"\r\n", {std::string(26, ' ')}},
        Case{"QuotedThenBlanksThenComma", "\"a\"  ,b\r\n", {"a", "b"}},
        Case{"UnquotedCutAtCommas", "one,two , three\r\n", {"one", "two", "three"}},
        Case{"UnquotedTrailingBlanksRemoved", "abc   \r\ndef\r\n", {"abc", "def"}},
        Case{"LeadingBlanksAndTabsSkipped", "   \t SUNSET   GIF\r\n", {"SUNSET   GIF"}},
        Case{"TrailingCommaGivesEmptyRest", "a,\r\nb\r\n", {"a", "", "b"}},
        Case{"EmptyLines", "\r\n\r\nx\r\n", {"", "", "x"}},
        Case{"BlanksOnlyLine", "    \r\nx\r\n", {"", "x"}},
        Case{"LastLineWithoutLineEnd", "a\r\nlast", {"a", "last"}},
        Case{"LastQuotedWithoutLineEnd", "\"a b\"", {"a b"}},
        Case{"LfOnlyLines", "a\n\"b c\"\n\nd\n", {"a", "b c", "", "d"}},
        Case{"LoneCrLines", "a\rb\r", {"a", "b"}},
        Case{"UnclosedQuoteEndsAtLineEnd", "\"broken\r\n\"next\"\r\n", {"broken", "next"}},
        Case{"TextAfterClosingQuoteIsNextItem", "\"a\"b\r\n", {"a", "b"}},
        Case{"ListingLabelLine", " Volume in drive A is HOLIDAY\r\n", {"Volume in drive A is HOLIDAY"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue
