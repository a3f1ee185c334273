/*
 * Drives Kit::KitDialog on the recording headless backend. Each test queues keys or clicks, calls
 * the dialog, and inspects either backend.last, the last screen presented before the box closed,
 * or the kit's video afterwards. FindBox locates the double-line frame by its corner characters in
 * the frame colour, and Interior slices one inner row, so layout checks work wherever the box
 * lands. Cases cover centring and placement, button layout and colours, which labels appear, width
 * limits, the answer each key or click gives, and that screen, current window and cursor come back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core_fixture.h"
#include "support/case_name.h"

namespace kit::testing {
namespace {

using DialogTest = KitTest;

// Where the dialog stood on the last screen presented before it closed.
struct Box {
  // All zero means no frame corner was found.
  int top = 0, left = 0, rows = 0, columns = 0;
};

// The box is framed with the double line: find its corners.
Box FindBox(const VideoMemory& v, uint8_t attr) {
  // A cell matches only on both character and attribute, so the same glyphs in other colours, such
  // as window frames beneath, are not taken for the dialog.
  const auto is = [&](int r, int c, uint8_t ch) { return v.At(r, c) == Cell{ch, attr}; };
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (!is(r, c, 201)) continue;
      // Widths and heights count both corner cells: a corner at column 22 whose partner is at
      // column 58 gives 37 columns. Each scan stops at the screen edge if the partner corner is
      // missing.
      Box box{r, c, 1, 1};
      while (box.left + box.columns <= kScreenColumns && !is(r, box.left + box.columns - 1, 187)) ++box.columns;
      while (box.top + box.rows <= kScreenRows && !is(box.top + box.rows - 1, c, 200)) ++box.rows;
      // Cells are scanned row by row from the top left, so the first corner met is the box's
      // top-left one.
      return box;
    }
  }
  return {};
}

std::string Interior(const VideoMemory& v, const Box& box, int row) {
  // RowText is indexed from 0 while box.left is a 1-based column, so index box.left is the first
  // cell inside the frame; columns - 2 drops both frame sides. Row 0 is the top frame row.
  return v.RowText(box.top + row).substr(static_cast<size_t>(box.left), static_cast<size_t>(box.columns - 2));
}

TEST_F(DialogTest, LayoutOfATwoButtonBox) {
  const std::string message = " Do You Really Want To Quit This Program? ";
  // Esc is queued first so the dialog closes at once; its drawn state is kept in backend.last.
  backend.Key(key::Esc);
  kit.KitDialog(0, 0, 0x4F, 0x4E, message, "Yes", 'Y', "No", 'N');
  const VideoMemory& v = backend.last;
  const Box box = FindBox(v, 0x4F);
  EXPECT_EQ(box.rows, 7);
  // Passing row and column 0 centres the box; with an odd leftover the extra row falls below.
  EXPECT_EQ(box.top, (kScreenRows - 7) / 2 + 1);
  EXPECT_EQ(box.left, (kScreenColumns - box.columns) / 2 + 1);
  EXPECT_GE(box.columns, static_cast<int>(message.size()) + 2);
  // The message is centred: with 44 columns and a 42-character message, messageColumn is 1 and the
  // text starts right after the left frame.
  const int messageColumn = box.columns / 2 - static_cast<int>(message.size()) / 2;
  EXPECT_EQ(v.RowText(box.top + 2).substr(static_cast<size_t>(box.left + messageColumn - 1), message.size()), message);
  EXPECT_EQ(Interior(v, box, 4), std::string(static_cast<size_t>(box.columns - 2), '\xC4'));
  EXPECT_EQ(Interior(v, box, 1), std::string(static_cast<size_t>(box.columns - 2), ' '));
  EXPECT_EQ(Interior(v, box, 3), std::string(static_cast<size_t>(box.columns - 2), ' '));
  // Buttons on row 5, the first focused, with equal room around them.
  const std::string row5 = Interior(v, box, 5);
  const size_t yes = row5.find("Yes"), no = row5.find("No");
  ASSERT_NE(yes, std::string::npos);
  ASSERT_NE(no, std::string::npos);
  // Each button takes two cells of pointer or bracket on each side of its label, so yes - 2 is
  // where the first button starts and no + 4 is where the second ends. The three gaps are the free
  // cells before, between and after, and may differ by one when the leftover is odd.
  const size_t yesLeft = yes - 2, noRight = no + 2 + 2;
  const size_t gapLeft = yesLeft, gapMiddle = no - 2 - (yes + 3 + 2), gapRight = row5.size() - noRight;
  EXPECT_LE(std::max({gapLeft, gapMiddle, gapRight}) - std::min({gapLeft, gapMiddle, gapRight}), 1u) << row5;
  const int yesColumn = box.left + 1 + static_cast<int>(yes);
  // Hot-key letters take the frame attribute on both buttons; the rest of each label takes the
  // button attribute.
  EXPECT_EQ(v.At(box.top + 5, yesColumn).attr, 0x4F);       // hot key of the focused button
  EXPECT_EQ(v.At(box.top + 5, yesColumn + 1).attr, 0x4E);   // the rest in the button colour
  const int noColumn = box.left + 1 + static_cast<int>(no);
  EXPECT_EQ(v.At(box.top + 5, noColumn).attr, 0x4F);        // the other button as well
  EXPECT_EQ(v.At(box.top + 5, noColumn + 1).attr, 0x4E);
  // The cursor is left on the focused button's hot key.
  EXPECT_TRUE(backend.cursor.visible);
  EXPECT_EQ(backend.cursor.row, box.top + 5);
  EXPECT_EQ(backend.cursor.column, yesColumn);
  // A shadow below it.
  EXPECT_EQ(v.At(box.top + 7, box.left + 3).attr, 0x08);
}

// Errors and the quit question draw every button in the button colours, not
// only the focused one; focus moves only the pointers.
TEST_F(DialogTest, AllButtonsInTheButtonColours) {
  const testsupport::Area box{10, 22, 7, 37};   // a centred box 35 columns inside
  const testsupport::Area buttonRow{15, 22, 1, 37};
  const std::map<char, int> legend{{'.', 0x4F}, {'b', 0x4E}};
  // The colour row is the same in every case: frame colour on the spaces outside buttons and on
  // each hot-key letter, button colour on pointers, brackets and the rest of the label. Focus
  // changes only which characters frame a button.
  const std::string colours = "...bb.bbbbbb..bb.bbbbbbb..bb.bbbbb...\n";
  struct Case { std::vector<int> keys; std::string buttons; };
  // ShiftTab from the first button wraps round to the last.
  const Case cases[] = {
      {{}, "║  ► Retry ◄  < Cancel >  < Quit >  ║"},
      {{key::Tab}, "║  < Retry >  ► Cancel ◄  < Quit >  ║"},
      {{key::ShiftTab}, "║  < Retry >  < Cancel >  ► Quit ◄  ║"},
  };
  for (const Case& c : cases) {
    // Focus keys come before Esc, so the screen captured on closing shows the moved focus.
    for (int k : c.keys) backend.Key(k);
    backend.Key(key::Esc);
    kit.KitDialog(0, 0, 0x4F, 0x4E, "Printer not ready", "Retry", 'R', "Cancel", 'C', "Quit", 'Q');
    EXPECT_EQ(testsupport::ScreenText(backend.last, box),
              testsupport::Art({"╔═══════════════════════════════════╗",
                                "║                                   ║",
                                "║         Printer not ready         ║",
                                "║                                   ║",
                                "║───────────────────────────────────║",
                                c.buttons,
                                "╚═══════════════════════════════════╝"}));
    EXPECT_EQ(testsupport::ScreenColours(backend.last, legend, buttonRow), colours);
  }
}

TEST_F(DialogTest, WhichButtonsAreShown) {
  struct Case { std::string b1, b2, b3; std::vector<std::string> shown, hidden; };
  // Read as a table: an empty first label gives a lone "OK" and hides the second, and a third
  // label is only shown when a second one is present.
  const Case cases[] = {
      {"", "", "", {"OK"}, {}},
      {"", "No", "", {"OK"}, {"No"}},
      {"Ok, Disk In Drive", "", "Third", {"Ok, Disk In Drive"}, {"Third"}},
      {"Ok, Paper Replaced", "Cancel", "", {"Ok, Paper Replaced", "Cancel"}, {}},
      {"One", "Two", "Three", {"One", "Two", "Three"}, {}},
  };
  for (const Case& c : cases) {
    backend.Key(key::Esc);
    kit.KitDialog(0, 0, 0x4F, 0x4E, "Message", c.b1, 'O', c.b2, 'T', c.b3, 'h');
    const Box box = FindBox(backend.last, 0x4F);
    const std::string row5 = Interior(backend.last, box, 5);
    for (const std::string& s : c.shown) EXPECT_NE(row5.find(s), std::string::npos) << s << " in " << row5;
    for (const std::string& s : c.hidden) EXPECT_EQ(row5.find(s), std::string::npos) << s << " in " << row5;
  }
}

TEST_F(DialogTest, WideEnoughForMessageOrButtonsAndNeverWiderThanTheScreen) {
  struct Case { std::string message; std::string b1; int minimum; };
  // A 120-character message cannot fit, so the box takes the full screen width, never more.
  const Case cases[] = {
      {"Hi", "Ok", 8},
      {"An Illegal Drive Or Pathname Used - Change Drive - Pathname", "Ok", 63},
      {std::string(120, 'x'), "Ok", 80},
  };
  for (const Case& c : cases) {
    backend.Key(key::Esc);
    kit.KitDialog(0, 0, 0x4F, 0x4E, c.message, c.b1, 'O');
    const Box box = FindBox(backend.last, 0x4F);
    EXPECT_GE(box.columns, c.minimum) << c.message;
    EXPECT_LE(box.columns, kScreenColumns);
  }
}

struct AnswerCase {
  std::string name;
  // Queues input on the backend before the dialog reads it.
  std::function<void(HeadlessBackend&)> script;
  // The 1-based number of the chosen button, or 0 for Esc or the close box.
  int answer;
};

class DialogAnswerTest : public KitTest, public ::testing::WithParamInterface<AnswerCase> {};

// Over a screen with windows on it; the box must leave no trace.
TEST_P(DialogAnswerTest, AnswerAndTheScreenAsBefore) {
  // A distinct pattern and two overlapping windows make any cell the dialog fails to restore show
  // up.
  FillPattern();
  kit.KitOpenShowWindow(8, 20, 10, 40, 0x17, 1, 1, 0);
  const int current = kit.KitOpenShowWindow(12, 30, 6, 20, 0x70, 2, 2, 0);
  // The cursor sits inside the current window; the dialog moves it to its buttons and must put it
  // back.
  kit.SetCursor(14, 33);
  const VideoMemory before = kit.Video();
  const CursorState cursor = kit.Cursor();
  GetParam().script(backend);
  EXPECT_EQ(kit.KitDialog(0, 0, 0x4F, 0x4E, "Replace the paper?", "Yes", 'Y', "No", 'N', "Later", 'L'),
            GetParam().answer);
  EXPECT_EQ(Cells(kit.Video()), Cells(before));
  EXPECT_EQ(kit.CurrentWindow(), current);
  EXPECT_EQ(kit.Cursor().row, cursor.row);
  EXPECT_EQ(kit.Cursor().column, cursor.column);
  EXPECT_EQ(kit.Cursor().visible, cursor.visible);
}

// The box is 7 rows at row 10; its buttons are on screen row 15.
int ButtonColumn(const VideoMemory& v, const std::string& text) {
  // RowText is 0-based, so adding 1 turns the found index into a screen column.
  return static_cast<int>(v.RowText(15).find(text)) + 1;
}

// Hot keys match in either case. Tab and the arrows step through the three buttons and wrap: three
// Tabs from button 1 go to 2, 3 and back to 1. Pauses, other keys, right clicks and clicks on the
// frame leave focus where it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogAnswerTest,
    ::testing::Values(
        AnswerCase{"HotKeyLowerCase", [](HeadlessBackend& b) { b.Keys("n"); }, 2},
        AnswerCase{"HotKeyUpperCase", [](HeadlessBackend& b) { b.Keys("L"); }, 3},
        AnswerCase{"EnterOnFirst", [](HeadlessBackend& b) { b.Key(key::Enter); }, 1},
        AnswerCase{"Esc", [](HeadlessBackend& b) { b.Key(key::Esc); }, 0},
        AnswerCase{"TabThenEnter", [](HeadlessBackend& b) { b.Key(key::Tab).Key(key::Enter); }, 2},
        AnswerCase{"TabWrapsRound", [](HeadlessBackend& b) { b.Key(key::Tab).Key(key::Tab).Key(key::Tab).Key(key::Enter); }, 1},
        AnswerCase{"ShiftTabBackToLast", [](HeadlessBackend& b) { b.Key(key::ShiftTab).Key(key::Enter); }, 3},
        AnswerCase{"ArrowsMoveFocus", [](HeadlessBackend& b) { b.Key(key::Right).Key(key::Right).Key(key::Left).Key(key::Enter); }, 2},
        AnswerCase{"OtherKeysDoNothing", [](HeadlessBackend& b) { b.Keys("x1 ").Key(key::F1).Key(key::Enter); }, 1},
        AnswerCase{"PauseDoesNothing", [](HeadlessBackend& b) { b.Idle(500).Key(key::Tab).Key(key::Enter); }, 2},
        AnswerCase{"RightClickDoesNothing", [](HeadlessBackend& b) { b.Click(15, 40, true).Key(key::Esc); }, 0},
        AnswerCase{"ClickOnFrameDoesNothing", [](HeadlessBackend& b) { b.Click(10, 40).Key(key::Enter); }, 1}),
    [](const auto& info) { return info.param.name; });

class DialogClickTest : public KitTest, public ::testing::WithParamInterface<std::pair<std::string, int>> {};

// The dialog runs twice: the first, closed by Esc, shows where the buttons are in backend.last,
// and the second answers the click queued from that layout.
TEST_P(DialogClickTest, AClickChoosesAButtonAndTheCloseBoxCancels) {
  FillPattern();
  const VideoMemory before = kit.Video();
  // First look where things are, then click there.
  backend.Key(key::Esc);
  kit.KitDialog(0, 0, 0x4F, 0x4E, "Replace the paper?", "Yes", 'Y', "No", 'N', "Later", 'L');
  const VideoMemory shown = backend.last;
  const Box box = FindBox(shown, 0x4F);
  const auto& [target, answer] = GetParam();
  if (target == "close box") {
    // The frame's top-left corner serves as the close box and answers 0.
    backend.Click(box.top, box.left);
  } else {
    // One column right of the label's start lands inside the button rather than on its edge.
    backend.Click(box.top + 5, ButtonColumn(shown, target) + 1);
  }
  EXPECT_EQ(kit.KitDialog(0, 0, 0x4F, 0x4E, "Replace the paper?", "Yes", 'Y', "No", 'N', "Later", 'L'), answer);
  EXPECT_EQ(Cells(kit.Video()), Cells(before));
}

INSTANTIATE_TEST_SUITE_P(Targets, DialogClickTest,
                         ::testing::Values(std::pair<std::string, int>{"Yes", 1}, std::pair<std::string, int>{"No", 2},
                                           std::pair<std::string, int>{"Later", 3},
                                           std::pair<std::string, int>{"close box", 0}),
                         [](const auto& info) { return testsupport::Words(info.param.first); });

TEST_F(DialogTest, WithoutAMouseClicksAreNotSeen) {
  kit.KitMouseStop();
  backend.Key(key::Esc);
  kit.KitDialog(0, 0, 0x4F, 0x4E, "Message", "Yes", 'Y', "No", 'N');
  const Box box = FindBox(backend.last, 0x4F);
  // With the mouse stopped, the click on the close box is dropped and the following 'y' picks
  // button 1 instead of 0.
  backend.Click(box.top, box.left).Keys("y");
  EXPECT_EQ(kit.KitDialog(0, 0, 0x4F, 0x4E, "Message", "Yes", 'Y', "No", 'N'), 1);
}

TEST_F(DialogTest, AtAGivenPosition) {
  backend.Key(key::Esc);
  // Non-zero arguments place the frame's top-left corner there instead of centring it.
  kit.KitDialog(3, 5, 0x4F, 0x4E, "Message", "Yes", 'Y');
  const Box box = FindBox(backend.last, 0x4F);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.left, 5);
}

}  // namespace
}  // namespace kit::testing
