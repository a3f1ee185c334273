// Pop-up menus: loading, the window and its rows, keys, hot keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "form_bench.h"

namespace {

using kittest::Bench;
using resources::Menu;
using resources::MenuItem;
using resources::MenuSettings;

// Distinct attribute values, so each assertion can tell which of the five colours a cell was drawn
// in.
constexpr int kNormal = 0x70, kHighlight = 0x1F, kHotKey = 0x74, kSeparator = 0x78, kMarker = 0x7E;
constexpr uint8_t kItem = resources::kItemNormal;

// Puts the five colours in words 8 to 12 and the frame style in word 15, the words the drawing
// tests below depend on; word 16 is cleared.
MenuSettings Settings(int frameStyle) {
  MenuSettings s;
  s.words[8] = kNormal;
  s.words[9] = kHighlight;
  s.words[10] = kHotKey;
  s.words[11] = kSeparator;
  s.words[12] = kMarker;
  s.words[15] = static_cast<int16_t>(frameStyle);
  s.words[16] = 0;
  return s;
}

// The topic becomes the help topic while the item is highlighted; a hot key of 0 leaves the item
// with none.
MenuItem Item(uint8_t kind, std::string text = "", char hot = 0, int16_t topic = 0) {
  return MenuItem{kind, topic, static_cast<uint8_t>(hot), std::move(text)};
}

// Like the main menu: six items at 1, 3, ..., 11 with separators between.
Menu MainLike() {
  Menu m;
  m.width = 16;
  // Entry 0 is never shown: the window's first interior row is entry 1, so the six items land at
  // indices 1, 3, ..., 11 with separators at the even ones.
  m.items.push_back(Item(kItem, "unused"));
  const char* texts[] = {" Read volume", " Delete volume", " List", " Print", " Settings", " Quit"};
  const char hots[] = {'R', 'D', 'L', 'P', 'S', 'Q'};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) m.items.push_back(Item('}'));
    // Each item's topic is 30 plus its index: the third item, i = 2, sits at index 5 and gets 30 +
    // 2 * 2 + 1 = 35.
    m.items.push_back(Item(kItem, texts[i], hots[i], static_cast<int16_t>(30 + 2 * i + 1)));
  }
  return m;
}

struct MenuBench : Bench {
  // Screen row of the menu window's top frame line; its first item is drawn one row below.
  int top = 9;

  // Settings and menu come from one API file as resource 1; the settings are loaded first, and the
  // menu is loaded as menu 11, the number Pop and the chosen codes use.
  void Load(const Menu& menu, int frameStyle = 1) {
    resources::ApiContents api;
    api.menuSettings[1] = Settings(frameStyle);
    api.menus[1] = menu;
    files["PICTDEX.API"] = resources::WriteApi(api);
    kit.KitLoadMenuSettings("PICTDEX.API", 1);
    kit.KitLoadMenu("PICTDEX.API", 1, 11);
  }
  // Pops menu 11 up with its top at row top; with hotKeyMode 1 a hot key chooses its item, with 0
  // it only moves the highlight there, as the key table shows.
  void Pop(int hotKeyMode = 1) { kit.KitPopupMenu(11, top, 0, 0, hotKeyMode, 0); }
  const kit::Window& MenuWindow() const { return kit.WindowAt(kit.Popup().window); }
  // The menu code of the first menu event, 0 when there was none.
  int ChosenCode() {
    const auto events = Events();
    // Events() handles the pending input first; the chosen code is the menu number times 100 plus
    // the item index, so item 7 of menu 11 gives 1107.
    return std::count(events.begin(), events.end(), kit::kEvMenu) > 0 ? kit.KitEvent(kit::kEvMenu) : 0;
  }
};

// One row of the key table: the keys are sent in order after the menu opens on item 1.
struct KeyCase {
  const char* name;
  std::vector<int> keys;
  int hotKeyMode;
  int code;       // 0: no menu event
  int highlight;  // item highlighted afterwards
};

class MenuKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(MenuKeys, MoveAndChoose) {
  const KeyCase& c = GetParam();
  MenuBench b;
  b.Load(MainLike());
  b.Pop(c.hotKeyMode);
  for (int k : c.keys) b.backend.Key(k);
  EXPECT_EQ(b.ChosenCode(), c.code);
  EXPECT_EQ(b.kit.Popup().highlighted, c.highlight);
}

using namespace kit::key;
// The highlight moves only between items: from 1, three Downs pass 3 and 5 to reach 7, Up from 1
// wraps to 11, and six Downs wrap from 11 back to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuKeys,
    testing::Values(
        KeyCase{"OpensOnFirstItem", {Enter}, 1, 1101, 1},
        KeyCase{"DownSkipsSeparators", {Down, Down, Down, Enter}, 1, 1107, 7},
        KeyCase{"UpWrapsToLast", {Up, Enter}, 1, 1111, 11},
        KeyCase{"DownWrapsToFirst", {Down, Down, Down, Down, Down, Down, Enter}, 1, 1101, 1},
        KeyCase{"EndThenHome", {End, Home}, 1, 0, 1},
        KeyCase{"EndIsLast", {End, Enter}, 1, 1111, 11},
        KeyCase{"LowerCaseHotKeyPicks", {'p'}, 1, 1107, 7},
        KeyCase{"UpperCaseHotKeyPicks", {'S'}, 1, 1109, 9},
        KeyCase{"HotKeyModeZeroOnlyHighlights", {'l'}, 0, 0, 5},
        KeyCase{"HotKeyModeZeroThenEnter", {'l', Enter}, 0, 1105, 5},
        KeyCase{"UnknownLetterDoesNothing", {'z'}, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Menu, DisabledItemIsPassedOverAndItsHotKeyDoesNothing) {
  Menu m;
  m.width = 8;
  m.items = {Item(kItem), Item(kItem, " Alpha", 'A'), Item(resources::kItemDisabled, " Beta", 'B'),
             Item(kItem, " Gamma", 'G')};
  MenuBench b;
  b.Load(m);
  b.Pop();
  // 'b' is the disabled item's hot key and does nothing; Down from item 1 then passes over item 2
  // to land on 3.
  b.backend.Key('b').Key(Down);
  EXPECT_EQ(b.ChosenCode(), 0);
  EXPECT_EQ(b.kit.Popup().highlighted, 3);
  // Still drawn with its text.
  EXPECT_EQ(b.Text(b.top + 2, b.MenuWindow().column + 2, 5), " Beta");
}

TEST(Menu, OpensOnFirstSelectableWhenItemOneCannotBeHighlighted) {
  Menu m;
  m.width = 8;
  // Item 1 is a '~' line, which draws as a shade row and cannot take the highlight.
  m.items = {Item(kItem), Item('~'), Item(kItem, " One", 'O')};
  MenuBench b;
  b.Load(m);
  b.Pop();
  EXPECT_EQ(b.kit.Popup().highlighted, 2);
}

TEST(Menu, WindowIsCountPlusTwoByWidthPlusFourAndCentred) {
  Menu m;
  m.width = 10;
  m.items = {Item(kItem), Item(kItem, "First", 'F'), Item(kItem, "Second", 'S'), Item(kItem, "Third", 'T')};
  MenuBench b;
  b.Load(m);
  b.Pop();
  const kit::Window& w = b.MenuWindow();
  // Three items plus two frame rows, and width 10 plus four columns; the left column is 34, so the
  // right frame column is 34 + 13 = 47.
  EXPECT_EQ(w.rows, 5);
  EXPECT_EQ(w.columns, 14);
  EXPECT_EQ(w.row, b.top);
  EXPECT_EQ(w.column, 34);   // (80 - 14) / 2 + 1
  // Checks the frame's corner cells at the window's top-left and bottom-right.
  EXPECT_EQ(b.At(b.top, 34).ch, 218);
  EXPECT_EQ(b.At(b.top + 4, 47).ch, 217);
  // Items fill the interior rows: the whole line in the item's colour, the
  // text from the second interior column.
  const char* texts[] = {"First", "Second", "Third"};
  for (int i = 1; i <= 3; ++i) {
    const int attr = i == 1 ? kHighlight : kNormal;
    // Twelve cells from column 35 span the interior between frame columns 34 and 47; only item 1
    // is highlighted on opening.
    const auto line = kittest::Cells(b.Video(), b.top + i, 35, 12);
    EXPECT_EQ(line[0], (kit::Cell{' ', static_cast<uint8_t>(attr)})) << i;
    EXPECT_EQ(b.Text(b.top + i, 36, static_cast<int>(strlen(texts[i - 1]))), texts[i - 1]);
    EXPECT_EQ(line.back().attr, attr) << i;
  }
}

TEST(Menu, HotKeyCheckMarkAndMarkerColours) {
  Menu m;
  m.width = 10;
  m.items = {Item(kItem), Item(kItem, " Open", 'p'), Item(resources::kItemChecked, "xSound", 'S'),
             Item(kItem, " Keep", 'K')};
  MenuBench b;
  b.Load(m, 9);   // a marker style
  b.Pop();
  // Item text starts at left + 2, so the 'p' of " Open" falls at left + 4 and the 'S' of "xSound"
  // at left + 3, its first character being covered by the check mark.
  const int left = b.MenuWindow().column;
  // Highlighted item 1: the marker over the text's first column, hot key in the highlight colour.
  EXPECT_EQ(b.At(b.top + 1, left + 2), (kit::Cell{16, kMarker}));
  EXPECT_EQ(b.At(b.top + 1, left + 4), (kit::Cell{'p', kHighlight}));
  // Item 2: the check mark over its first character, the hot key in its own colour.
  EXPECT_EQ(b.At(b.top + 2, left + 2), (kit::Cell{251, kNormal}));
  EXPECT_EQ(b.At(b.top + 2, left + 3), (kit::Cell{'S', kHotKey}));
  // Moving on takes the marker along and gives item 1 back its normal look.
  b.backend.Key(Down);
  // Events() lets the kit handle the Down before the cells are read back.
  b.Events();
  EXPECT_EQ(b.At(b.top + 1, left + 2), (kit::Cell{' ', kNormal}));
  EXPECT_EQ(b.At(b.top + 1, left + 4), (kit::Cell{'p', kHotKey}));
  EXPECT_EQ(b.At(b.top + 2, left + 2), (kit::Cell{16, kMarker}));
}

struct SeparatorCase {
  int frameStyle;
  uint8_t left, fill, right;
  int attr;
};

class MenuSeparators : public testing::TestWithParam<SeparatorCase> {};

TEST_P(MenuSeparators, RunFromFrameToFrame) {
  const SeparatorCase& c = GetParam();
  Menu m;
  m.width = 6;
  m.items = {Item(kItem), Item(kItem, " A", 'A'), Item('}'), Item(kItem, " B", 'B')};
  MenuBench b;
  b.Load(m, c.frameStyle);
  b.Pop();
  const int left = b.MenuWindow().column;
  // Ten cells, width 6 plus four, run from frame column to frame column on the separator row,
  // index 2 at row top + 2.
  std::vector<kit::Cell> want(10, kit::Cell{c.fill, static_cast<uint8_t>(c.attr)});
  want.front().ch = c.left;
  want.back().ch = c.right;
  EXPECT_EQ(kittest::Cells(b.Video(), b.top + 2, left, 10), want);
}

// Some styles draw the separator in the normal colour joined to the frame, others in the separator
// colour with one character throughout; styles 2 and 14 give the same line.
INSTANTIATE_TEST_SUITE_P(Table, MenuSeparators,
                         testing::Values(SeparatorCase{1, 195, 196, 180, kNormal},
                                         SeparatorCase{2, 204, 205, 185, kNormal},
                                         SeparatorCase{14, 204, 205, 185, kNormal},
                                         SeparatorCase{3, 199, 196, 182, kNormal},
                                         SeparatorCase{4, 198, 205, 181, kNormal},
                                         SeparatorCase{6, 177, 177, 177, kNormal},
                                         SeparatorCase{0, 196, 196, 196, kSeparator},
                                         SeparatorCase{10, 196, 196, 196, kSeparator},
                                         SeparatorCase{12, 205, 205, 205, kSeparator},
                                         SeparatorCase{1042, 42, 42, 42, kNormal}),
                         [](const auto& info) { return "Style" + std::to_string(info.param.frameStyle); });

TEST(Menu, ShadeAndBlankLines) {
  Menu m;
  m.width = 4;
  // A '~' item draws as a shade row and an item of unknown kind 'x' as a blank row with its text
  // not shown.
  m.items = {Item(kItem), Item(kItem, " A", 'A'), Item('~'), Item('x', "hidden text")};
  MenuBench b;
  b.Load(m);
  b.Pop();
  const int left = b.MenuWindow().column;
  // Six cells, width 4 plus two, cover the interior of each row.
  EXPECT_EQ(kittest::Cells(b.Video(), b.top + 2, left + 1, 6),
            std::vector<kit::Cell>(6, kit::Cell{176, kNormal}));
  EXPECT_EQ(kittest::Cells(b.Video(), b.top + 3, left + 1, 6),
            std::vector<kit::Cell>(6, kit::Cell{' ', kNormal}));
}

TEST(Menu, ClickChoosesAnItemButNotASeparator) {
  MenuBench b;
  b.Load(MainLike());
  b.Pop();
  // Rows map straight to indices, so row top + 4 is index 4, a separator, and row top + 5 is item
  // 5, code 1105.
  const int left = b.MenuWindow().column;
  b.backend.Click(b.top + 4, left + 3);   // a separator
  EXPECT_EQ(b.ChosenCode(), 0);
  b.backend.Click(b.top + 5, left + 3);   // item 5
  EXPECT_EQ(b.ChosenCode(), 1105);
}

TEST(Menu, HelpTopicFollowsTheHighlight) {
  MenuBench b;
  b.Load(MainLike());
  b.Pop();
  // The help topic is the highlighted item's topic: 31 for item 1, then 35 once two Downs reach
  // item 5.
  EXPECT_EQ(b.kit.HelpTopic(), 31);
  b.backend.Key(Down).Key(Down);
  b.Events();
  EXPECT_EQ(b.kit.HelpTopic(), 35);
}

TEST(Menu, TakesNoKeysWhileAnotherWindowIsOnTop) {
  MenuBench b;
  b.Load(MainLike());
  b.Pop();
  // With window 2 open over the menu, the keys come back as plain events and the highlight stays
  // on item 1.
  b.kit.KitOpenShowWindow(2, 2, 5, 20, 0x1F, 1, 0, 0);
  b.backend.Key(Down).Key(Enter);
  const auto events = b.Events();
  EXPECT_EQ(events, (std::vector<int>{kit::kEvDown, kit::kEvEnter}));
  EXPECT_EQ(b.kit.Popup().highlighted, 1);
}

TEST(Menu, CloseRestoresTheScreen) {
  MenuBench b;
  b.Load(MainLike());
  // Copy of the screen before the pop-up, compared once the menu is closed.
  const kit::VideoMemory before = b.Video();
  b.Pop();
  b.kit.KitCloseMenu();
  EXPECT_TRUE(testsupport::Same(b.Video(), before));
  // Closing also clears the pop-up's menu number to 0.
  EXPECT_EQ(b.kit.Popup().menu, 0);
}

struct LoadCase {
  const char* name;
  bool fileThere;
  int resource;
  int error;
};

class MenuLoads : public testing::TestWithParam<LoadCase> {};

// On a failed load the error code is set and menu 11 stays empty, so Pop shows nothing and the
// pop-up's menu number stays 0.
TEST_P(MenuLoads, ErrorCodeAndNothingLoaded) {
  const LoadCase& c = GetParam();
  MenuBench b;
  if (c.fileThere) {
    resources::ApiContents api;
    api.menus[1] = MainLike();
    b.files["PICTDEX.API"] = resources::WriteApi(api);
  }
  b.kit.KitLoadMenu("PICTDEX.API", c.resource, 11);
  EXPECT_EQ(b.kit.ErrorCode(), c.error);
  b.Pop();
  EXPECT_EQ(b.kit.Popup().menu, c.error == 0 ? 11 : 0);
}

// 53 when the API file is absent, 63 when it holds no menu under the asked-for resource number.
INSTANTIATE_TEST_SUITE_P(Table, MenuLoads,
                         testing::Values(LoadCase{"Good", true, 1, 0}, LoadCase{"FileMissing", false, 1, 53},
                                         LoadCase{"NotInFile", true, 2, 63}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
