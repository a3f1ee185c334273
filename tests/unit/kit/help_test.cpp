// Help topics as windows and the pager: the footer, its hint, every moving
// key, leaving, and the screen as it was afterwards.
#include <gtest/gtest.h>

#include "form_bench.h"

namespace {

using kittest::Bench;
using namespace kit::key;

// Every cell of every topic is drawn in this attribute.
constexpr uint8_t kTopicAttr = 0x1F;
constexpr int kTop = 3, kLeft = 10, kRows = 8, kColumns = 30;   // interior 6 x 28

// Each cell's letter comes from its position, so a row read off the screen tells where the view
// stands: row 0, column 0 is A, and row 1, column 0 is (7 mod 26) = H.
uint8_t CellChar(int row, int column) { return static_cast<uint8_t>('A' + (row * 7 + column) % 26); }

resources::Topic MakeTopic(int contentRows, int contentColumns, bool help, int flags, std::string title = "",
                           int titlePosition = 0) {
  resources::Topic t;
  auto& h = t.header;
  // Bit 0 is set on every topic, and help topics also get bit 14. Topic 12 lacks it and opens as
  // an ordinary window without kFlagHelpWindow.
  h.bits = static_cast<uint16_t>(1 | (help ? 1 << 14 : 0));
  h.attr = kTopicAttr;
  h.row = kTop;
  h.column = kLeft;
  h.rows = kRows;
  h.columns = kColumns;
  h.contentRows = static_cast<uint8_t>(contentRows);
  h.contentColumns = static_cast<uint8_t>(contentColumns);
  h.flags = static_cast<uint16_t>(flags);
  h.titlePosition = static_cast<uint8_t>(titlePosition);
  t.title = std::move(title);
  t.contentRows = contentRows;
  t.contentColumns = contentColumns;
  for (int r = 0; r < contentRows; ++r) {
    for (int c = 0; c < contentColumns; ++c) {
      t.chars.push_back(CellChar(r, c));
      t.attrs.push_back(kTopicAttr);
    }
  }
  return t;
}

struct HelpBench : Bench {
  resources::HelpRequest request;

  // Topic 0, a tall help topic 1 with the footer, the same without it as 2,
  // a short one as 3, and screen topic 12: T = 13.
  HelpBench() {
    std::map<int, resources::Topic> topics;
    topics[0] = MakeTopic(6, 28, true, kit::kFlagHelpFooter, "Topic zero", 2);
    topics[1] = MakeTopic(20, 40, true, kit::kFlagHelpFooter);
    topics[2] = MakeTopic(20, 40, true, 0);
    topics[3] = MakeTopic(6, 28, true, kit::kFlagHelpFooter);
    topics[12] = MakeTopic(6, 28, false, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
    // All five topics go into PICTDEX.HLP; the tests read from that file unless they clear the
    // files or change the request's file mode.
    files["PICTDEX.HLP"] = resources::WriteHelp(topics);
  }

  // Runs the pager over `topic` with `keys` and no way out, so the window is
  // still there to look at when the script runs dry.
  int PageWith(int topic, const std::vector<int>& keys) {
    kit.KitHelpScreen(topic, request);
    const int window = kit.TopWindow();
    for (int k : keys) backend.Key(k);
    // With the keys used up, the pager's next read throws ScriptExhausted, and the window is still
    // open for the checks.
    EXPECT_THROW(kit.KitHelpPager(), kit::ScriptExhausted);
    return window;
  }
  // The hint is the last 16 of the footer row's cells before the frame's two rightmost cells,
  // starting at column 10 + 30 - 18 = 22.
  std::string Hint() const { return Text(kTop + kRows - 2, kLeft + kColumns - 18, 16); }
};

// Each hint is 16 characters; the top and bottom ones are padded on the left with nine spaces.
const std::string kHintTop = std::string(9, ' ') + "\x19, PgDn";
const std::string kHintMiddle = "\x18, \x19, PgUp, PgDn";
const std::string kHintBottom = std::string(9, ' ') + "\x18, PgUp";

struct PageCase {
  const char* name;
  int topic;
  std::vector<int> keys;
  int viewRow, viewColumn;
  std::string hint;
};

class HelpPaging : public testing::TestWithParam<PageCase> {};

// The interior is 6 × 28, so a 20 × 40 content scrolls the view up to row 14 and column 12. With
// the footer's two rows a page is 4 rows, so four PgDn go 4, 8, 12 and then stop at 14, and PgUp
// from 14 gives 10.
TEST_P(HelpPaging, MovesTheViewAndRedrawsTheFooter) {
  const PageCase& c = GetParam();
  HelpBench b;
  const int window = b.PageWith(c.topic, c.keys);
  const kit::Window& w = b.kit.WindowAt(window);
  EXPECT_EQ(w.viewRow, c.viewRow);
  EXPECT_EQ(w.viewColumn, c.viewColumn);
  // The first interior row shows the contents from the view on.
  std::string want;
  for (int i = 0; i < kColumns - 2; ++i) want.push_back(static_cast<char>(CellChar(c.viewRow, c.viewColumn + i)));
  EXPECT_EQ(b.Text(kTop + 1, kLeft + 1, kColumns - 2), want);
  if (c.hint.empty()) return;
  // The row above the footer is a full-width line of one repeated character, with the Ok button
  // and the hint below it.
  EXPECT_EQ(b.Text(kTop + kRows - 3, kLeft + 1, kColumns - 2), std::string(kColumns - 2, '\xC4'));
  EXPECT_EQ(b.Text(kTop + kRows - 2, kLeft + 2, 6), "< Ok >");
  EXPECT_EQ(b.Hint(), c.hint);
  EXPECT_TRUE(b.backend.cursor.visible);
  EXPECT_EQ(b.backend.cursor.row, kTop + kRows - 2);
  EXPECT_EQ(b.backend.cursor.column, kLeft + 4);
}

// Contents 20 x 40 in an interior of 6 x 28: the view goes from row 0 to 14
// and column 0 to 12; with the footer a page is 4 rows, without it 6.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpPaging,
    testing::Values(PageCase{"OpensAtTop", 1, {}, 0, 0, kHintTop},
                    PageCase{"PgDnByRowsLessTwo", 1, {PgDn}, 4, 0, kHintMiddle},
                    PageCase{"PgDnStopsAtTheEnd", 1, {PgDn, PgDn, PgDn, PgDn}, 14, 0, kHintBottom},
                    PageCase{"PgUpBack", 1, {PgDn, PgDn, PgUp}, 4, 0, kHintMiddle},
                    PageCase{"PgDnWithoutFooterByRows", 2, {PgDn}, 6, 0, ""},
                    PageCase{"Down", 1, {Down, Down}, 2, 0, kHintMiddle},
                    PageCase{"UpAtTopStays", 1, {Up}, 0, 0, kHintTop},
                    PageCase{"CtrlEndToBottom", 1, {CtrlEnd}, 14, 0, kHintBottom},
                    PageCase{"CtrlHomeToTop", 1, {CtrlEnd, CtrlHome}, 0, 0, kHintTop},
                    PageCase{"PgUpFromBottom", 1, {CtrlEnd, PgUp}, 10, 0, kHintMiddle},
                    PageCase{"EndToLastColumn", 1, {End}, 0, 12, kHintTop},
                    PageCase{"HomeToFirstColumn", 1, {End, Home}, 0, 0, kHintTop},
                    PageCase{"RightAndLeft", 1, {Right, Right, Left}, 0, 1, kHintTop}),
    [](const auto& info) { return std::string(info.param.name); });

// The footer row covers whatever content would stand on that interior row.
TEST(Help, TheFooterRowHidesTheTextUnderIt) {
  HelpBench b;
  b.PageWith(1, {});
  EXPECT_EQ(b.Text(kTop + kRows - 2, kLeft + 8, 10), std::string(10, ' '));
}

TEST(Help, ShortContentsGetOkAloneAndNoHint) {
  HelpBench b;
  b.PageWith(3, {});
  // Without a hint the Ok is centred in the 28 interior cells: 10 + 14 - 3 = 21, and the cursor
  // sits two cells in, at 23.
  const int okColumn = kLeft + 28 / 2 - 3;
  EXPECT_EQ(b.Text(kTop + kRows - 2, okColumn, 6), "< Ok >");
  EXPECT_FALSE(testsupport::Find(b.Video(), "PgDn").has_value());
  EXPECT_FALSE(testsupport::Find(b.Video(), "PgUp").has_value());
  EXPECT_EQ(b.backend.cursor.column, okColumn + 2);
}

struct TopicCase {
  int topic;
  std::string title;   // what the top frame row shows from its third column
};

class HelpTopics : public testing::TestWithParam<TopicCase> {};

// Topics 13 and 99, at or past the count of 13, fall back to topic 0 without an error code; topic
// 12 shows its own cut title.
TEST_P(HelpTopics, TopicNotBelowCountShowsTopicZero) {
  const TopicCase& c = GetParam();
  HelpBench b;
  b.kit.KitHelpScreen(c.topic, b.request);
  EXPECT_EQ(b.kit.ErrorCode(), 0);
  EXPECT_TRUE(testsupport::Find(b.Video(), c.title).has_value()) << c.topic;
}

INSTANTIATE_TEST_SUITE_P(Table, HelpTopics,
                         testing::Values(TopicCase{0, "Topic zero"}, TopicCase{13, "Topic zero"},
                                         TopicCase{99, "Topic zero"},
                                         TopicCase{12, "ABCDEFGHIJKLMNOPQRST\xC4"}),
                         [](const auto& info) { return "Topic" + std::to_string(info.param.topic); });

// The 26-letter title is cut to 20, so the 21st cell is the frame character again.
TEST(Help, TitleIsCutToTwenty) {
  HelpBench b;
  b.kit.KitHelpScreen(12, b.request);
  EXPECT_EQ(b.Text(kTop, kLeft + 2, 21), "ABCDEFGHIJKLMNOPQRST\xC4");
}

// A topic without the help bit becomes the current window. A help topic opened later goes on top
// with kFlagHelpWindow while the current window stays the screen.
TEST(Help, ScreenTopicBecomesCurrentHelpTopicStaysAside) {
  HelpBench b;
  b.kit.KitHelpScreen(12, b.request);
  const int screen = b.kit.CurrentWindow();
  EXPECT_EQ(screen, b.kit.TopWindow());
  EXPECT_EQ(b.kit.WindowAt(screen).flags & kit::kFlagHelpWindow, 0);
  b.kit.KitHelpScreen(1, b.request);
  EXPECT_EQ(b.kit.CurrentWindow(), screen);
  EXPECT_NE(b.kit.WindowAt(b.kit.TopWindow()).flags & kit::kFlagHelpWindow, 0);
}

struct LeaveCase {
  const char* name;
  bool click;
  int key;          // when not a click
  int clickRow, clickColumn;
};

class HelpLeaving : public testing::TestWithParam<LeaveCase> {};

TEST_P(HelpLeaving, ClosesAndPutsTheScreenBack) {
  const LeaveCase& c = GetParam();
  HelpBench b;
  b.kit.KitHelpScreen(12, b.request);
  const int screen = b.kit.CurrentWindow();
  // A copy of the screen before the help opens, compared against after the pager leaves.
  const kit::VideoMemory before = b.Video();
  b.kit.KitHelpScreen(1, b.request);
  const int help = b.kit.TopWindow();
  // The view is paged first, so the restore is checked after the help window has been redrawn.
  b.backend.Key(PgDn);
  if (c.click)
    b.backend.Click(c.clickRow, c.clickColumn);
  else
    b.backend.Key(c.key);
  b.kit.KitHelpPager();
  EXPECT_TRUE(testsupport::Same(b.Video(), before));
  EXPECT_FALSE(b.kit.WindowAt(help).open);
  EXPECT_EQ(b.kit.CurrentWindow(), screen);
  EXPECT_EQ(b.kit.TopWindow(), screen);
}

INSTANTIATE_TEST_SUITE_P(Table, HelpLeaving,
                         testing::Values(LeaveCase{"Esc", false, Esc, 0, 0}, LeaveCase{"Enter", false, Enter, 0, 0},
                                         LeaveCase{"F1", false, F1, 0, 0},
                                         LeaveCase{"ClickOnOk", true, 0, kTop + kRows - 2, kLeft + 3},
                                         LeaveCase{"ClickInside", true, 0, kTop + 2, kLeft + 5},
                                         LeaveCase{"CloseBox", true, 0, kTop, kLeft}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Help, PagerLeavesAnOrdinaryWindowAlone) {
  HelpBench b;
  b.kit.KitHelpScreen(12, b.request);
  const int screen = b.kit.TopWindow();
  b.kit.KitHelpPager();   // reads no input: an empty script would throw
  EXPECT_TRUE(b.kit.WindowAt(screen).open);
}

// With no help file an error code is set and no window opens, so TopWindow() stays 0.
TEST(Help, MissingFileOpensNoWindow) {
  HelpBench b;
  b.files.clear();
  b.kit.KitHelpScreen(1, b.request);
  EXPECT_EQ(b.kit.ErrorCode(), 53);
  EXPECT_EQ(b.kit.TopWindow(), 0);
}

// With file mode 1, topic 12 comes from the file 12.ggg, whose title Own file differs from the
// alphabet title in PICTDEX.HLP.
TEST(Help, FileModeOtherThanZeroReadsTheTopicsOwnFile) {
  HelpBench b;
  b.request.fileMode = 1;
  b.files["12.ggg"] = resources::WriteTopic(MakeTopic(6, 28, false, 0, "Own file", 2));
  b.kit.KitHelpScreen(12, b.request);
  EXPECT_EQ(b.kit.ErrorCode(), 0);
  EXPECT_TRUE(testsupport::Find(b.Video(), "Own file").has_value());
}

// With display mode 0 the topic's contents are drawn on the screen, but no window is opened: the
// first free window is still 1.
TEST(Help, DisplayModeZeroLeavesThePictureWithoutAWindow) {
  HelpBench b;
  b.request.displayMode = 0;
  b.kit.KitHelpScreen(12, b.request);
  EXPECT_EQ(b.kit.TopWindow(), 0);
  EXPECT_EQ(b.kit.KitFirstFreeWindow(), 1);
  EXPECT_EQ(b.Text(kTop + 1, kLeft + 1, 1), std::string(1, static_cast<char>(CellChar(0, 0))));
}

// An entry at row 2, column 3 of the screen topic's window takes focus. After a help topic is left
// with Esc and the screen refreshed, the cursor is back at kTop + 2, kLeft + 3, and typing lands
// in the record again.
TEST(Help, FormCursorComesBackAfterThePager) {
  HelpBench b;
  b.kit.KitHelpScreen(12, b.request);
  const int screen = b.kit.CurrentWindow();
  resources::FieldRecord field;
  field.caption = std::string(20, ' ');
  field.row = 2;
  field.column = 3;
  field.width = 5;
  field.kind = 1;
  field.valueType = 1;
  field.fieldNumber = 1;
  field.size = 5;
  resources::ApiContents api;
  api.forms[1] = resources::Form{{field}};
  b.files["PICTDEX.API"] = resources::WriteApi(api);
  std::vector<uint8_t> record(5, ' ');
  b.kit.KitSetFormData(screen, record);
  b.kit.KitLoadForm("PICTDEX.API", 1, screen);
  b.kit.KitShowForm();
  b.kit.KitHelpScreen(1, b.request);
  b.backend.Key(Esc);
  b.kit.KitHelpPager();
  b.kit.Refresh();
  EXPECT_TRUE(b.backend.cursor.visible);
  EXPECT_EQ(b.backend.cursor.row, kTop + 2);
  EXPECT_EQ(b.backend.cursor.column, kLeft + 3);
  b.backend.Keys("hi");
  b.Events();
  EXPECT_EQ(std::string(record.begin(), record.end()), "hi   ");
}

}  // namespace
