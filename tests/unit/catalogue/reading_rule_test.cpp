/*
 * Checks the reading rule that splits text into items. A quoted item keeps its blanks and commas,
 * while an unquoted one ends at a comma or line end with blanks around it dropped. CR LF, LF or a
 * lone CR all end a line, and a missing last line end still ends the item. An item longer than
 * kMaxItem is cut, the rest of it is skipped, and reading goes on with what follows. LongSource
 * feeds the same ReadItemFrom through Peek and Get alone.
 */
#include "catalogue/reading_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace catalogue {
namespace {

// Reads items until the source is at its end, so an empty text gives no items.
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

// Blanks and the comma after a closing quote are skipped, so "a"  ,b gives a and b. A comma ending
// a line gives an empty item, and so does a line of blanks. An unclosed quote stops at the line
// end, and text right after a closing quote starts the next item.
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

namespace catalogue {
namespace {

// `size` bytes of `fill` and then `tail`, made as they are read, never held.
class LongSource {
 public:
  // Yields size_ copies of fill_ and then tail_, working out each byte from pos_ alone.
  LongSource(size_t size, char fill, std::string tail) : size_(size), fill_(fill), tail_(std::move(tail)) {}
  std::optional<uint8_t> Peek() const {
    if (pos_ < size_) return static_cast<uint8_t>(fill_);
    if (pos_ - size_ < tail_.size()) return static_cast<uint8_t>(tail_[pos_ - size_]);
    // An empty optional marks the end of the source.
    return std::nullopt;
  }
  // Moves on only when there is a byte, so a Get at the end stays at the end.
  std::optional<uint8_t> Get() {
    auto c = Peek();
    if (c) ++pos_;
    return c;
  }

 private:
  size_t size_;
  char fill_;
  std::string tail_;
  size_t pos_ = 0;
};

struct LongCase {
  const char* name;
  char fill;
  std::string tail;  // after it, to the end of the file
  std::vector<std::string> after;  // the items that follow the long one
};

class LongItem : public testing::TestWithParam<LongCase> {};

// A line of megabytes (a sparse file reads as NUL bytes) is one
// item cut to the limit, and the items after it are read as they stand.
TEST_P(LongItem, IsCutAndTheLinesAfterItReadOn) {
  const LongCase& c = GetParam();
  // 8 << 20 is 8388608 bytes.
  constexpr size_t kRun = 8u << 20;
  LongSource in(kRun, c.fill, c.tail);
  const std::string item = ReadItemFrom(in);
  EXPECT_EQ(item.size(), kMaxItem);
  EXPECT_EQ(item, std::string(kMaxItem, c.fill));
  std::vector<std::string> rest;
  while (in.Peek()) rest.push_back(ReadItemFrom(in));
  EXPECT_EQ(rest, c.after);
}

// After the NUL run nothing follows, so no more items come. With ",next" the cut item ends at its
// comma and next is read. In the line-end case the rest of the long line is dropped and last comes
// next.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongItem,
    testing::Values(LongCase{"SparseFile", '\0', "", {}},
                    LongCase{"Unquoted", 'x', ",next\r\n\"SUNSET    345k  HOLIDAY    \"\r\n",
                             {"next", "SUNSET    345k  HOLIDAY    "}},
                    LongCase{"UnquotedToLineEnd", 'x', "\r\nlast\r\n", {"last"}}),
    [](const testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

TEST(LongQuotedItem, IsCutAndTheLinesAfterItReadOn) {
  const std::string tail(200000, 'q');
  // The first quoted run closes, so "after" follows it on the same line. The second run never
  // closes, stops at its line end and is cut as well.
  const std::string text = "\"" + tail + "\" , after\r\n\"" + tail + "\r\nlast\r\n";
  EXPECT_EQ(ReadAll(text),
            (std::vector<std::string>{std::string(kMaxItem, 'q'), "after", std::string(kMaxItem, 'q'), "last"}));
}

}  // namespace
}  // namespace catalogue
