/*
 * Checks the Kit window layer on a headless screen. It covers frame styles, shadows in each of
 * four corners, titles, clipped and centred printing, scrolled contents, window numbering and the
 * screen coming back when windows close in any order. KitOpenWindow takes a number, size,
 * attribute, frame style and shadow position. KitShowWindow then places the window at a row and
 * column, and KitOpenShowWindow does both, returning the number it took. Tests that check a
 * restore call FillPattern first and keep a copy of the video memory to compare cell by cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core_fixture.h"
#include "support/case_name.h"

namespace kit::testing {
namespace {

using WindowTest = KitTest;

// The 6x28 window covers rows 4 to 9 and columns 27 to 54. Style 9 draws half-block 223 along the
// top row and blanks everywhere else, with no sides. Columns 26 and 55 beside it stay untouched.
TEST_F(WindowTest, FrameStyleNineIsAHalfBlockBarOverBlanks) {
  FillPattern();
  const int attr = KitColor(9, 1);
  kit.KitOpenWindow(1, 6, 28, attr, 9, 0, 0, 0);
  kit.KitShowWindow(1, 4, 27, 6, 28);
  const VideoMemory& v = kit.Video();
  for (int c = 27; c <= 54; ++c) {
    EXPECT_EQ(v.At(4, c), (Cell{223, static_cast<uint8_t>(attr)})) << c;
    EXPECT_EQ(v.At(9, c), (Cell{' ', static_cast<uint8_t>(attr)})) << c;
  }
  for (int r = 5; r <= 8; ++r) {
    for (int c = 27; c <= 54; ++c) EXPECT_EQ(v.At(r, c), (Cell{' ', static_cast<uint8_t>(attr)})) << r << "," << c;
  }
  EXPECT_NE(v.At(4, 26).ch, 223);
  EXPECT_NE(v.At(4, 55).ch, 223);
}

struct FrameCase {
  int style;
  // Code page 437 characters, one for each place in the frame. The bottom edge is drawn with the
  // same character as the top.
  std::array<uint8_t, 6> chars;   // top left, top, top right, side, bottom left, bottom right
};

class FrameTest : public KitTest, public ::testing::WithParamInterface<FrameCase> {};

// A 5x10 window at row 3, column 6 covers rows 3 to 7 and columns 6 to 15. So (3,6) and (7,15) are
// corners, (5,6) and (5,15) are sides, and (3,10) and (7,10) are the top and bottom edges.
TEST_P(FrameTest, CornersAndEdges) {
  const FrameCase& f = GetParam();
  kit.KitOpenWindow(2, 5, 10, 0x1F, f.style, 0, 0, 0);
  kit.KitShowWindow(2, 3, 6, 5, 10);
  const VideoMemory& v = kit.Video();
  EXPECT_EQ(v.At(3, 6).ch, f.chars[0]);
  EXPECT_EQ(v.At(3, 10).ch, f.chars[1]);
  EXPECT_EQ(v.At(3, 15).ch, f.chars[2]);
  EXPECT_EQ(v.At(5, 6).ch, f.chars[3]);
  EXPECT_EQ(v.At(5, 15).ch, f.chars[3]);
  EXPECT_EQ(v.At(7, 6).ch, f.chars[4]);
  EXPECT_EQ(v.At(7, 15).ch, f.chars[5]);
  EXPECT_EQ(v.At(7, 10).ch, f.chars[1]);
  EXPECT_EQ(v.At(5, 10), (Cell{' ', 0x1F}));
  EXPECT_EQ(v.At(3, 6).attr, 0x1F);
}

// Style 0 frames with blanks, style 1 with the single-line box characters and style 2 with the
// double-line ones.
INSTANTIATE_TEST_SUITE_P(Styles, FrameTest,
                         ::testing::Values(FrameCase{0, {' ', ' ', ' ', ' ', ' ', ' '}},
                                           FrameCase{1, {218, 196, 191, 179, 192, 217}},
                                           FrameCase{2, {201, 205, 187, 186, 200, 188}}),
                         [](const auto& info) { return "Style" + std::to_string(info.param.style); });

// The shadow is the window moved by rowOffset rows and columnOffset columns.
struct ShadowCase {
  int position;
  int rowOffset, columnOffset;
};

class ShadowTest : public KitTest, public ::testing::WithParamInterface<ShadowCase> {};

// A 4x10 window at row 10, column 30; the shadow is the window moved by the
// offset, less the window itself.
TEST_P(ShadowTest, ShadowKeepsCharactersAndTakesTheShadowColour) {
  const ShadowCase& s = GetParam();
  FillPattern();
  const VideoMemory before = kit.Video();
  kit.KitOpenWindow(1, 4, 10, 0x70, 1, s.position, 0, 0);
  kit.KitShowWindow(1, 10, 30, 4, 10);
  const VideoMemory& v = kit.Video();
  int shadowCells = 0;
  // Rows 8 to 15 and columns 26 to 43 reach past the window by two rows and four columns. That
  // covers the shadow for any of the four offsets. The cells around it must be exactly as before.
  for (int r = 8; r <= 15; ++r) {
    for (int c = 26; c <= 43; ++c) {
      const bool inWindow = r >= 10 && r <= 13 && c >= 30 && c <= 39;
      const bool inShadow = !inWindow && r >= 10 + s.rowOffset && r <= 13 + s.rowOffset &&
                            c >= 30 + s.columnOffset && c <= 39 + s.columnOffset;
      if (inWindow) continue;
      if (inShadow) {
        ++shadowCells;
        EXPECT_EQ(v.At(r, c), (Cell{before.At(r, c).ch, 0x08})) << r << "," << c;
      } else {
        EXPECT_EQ(v.At(r, c), before.At(r, c)) << r << "," << c;
      }
    }
  }
  // For offset (1,-2), the shadow's row 14 over columns 28 to 37 gives 10 cells, and rows 11 to 13
  // at columns 28 and 29 give 6 more, 16 in all.
  EXPECT_EQ(shadowCells, 10 + 2 * 4 - 2);   // one row of 10 and two columns of 4, overlapping by 2
  kit.KitCloseWindow(1);
  EXPECT_EQ(Cells(kit.Video()), Cells(before));
}

TEST_P(ShadowTest, AShadowCharacterReplacesWhatIsUnder) {
  const ShadowCase& s = GetParam();
  // Once a shadow character is set, it replaces the character underneath as well as the attribute.
  // Row 14 or row 9 is the shadow's full row, and column 35 lies in it for either column offset
  // (28 to 37 or 32 to 41).
  kit.KitSetShadow(0x07, 177);
  kit.KitOpenWindow(1, 4, 10, 0x70, 1, s.position, 0, 0);
  kit.KitShowWindow(1, 10, 30, 4, 10);
  const int r = s.rowOffset > 0 ? 14 : 9;
  EXPECT_EQ(kit.Video().At(r, 35), (Cell{177, 0x07}));
}

// The two corners of the box around a window and its shadow belong to
// neither: what is written there meanwhile (the clock, say) must stay.
TEST_P(ShadowTest, ClosingLeavesCellsBesideTheShadowAlone) {
  const ShadowCase& s = GetParam();
  FillPattern();
  kit.KitOpenWindow(1, 4, 10, 0x70, 1, s.position, 0, 0);
  kit.KitShowWindow(1, 10, 30, 4, 10);   // rows 10-13, columns 30-39
  // For corner 1, the shadow covers rows 11 to 14 and columns 28 to 37. So (14,38) and (10,28) are
  // inside the shadow's bounding box yet belong to neither the window nor the shadow.
  const int nearRow = s.rowOffset > 0 ? 10 : 13, farRow = s.rowOffset > 0 ? 14 : 9;
  const int nearColumn = s.columnOffset > 0 ? 30 : 38, farColumn = s.columnOffset > 0 ? 40 : 28;
  kit.KitScreenWrite(farRow, nearColumn, 0x07, "ab");
  kit.KitScreenWrite(nearRow, farColumn, 0x07, "cd");
  kit.KitCloseWindow(1);
  EXPECT_EQ(kit.Video().RowText(farRow).substr(static_cast<size_t>(nearColumn - 1), 2), "ab");
  EXPECT_EQ(kit.Video().RowText(nearRow).substr(static_cast<size_t>(farColumn - 1), 2), "cd");
}

// Corner 1 is one row down and two columns left, 2 is down and right, 3 is up and left, and 4 is
// up and right.
INSTANTIATE_TEST_SUITE_P(Positions, ShadowTest,
                         ::testing::Values(ShadowCase{1, 1, -2}, ShadowCase{2, 1, 2},
                                           ShadowCase{3, -1, -2}, ShadowCase{4, -1, 2}),
                         [](const auto& info) { return "Corner" + std::to_string(info.param.position); });

// Three overlapping windows with shadows, closed in every order: the screen
// must come back to what it was, and after each close it must be what the
// remaining windows alone would make of it.
class CloseOrderTest : public KitTest, public ::testing::WithParamInterface<std::array<int, 3>> {
 protected:
  struct Layout { int row, column, rows, columns, attr, shadow; };
  static constexpr Layout kLayouts[3] = {
      {3, 5, 10, 30, 0x17, 1}, {6, 20, 8, 25, 0x4F, 2}, {9, 12, 12, 40, 0x2E, 3}};

  static void Open(Kit& k, int which) {
    const Layout& s = kLayouts[which - 1];
    // Each window's frame style is its own number, 1 to 3. The text is printed before
    // KitShowWindow, so it must be on screen once the window is shown.
    k.KitOpenWindow(which, s.rows, s.columns, s.attr, which, s.shadow, 0, 0);
    k.KitWindowPrint(1, 1, s.attr, "window text");
    k.KitShowWindow(which, s.row, s.column, s.rows, s.columns);
  }
};

TEST_P(CloseOrderTest, ScreenComesBackExactly) {
  FillPattern();
  const VideoMemory before = kit.Video();
  for (int w = 1; w <= 3; ++w) Open(kit, w);
  std::vector<int> open = {1, 2, 3};
  for (int w : GetParam()) {
    kit.KitCloseWindow(w);
    open.erase(std::find(open.begin(), open.end(), w));
    // The same screen built with only the windows still open.
    FakeClock otherClock;
    // A fresh Kit per step, so the expected screen owes nothing to what kit did before.
    HeadlessBackend otherBackend{otherClock};
    Kit other{otherBackend, otherClock};
    // Shadow attribute 0x08, as kit's own shadows take in the ShadowTest cases.
    other.KitSetShadow(0x08, -1);
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        const Cell cell = before.At(r, c);
        // The saved screen is copied back one cell at a time as 1x1 filled rectangles.
        other.KitFillRect(r, c, 1, 1, cell.attr, cell.ch);
      }
    }
    for (int o : open) Open(other, o);
    EXPECT_EQ(Cells(kit.Video()), Cells(other.Video())) << "after closing " << w;
  }
  EXPECT_EQ(Cells(kit.Video()), Cells(before));
  EXPECT_EQ(kit.TopWindow(), 0);
}

// All six orders in which three windows can close.
INSTANTIATE_TEST_SUITE_P(Orders, CloseOrderTest,
                         ::testing::Values(std::array{2, 1, 3}, std::array{2, 3, 1},
                                           std::array{1, 2, 3}, std::array{1, 3, 2},
                                           std::array{3, 2, 1}, std::array{3, 1, 2}),
                         [](const auto& info) { std::string name = "Close"; for (int w : info.param) name += std::to_string(w); return name; });

TEST_F(WindowTest, PrintingIntoACoveredWindowSurvivesTheWindowAbove) {
  FillPattern();
  kit.KitOpenWindow(1, 6, 30, 0x17, 1, 1, 0, 0);
  kit.KitShowWindow(1, 5, 10, 6, 30);
  kit.KitOpenWindow(2, 5, 20, 0x4F, 2, 2, 0, 0);
  kit.KitShowWindow(2, 6, 15, 5, 20);
  kit.SetCurrentWindow(1);
  // Window 1's interior row 2 is screen row 7, starting at column 11. Window 2 begins at column
  // 15, so only columns 11 to 14 show until window 2 closes.
  kit.KitWindowPrint(2, 1, 0x1E, "Hidden and seen text");   // row 7, columns 11-30
  EXPECT_EQ(kit.Video().RowText(7).substr(10, 4), "Hidd");   // left of window 2
  EXPECT_EQ(kit.Video().At(7, 16).attr, 0x4F);                // window 2 still on top
  kit.KitCloseWindow(2);
  EXPECT_EQ(kit.Video().RowText(7).substr(10, 20), "Hidden and seen text");
}

TEST_F(WindowTest, PrintCentredCountsTheFrameInTheWidth) {
  struct Case { int columns; std::string text; int column; };
  const Case cases[] = {
      {28, "PICTDEX  Ver 1.1 :::::::", 2}, {28, "abcde", 12}, {11, "abcd", 3},
      {29, "abc", 13},                     {10, "12345678", 1},
  };
  for (const Case& c : cases) {
    // Window at row 2, column 3, so interior row 1 is screen row 3. The expected column counts the
    // left frame as 1, which is why "12345678" in 10 columns starts on the frame itself.
    const int w = kit.KitOpenShowWindow(2, 3, 5, c.columns, 0x17, 1, 0, 0);
    kit.KitWindowPrintCentred(1, 0x1E, c.text);
    const std::string row = kit.Video().RowText(3);
    EXPECT_EQ(row.substr(static_cast<size_t>(3 + c.column - 1), c.text.size()), c.text) << c.text;
    EXPECT_EQ(kit.Video().At(3, 3 + c.column).attr, 0x1E) << c.text;
    kit.KitCloseWindow(w);
  }
}

TEST_F(WindowTest, TextIsClippedToTheWindow) {
  FillPattern();
  const Cell outside = kit.Video().At(4, 13);
  kit.KitOpenWindow(1, 4, 10, 0x17, 1, 0, 0, 0);
  kit.KitShowWindow(1, 2, 3, 4, 10);
  // Interior columns are 4 to 11 on screen. At column 5 only four characters fit, and the rest are
  // cut off before the right frame at column 12.
  kit.KitWindowPrintPlain(2, 5, "longer than the window");
  kit.KitWindowPrintPlain(9, 1, "below");
  // Starting at column -3, "left" falls at columns -3 to 0 and is dropped. " of it" lands on
  // interior columns 1 to 6, screen columns 4 to 9.
  kit.KitWindowPrintPlain(1, -3, "left of it");
  EXPECT_EQ(kit.Video().RowText(4).substr(2, 10), "\xB3    long\xB3");
  EXPECT_EQ(kit.Video().RowText(3).substr(3, 6), " of it");
  EXPECT_EQ(kit.Video().At(4, 13), outside);
}

TEST_F(WindowTest, TitlesOnTheFrameLine) {
  struct Case { int position; std::string title; int row; int column; std::string shown; };
  const Case cases[] = {
      {1, "Left", 5, 12, "Left"},     {2, "Mid", 5, 23, "Mid"},      {3, "Right", 5, 33, "Right"},
      {4, "BL", 12, 12, "BL"},        {5, "BCen", 12, 23, "BCen"},   {6, "BR", 12, 36, "BR"},
      {1, "A title of twenty-five c", 5, 12, "A title of twenty-fi"},
  };
  for (const Case& c : cases) {
    kit.KitOpenWindow(1, 8, 30, 0x17, 1, 0, 0, 0);
    kit.SetWindowTitle(1, c.position, c.title);
    kit.KitShowWindow(1, 5, 10, 8, 30);   // frame: rows 5-12, columns 10-39
    EXPECT_EQ(kit.Video().RowText(c.row).substr(static_cast<size_t>(c.column - 1), c.shown.size() + 1),
              c.shown + "\xC4")
        << c.title;
    kit.KitCloseWindow(1);
  }
}

TEST_F(WindowTest, ContentsLargerThanTheWindowScroll) {
  std::vector<Cell> cells;
  for (int r = 0; r < 20; ++r) {
    // Each cell's character tells its content row and its attribute tells its column, so one cell
    // shows where the view starts.
    for (int c = 0; c < 40; ++c) cells.push_back(Cell{static_cast<uint8_t>('a' + r), static_cast<uint8_t>(c)});
  }
  kit.KitOpenWindow(1, 6, 12, 0x17, 0, 0, 0, 0);
  kit.SetWindowContents(1, 20, 40, cells);
  // Style 0 still takes the frame cells, so the view is rows 2 to 5 and columns 2 to 11.
  kit.KitShowWindow(1, 1, 1, 6, 12);   // shows 4 rows by 10 columns
  struct Case { int viewRow, viewColumn, firstRow, firstColumn; };
  // The view start is clamped to 0 through 16 rows (20-4) and 0 through 30 columns (40-10). So
  // 99,99 lands on 16,30 and negatives land on 0,0.
  const Case cases[] = {{0, 0, 0, 0}, {3, 5, 3, 5}, {16, 30, 16, 30}, {99, 99, 16, 30}, {-4, -1, 0, 0}};
  for (const Case& c : cases) {
    kit.ScrollView(1, c.viewRow, c.viewColumn);
    EXPECT_EQ(kit.Video().At(2, 2), (Cell{static_cast<uint8_t>('a' + c.firstRow), static_cast<uint8_t>(c.firstColumn)}));
    EXPECT_EQ(kit.Video().At(5, 11), (Cell{static_cast<uint8_t>('a' + c.firstRow + 3),
                                           static_cast<uint8_t>(c.firstColumn + 9)}));
    EXPECT_EQ(kit.Video().At(2, 12).ch, ' ');   // the frame is not overwritten
  }
}

TEST_F(WindowTest, ContentsOfAnyGivenSizeStayInsideTheirCells) {
  struct Case { int rows, columns; size_t cells; int keptRows, keptColumns; };
  // Too wide keeps 255 columns. 5000 rows of 100 are cut to 655. Negative rows keep none, and 0
  // columns keep no rows either.
  const Case cases[] = {
      {3, 300, 900, 3, 255},       // too wide: the first columns of each row
      {5000, 100, 5, 655, 100},    // too many cells, and too few given
      {-1, 10, 0, 0, 10},          {4, 0, 10, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<Cell> cells(c.cells);
    // Given cells 0 to 29 hold '0', 30 to 59 hold '1', and so on, repeating every 300. Cell 255
    // would show '8', while cells 300 and 317 show '0'.
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = Cell{static_cast<uint8_t>('0' + i % 300 / 30), 0x1E};
    kit.KitOpenWindow(1, 6, 20, 0x17, 1, 0, 0, 0);
    kit.KitShowWindow(1, 1, 1, 6, 20);
    kit.SetWindowContents(1, c.rows, c.columns, cells);
    const Window& w = kit.WindowAt(1);
    EXPECT_EQ(w.contentRows, c.keptRows) << c.rows << "x" << c.columns;
    EXPECT_EQ(w.contentColumns, c.keptColumns) << c.rows << "x" << c.columns;
    EXPECT_EQ(w.contents.size(), static_cast<size_t>(c.keptRows * c.keptColumns));
    if (c.columns == 300) {
      // Content row 1 (screen row 3) starts at given cell 300, not 255.
      EXPECT_EQ(kit.Video().At(3, 2).ch, '0');
      EXPECT_EQ(kit.Video().At(3, 19).ch, '0');
    }
    kit.KitCloseWindow(1);
  }
}

TEST_F(WindowTest, OpenShowCentresAndNumbersFromTheLowestFree) {
  // Row or column 0 centres the window. 7 rows on the screen give row 10, 20 columns give column
  // 31, and 11 columns give 35. Numbers come from the lowest free slot, and 0 means none is left.
  EXPECT_EQ(kit.KitOpenShowWindow(0, 0, 7, 20, 0x17, 1, 0, 0), 1);
  EXPECT_EQ(kit.WindowAt(1).row, 10);
  EXPECT_EQ(kit.WindowAt(1).column, 31);
  EXPECT_EQ(kit.KitOpenShowWindow(3, 0, 5, 11, 0x17, 1, 0, 0), 2);
  EXPECT_EQ(kit.WindowAt(2).row, 3);
  EXPECT_EQ(kit.WindowAt(2).column, 35);
  EXPECT_EQ(kit.KitOpenShowWindow(4, 4, 5, 11, 0x17, 1, 0, 0), 3);
  kit.KitCloseWindow(2);
  EXPECT_EQ(kit.KitFirstFreeWindow(), 2);
  for (int i = 0; i < kMaxWindows - 2; ++i) EXPECT_NE(kit.KitOpenShowWindow(1, 1, 3, 3, 0x07, 0, 0, 0), 0);
  EXPECT_EQ(kit.KitFirstFreeWindow(), 0);
  EXPECT_EQ(kit.KitOpenShowWindow(1, 1, 3, 3, 0x07, 0, 0, 0), 0);
}

TEST_F(WindowTest, ClosingTheCurrentWindowMakesTheOneBelowCurrent) {
  const int a = kit.KitOpenShowWindow(2, 2, 5, 10, 0x17, 1, 0, 0);
  const int b = kit.KitOpenShowWindow(4, 4, 5, 10, 0x17, 1, 0, 0);
  const int c = kit.KitOpenShowWindow(6, 6, 5, 10, 0x17, 1, 0, 0);
  EXPECT_EQ(kit.CurrentWindow(), c);
  // Closing the current window makes the next one down the stack current.
  kit.KitCloseTopWindow();
  EXPECT_EQ(kit.CurrentWindow(), b);
  kit.SetCurrentWindow(a);
  kit.KitCloseWindow(b);   // not the current one: the current stays
  EXPECT_EQ(kit.CurrentWindow(), a);
  // Stack lists the open windows from bottom to top.
  EXPECT_EQ(kit.Stack(), std::vector<int>{a});
  kit.KitCloseWindow(a);
  EXPECT_EQ(kit.CurrentWindow(), 0);
}

TEST_F(WindowTest, WindowsReachingOffTheScreenAreClippedAndRestored) {
  FillPattern();
  const VideoMemory before = kit.Video();
  struct Case { int row, column, rows, columns, shadow; };
  // Each case reaches past the bottom or right edge, or both. Only the on-screen part is drawn,
  // and closing must still bring back every cell.
  const Case cases[] = {{20, 70, 10, 20, 2}, {1, 1, 30, 90, 1}, {25, 80, 3, 3, 4}, {1, 79, 4, 4, 3}};
  for (const Case& c : cases) {
    kit.KitOpenWindow(1, c.rows, c.columns, 0x70, 2, c.shadow, 0, 0);
    kit.KitShowWindow(1, c.row, c.column, c.rows, c.columns);
    EXPECT_EQ(kit.Video().At(c.row, c.column).attr, 0x70);
    kit.KitCloseWindow(1);
    EXPECT_EQ(Cells(kit.Video()), Cells(before)) << c.row << "," << c.column;
  }
}

TEST_F(WindowTest, ShowingAShownWindowAgainMovesIt) {
  FillPattern();
  const VideoMemory before = kit.Video();
  kit.KitOpenWindow(1, 5, 10, 0x70, 1, 1, 0, 0);
  kit.KitShowWindow(1, 2, 2, 5, 10);
  kit.KitOpenWindow(2, 5, 10, 0x1F, 1, 2, 0, 0);
  kit.KitShowWindow(2, 4, 6, 5, 10);
  // Showing an already shown window moves it, restores what was under it at the old place and
  // raises it to the top of the stack.
  kit.KitShowWindow(1, 12, 40, 5, 10);   // comes out from under window 2, on top now
  EXPECT_EQ(kit.Stack(), (std::vector<int>{2, 1}));
  EXPECT_EQ(kit.Video().At(12, 40).attr, 0x70);
  EXPECT_EQ(kit.Video().At(2, 2), before.At(2, 2));
  kit.KitCloseWindow(2);
  kit.KitCloseWindow(1);
  EXPECT_EQ(Cells(kit.Video()), Cells(before));
}

}  // namespace
}  // namespace kit::testing
