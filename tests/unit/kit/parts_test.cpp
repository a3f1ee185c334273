// The kit's parts on their own, without a Kit or a backend: the window stack
// with what draws over it, the pop-up menu and the forms over a stack.
#include <gtest/gtest.h>

#include "kit/forms.h"
#include "kit/popup_menu.h"
#include "kit/window_stack.h"
#include "support/screen.h"

namespace kit {
namespace {

using testsupport::Area;
using testsupport::Art;
using testsupport::ScreenText;

// Turns a string into cells of one attribute, the form WindowStack::Write takes.
std::vector<Cell> Text(std::string_view text, uint8_t attr = 0x17) {
  std::vector<Cell> cells;
  for (char c : text) cells.push_back(Cell{static_cast<uint8_t>(c), attr});
  return cells;
}

TEST(WindowStackAlone, OverlayDrawsOverEachWindowAndCoveredWritesStayUnder) {
  WindowStack screen;
  screen.Reset(Cell{'.', 0x07});
  std::vector<int> overlaid;
  // The overlay is called with a window number as windows are drawn; here it stamps a '*' one
  // column in on that window's top frame row and logs the number.
  screen.SetOverlay([&](int window) {
    overlaid.push_back(window);
    screen.Video().Put(screen.At(window).row, screen.At(window).column + 1, Cell{'*', 0x07});
  });
  screen.Open(1, 4, 10, 0x17, 1, 0, 0);
  screen.Show(1, 2, 2, 4, 10);
  screen.Open(2, 3, 6, 0x17, 2, 0, 0);
  screen.Show(2, 3, 5, 3, 6);
  screen.Write(1, 2, 1, Text("abcdefgh"));   // under window 2: only its free cells show
  EXPECT_EQ(ScreenText(screen.Video(), Area{1, 1, 7, 14}),
            Art({"..............",
                 ".┌*───────┐...",
                 ".│  ╔*═══╗│...",
                 ".│ab║    ║│...",
                 ".└──╚════╝┘...",
                 "..............",
                 ".............."}));
  EXPECT_EQ(overlaid, (std::vector<int>{1, 2, 1, 2}));
  screen.Hide(2);
  screen.Free(2);
  // With window 2 hidden and freed, the cells it covered show window 1's text again, and window 1
  // is current once more.
  EXPECT_EQ(ScreenText(screen.Video(), Area{4, 2, 1, 10}), "│abcdefgh│\n");
  EXPECT_EQ(screen.Current(), 1);
}

resources::Menu ThreeItems() {
  resources::Menu menu;
  menu.width = 6;
  // Index 0 is an empty placeholder; the items are numbered from 1, with 31 and 33 as their help
  // topics.
  menu.items.push_back({});
  menu.items.push_back({resources::kItemNormal, 31, 'O', "Open"});
  menu.items.push_back({resources::kItemSeparator, 0, 0, ""});
  menu.items.push_back({resources::kItemNormal, 33, 'Q', "Quit"});
  return menu;
}

TEST(PopupMenuAlone, PopsUpHighlightsAndChooses) {
  WindowStack screen;
  screen.Reset(Cell{' ', 0x07});
  int topic = 0;
  PopupMenu menu(screen, topic);
  resources::MenuSettings settings;
  settings.words[8] = 0x70;    // normal
  settings.words[9] = 0x1F;    // highlighted
  settings.words[15] = 1;      // single frame
  menu.SetSettings(settings);
  menu.SetMenu(4, ThreeItems());
  screen.SetOverlay([&](int window) { menu.DrawOver(window); });
  // Menu 4 pops up at row 2, column 3, ten columns wide for width 6, highlighting item 1 and
  // setting the topic to 31.
  ASSERT_TRUE(menu.Popup(4, 2, 3, 1));
  EXPECT_EQ(ScreenText(screen.Video(), Area{2, 3, 5, 10}),
            Art({"┌────────┐", "│ Open   │", "├────────┤", "│ Quit   │", "└────────┘"}));
  EXPECT_EQ(topic, 31);
  Input key{Input::Type::Key, key::Down};
  // Down passes the separator at index 2 to item 3, moving the topic to 33; lower-case 'o' then
  // chooses item 1 by its hot key, code 4 * 100 + 1 = 401.
  EXPECT_EQ(menu.Input(key), kEvKey);
  EXPECT_EQ(menu.State().highlighted, 3);
  EXPECT_EQ(topic, 33);
  key.key = 'o';
  EXPECT_EQ(menu.Input(key), kEvMenu);
  EXPECT_EQ(menu.LastCode(), 401);
}

TEST(FormsAlone, ButtonsAndAnEntryFieldOverAWindow) {
  WindowStack screen;
  screen.Reset(Cell{' ', 0x07});
  int topic = 0, beeps = 0;
  Forms forms(screen, topic, [&] { ++beeps; });
  forms.SetMouse(true);
  screen.SetOverlay([&](int window) { forms.DrawOver(window); });
  screen.Open(1, 5, 20, 0x17, 1, 0, 0);
  screen.Show(1, 1, 1, 5, 20);
  // Six bytes of record: the entry field's four at offset 0 and the button's two at offset 4.
  std::vector<uint8_t> record(6, ' ');
  resources::FieldRecord entry;
  entry.caption = std::string(20, ' ');
  entry.row = 1; entry.column = 2; entry.width = 4; entry.kind = 1; entry.valueType = 5;
  entry.fieldNumber = 1; entry.offset = 0; entry.size = 4; entry.attr = 0x30; entry.focusAttr = 0x3F;
  entry.helpTopic = 7;
  resources::FieldRecord ok = entry;
  ok.caption = "Ok" + std::string(18, ' ');
  ok.hotKey = 'O'; ok.row = 3; ok.width = 6; ok.kind = 2; ok.valueType = 6; ok.fieldNumber = 2;
  ok.offset = 4; ok.size = 2; ok.helpTopic = 8;
  forms.SetRecord(1, record);
  forms.Load(resources::Form{{entry, ok}}, 1);
  forms.Show(1);
  // 'x' beeps once and stays out of the record, while '1' and '2' fill the field from the left
  // with the rest left blank.
  for (int k : {'1', 'x', '2'}) forms.Input(1, Input{Input::Type::Key, k});
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(std::string(record.begin(), record.begin() + 4), "12  ");
  // Tab moves focus to the Ok button, whose help topic 8 becomes current; its hot key 'O', typed
  // in lower case, then presses it as button 2.
  EXPECT_EQ(forms.Input(1, Input{Input::Type::Key, key::Tab}), kEvKey);
  EXPECT_EQ(topic, 8);
  EXPECT_EQ(forms.Input(1, Input{Input::Type::Key, 'o'}), kEvButton);
  EXPECT_EQ(forms.LastButton(), 2);
  // The entry's caption is blank, and the button shows as its caption in angle brackets.
  EXPECT_EQ(ScreenText(screen.Video(), Area{1, 1, 5, 20}),
            Art({"┌──────────────────┐", "│ 12               │", "│                  │", "│ < Ok >           │",
                 "└──────────────────┘"}));
}

}  // namespace
}  // namespace kit
