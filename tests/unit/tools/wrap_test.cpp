// Help texts are filled to their window's width: a wrong break loses words off
// the window's edge.
#include <gtest/gtest.h>

#include "tools/pictdexrc/help_source.h"

namespace pictdexrc {
namespace {

struct Wrap {
  const char* text;
  int width;
  std::vector<std::string> lines;
};

TEST(WrapText, FillsParagraphsAndKeepsIndentedLinesAndHeadings) {
  const Wrap cases[] = {
      {"one two three four", 9, {"one two", "three", "four"}},
      {"one\ntwo\n\nthree", 20, {"one two", "", "three"}},
      {"# Head\nbody text", 20, {"# Head", "body text"}},
      {"intro\n  A:   drive\n  B:   other\nafter", 40, {"intro", "  A:   drive", "  B:   other", "after"}},
      {"text\n\n\n", 20, {"text"}},            // no blank rows at the end
  };
  for (const Wrap& w : cases) EXPECT_EQ(WrapText(w.text, w.width), w.lines) << w.text;
}

}  // namespace
}  // namespace pictdexrc
