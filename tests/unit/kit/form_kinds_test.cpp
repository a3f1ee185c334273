// Check boxes, option buttons, scroll bars, number fields and masked fields:
// how they are drawn, that Tab, a click and a hot key reach them, and what
// they write into the form record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "form_bench.h"

namespace {

using kittest::Bench;
using resources::FieldRecord;
using resources::Form;
using testsupport::Area;
using testsupport::Art;
using testsupport::ScreenText;
using namespace kit::key;

// Every field built below takes kAttr as its normal colour and kFocus when focused, and the window
// is opened in kWindowAttr; the attribute checks in the tests compare against these three values.
constexpr int kAttr = 0x1F, kFocus = 0x70, kWindowAttr = 0x17;

// Builds one field record. The help topic is 60 plus the field number, which is why the input
// table expects HelpTopic() to be 60 + focus. In Kinds the drawing test shows which kind draws as
// what: kind 3 as the check box, 4 as option buttons, 6 and 7 as the vertical and horizontal bars,
// and 1 as typed entries whose value type (6, 9 or 12) picks the int16, double or date handling.
FieldRecord Field(int number, int kind, int type, int row, int column, int width, int offset, int size,
                  const std::string& caption = "", char hot = 0, int group = 0, int decimals = 0) {
  FieldRecord f;
  // The caption is always padded with spaces to 20 characters, the caption length a field record
  // carries in these tests.
  f.caption = caption + std::string(20 - caption.size(), ' ');
  f.hotKey = static_cast<uint8_t>(hot);
  f.row = static_cast<int16_t>(row);
  f.column = static_cast<int16_t>(column);
  f.width = static_cast<int16_t>(width);
  f.decimals = static_cast<int16_t>(decimals);
  f.attr = kAttr;
  f.focusAttr = kFocus;
  // Help topic is 60 + field number, so field 4 carries topic 64.
  f.helpTopic = static_cast<int16_t>(60 + number);
  f.group = static_cast<int16_t>(group);
  f.kind = static_cast<int16_t>(kind);
  f.valueType = static_cast<int16_t>(type);
  f.fieldNumber = static_cast<int16_t>(number);
  f.offset = static_cast<int16_t>(offset);
  f.size = static_cast<int16_t>(size);
  return f;
}

// Record: check box at 0, the options' choice at 2, vertical bar at 4,
// horizontal bar at 6, int16 at 8, double at 10, date at 18 (10 bytes).
Form Kinds() {
  // Fields 2 and 3 share group 1 and offset 2, so they act as one set of options, and the record
  // holds the chosen field's number (2 for Small, 3 for Large). Field 4 is five cells tall: an
  // arrow, three track cells and an arrow, so its value runs from 0 to 2. Field 5 is eight cells
  // wide with six track cells. Field 7 has two decimals, which is why an empty double draws as
  // 0.00.
  return Form{{Field(1, 3, 6, 1, 2, 9, 0, 2, "Sound", 'S'),
               Field(2, 4, 6, 2, 2, 9, 2, 2, "Small", 'm', 1),
               Field(3, 4, 6, 3, 2, 9, 2, 2, "Large", 'L', 1),
               Field(4, 6, 6, 1, 20, 5, 4, 2),
               Field(5, 7, 6, 6, 2, 8, 6, 2),
               Field(6, 1, 6, 7, 2, 6, 8, 2),
               Field(7, 1, 9, 8, 2, 8, 10, 8, "", 0, 0, 2),
               Field(8, 1, 12, 9, 2, 10, 18, 10)}};
}

// Each bench opens its own window at row 3, column 5, 12 rows by 40 columns, writes form 1 into
// PICTDEX.API, then binds the record, loads and shows the form in that order.
struct KindsBench : Bench {
  // 28 bytes reach the end of the last field, the date at offset 18 with 10 bytes.
  std::vector<uint8_t> record = std::vector<uint8_t>(28, 0);
  int window = 0;

  KindsBench() {
    window = kit.KitOpenShowWindow(3, 5, 12, 40, kWindowAttr, 1, 0, 0);
    resources::ApiContents api;
    api.forms[1] = Kinds();
    files["PICTDEX.API"] = resources::WriteApi(api);
    kit.KitSetFormData(window, record);
    kit.KitLoadForm("PICTDEX.API", 1, window);
    kit.KitShowForm();
  }
  // Little-endian signed 16-bit read: bytes 0x39, 0x30 give 0x3039 = 12345, and 0xFF, 0xFF give
  // -1.
  int Int16(size_t offset) const { return static_cast<int16_t>(record[offset] | (record[offset + 1] << 8)); }
  // Copies the eight bytes at the offset into a double, so the record holds the value in the
  // machine's own layout.
  double Double(size_t offset) const {
    double d = 0;
    std::memcpy(&d, record.data() + offset, sizeof d);
    return d;
  }
  std::string Text(size_t offset, size_t size) const {
    return std::string(record.begin() + static_cast<long>(offset), record.begin() + static_cast<long>(offset + size));
  }
  // The text of the window's full area, frame rows included, which the Art pictures are compared
  // against.
  std::string Window() const { return ScreenText(kit.Video(), Area{3, 5, 12, 40}); }
  // Screen position of a cell inside the window.
  int Row(int row) const { return 3 + row; }
  // Column(2) is screen column 7, where field 1's box begins.
  int Column(int column) const { return 5 + column; }
};

// Checks drawing in two passes: a zero record first, then a second bench showing a record the test
// filled in by hand.
TEST(FormKinds, DrawnAsTheirKindsWithTheRecordsValues) {
  KindsBench b;
  EXPECT_EQ(b.Window(), Art({"┌──────────────────────────────────────┐",
                             "│ [ ] Sound         ↑                  │",
                             "│ ( ) Small         ▓                  │",
                             "│ ( ) Large         ░                  │",
                             "│                   ░                  │",
                             "│                   ↓                  │",
                             "│ ←▓░░░░░→                             │",
                             "│      0                               │",
                             "│     0.00                             │",
                             "│   -  -                               │",
                             "│                                      │",
                             "└──────────────────────────────────────┘"}));
  // The focus starts on the check box, in its focus colours, hot key marked.
  EXPECT_EQ(b.At(b.Row(1), b.Column(2)).attr, kFocus);
  // The box takes three cells and a space, so Sound's hot key S sits in column 6; on the focused
  // field it gets its own attribute.
  EXPECT_EQ(b.At(b.Row(1), b.Column(6)).attr, 0x7E);
  EXPECT_EQ(b.At(b.Row(2), b.Column(2)).attr, kAttr);
  // On the unfocused Small option the hot key m falls in column 7, after the box, the space and
  // the S.
  EXPECT_EQ(b.At(b.Row(2), b.Column(7)).attr, 0x1E);

  // Values the program put in the record show as they are.
  b.record[0] = 1;
  // 3 is the number of the Large option, so Large draws chosen and Small does not.
  b.record[2] = 3;
  // The top of the vertical bar's 0 to 2 range puts the thumb on its third track cell.
  b.record[4] = 2;
  b.record[6] = 9;   // past the track's end: the thumb stays on its last cell
  // 0x39 + 0x30 × 256 = 12345, shown right-aligned in the six cells of field 6.
  b.record[8] = 0x39;
  b.record[9] = 0x30;   // 12345
  const double d = -2.5;
  std::memcpy(b.record.data() + 10, &d, sizeof d);
  // Only the first five date bytes are set; the other five stay zero and draw blank, while the
  // mask's second dash still shows.
  std::memcpy(b.record.data() + 18, "01-02", 5);
  // The first window is closed and a fresh bench draws the filled record, so what shows comes from
  // the values read at load and show time.
  b.kit.KitCloseWindow(b.window);
  KindsBench again;
  again.record = b.record;
  // Assigning the vector may give it new storage, so the record is bound again before the form is
  // loaded and shown once more.
  again.kit.KitSetFormData(again.window, again.record);
  again.kit.KitLoadForm("PICTDEX.API", 1, again.window);
  again.kit.KitShowForm();
  EXPECT_EQ(again.Window(), Art({"┌──────────────────────────────────────┐",
                                 "│ [X] Sound         ↑                  │",
                                 "│ ( ) Small         ░                  │",
                                 "│ (•) Large         ░                  │",
                                 "│                   ▓                  │",
                                 "│                   ↓                  │",
                                 "│ ←░░░░░▓→                             │",
                                 "│  12345                               │",
                                 "│    -2.50                             │",
                                 "│ 01-02-                               │",
                                 "│                                      │",
                                 "└──────────────────────────────────────┘"}));
}

// One row of the input table: keys and clicks to queue, checks on the record afterwards, and the
// focus and button event expected at the end.
struct KindCase {
  const char* name;
  std::function<void(KindsBench&)> script;
  std::function<void(const KindsBench&)> check;
  int focus;        // the focused field afterwards
  int button;       // KitEvent(12) afterwards
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) { return out << c.name; }

class FormKindsInput : public testing::TestWithParam<KindCase> {};

// The script only queues input on the backend; nothing reaches the form until Events() runs it,
// and only after that are the record, focus, help topic and last button event checked.
TEST_P(FormKindsInput, ReachAndEditTheRecord) {
  const KindCase& c = GetParam();
  KindsBench b;
  c.script(b);
  b.Events();
  c.check(b);
  EXPECT_EQ(b.kit.FocusField(), c.focus);
  EXPECT_EQ(b.kit.HelpTopic(), 60 + c.focus);
  EXPECT_EQ(b.kit.KitEvent(kit::kEvButton), c.button);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormKindsInput,
    testing::Values(
        KindCase{"SpaceTurnsTheCheckBoxOverAndBack", [](KindsBench& b) { b.backend.Key(' '); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(0), 1); }, 1, 1},
        KindCase{"CheckBoxTwice", [](KindsBench& b) { b.backend.Key(Enter).Key(' '); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(0), 0); }, 1, 1},
        KindCase{"TabThenSpaceChoosesAnOption", [](KindsBench& b) { b.backend.Key(Tab).Key(' '); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(2), 2); }, 2, 2},
        KindCase{"HotKeyChoosesTheOtherOption", [](KindsBench& b) { b.backend.Key(Tab).Key(' ').Key('l'); },
                 [](const KindsBench& b) {
                   // Lower-case l reaches Large's upper-case hot key L, choosing option 3 and
                   // moving the focus there.
                   EXPECT_EQ(b.Int16(2), 3);
                   // Choosing Large clears Small's mark, so only one option of group 1 shows
                   // chosen.
                   EXPECT_EQ(b.Window().substr(b.Window().find("( ) Small"), 9), "( ) Small");
                 },
                 3, 3},
        KindCase{"HotKeyInEitherCaseTurnsTheCheckBox", [](KindsBench& b) { b.backend.Key(Tab).Key('S'); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(0), 1); }, 1, 1},
        KindCase{"ClickOnACheckBoxAndAnOption",
                 [](KindsBench& b) { b.backend.Click(b.Row(1), b.Column(8)).Click(b.Row(3), b.Column(3)); },
                 [](const KindsBench& b) {
                   // The click at column 8 lands on the caption, not the box, and still turns the
                   // check box on.
                   EXPECT_EQ(b.Int16(0), 1);
                   EXPECT_EQ(b.Int16(2), 3);
                 },
                 3, 3},
        KindCase{"VerticalBarByKeys", [](KindsBench& b) { b.backend.Key(Tab).Key(Tab).Key(Tab).Key(Down).Key(Down).Key(Down); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(4), 2); }, 4, 4},
        KindCase{"VerticalBarHomeAndEnd", [](KindsBench& b) { for (int i = 0; i < 5; ++i) b.backend.Key(ShiftTab);
                   // From field 1, five Shift+Tabs step back through 8, 7, 6 and 5 to the vertical
                   // bar; End takes it to 2 and Up to 1.
                   b.backend.Key(End).Key(Up); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(4), 1); }, 4, 4},
        KindCase{"VerticalBarClicks",
                 [](KindsBench& b) { b.backend.Click(b.Row(5), b.Column(20)).Click(b.Row(4), b.Column(20)).Click(b.Row(1), b.Column(20)); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(4), 1); }, 4, 4},
        KindCase{"HorizontalBarPageAndClick",
                 [](KindsBench& b) { b.backend.Click(b.Row(6), b.Column(9)).Key(PgUp).Key(Right); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(6), 1); }, 5, 5},
        KindCase{"HorizontalBarTakesNoUpAndDown",
                 [](KindsBench& b) { b.backend.Click(b.Row(6), b.Column(4)).Key(Down); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Int16(6), 1); }, 5, 5},
        KindCase{"Int16TypedCalculatorWise",
                 [](KindsBench& b) { b.backend.Click(b.Row(7), b.Column(3)).Keys("1234").Key(Backspace).Keys("-x"); },
                 [](const KindsBench& b) {
                   // 1234 less its last digit is 123; the minus typed after the digits makes it
                   // -123, and the x is refused with one beep.
                   EXPECT_EQ(b.Int16(8), -123);
                   EXPECT_EQ(b.backend.beeps, 1);   // the x
                 },
                 6, 0},
        KindCase{"Int16OutOfRangeIsRefused",
                 [](KindsBench& b) { b.backend.Click(b.Row(7), b.Column(3)).Keys("327689"); },
                 [](const KindsBench& b) {
                   // 3, 32, 327 and 3276 are taken; the 8 would make 32768 and the 9 would make
                   // 32769, both over 32767, so each is refused with a beep and 3276 stays.
                   EXPECT_EQ(b.Int16(8), 32768 / 10);
                   EXPECT_EQ(b.backend.beeps, 2);
                 },
                 6, 0},
        KindCase{"DoubleWithDecimals",
                 [](KindsBench& b) { b.backend.Click(b.Row(8), b.Column(3)).Keys("3.25").Key(Tab); },
                 [](const KindsBench& b) {
                   // The double is stored as typed; after Tab it redraws right-aligned with two
                   // decimals in its eight cells from column 2.
                   EXPECT_EQ(b.Double(10), 3.25);
                   EXPECT_NE(b.Window().find("│     3.25 "), std::string::npos) << b.Window();
                 },
                 8, 0},
        KindCase{"DateThroughItsMask",
                 [](KindsBench& b) { b.backend.Click(b.Row(9), b.Column(2)).Keys("1205x1998"); },
                 [](const KindsBench& b) {
                   // Digits fill the slots between the mask's dashes, and the x is refused with a
                   // beep without using a slot.
                   EXPECT_EQ(b.Text(18, 10), "12-05-1998");
                   EXPECT_EQ(b.backend.beeps, 1);
                 },
                 8, 0},
        KindCase{"DateBackspaceOverTheDash",
                 [](KindsBench& b) { b.backend.Click(b.Row(9), b.Column(2)).Keys("123").Key(Backspace).Key(Backspace).Keys("9"); },
                 [](const KindsBench& b) { EXPECT_EQ(b.Text(18, 10), "19-  -    "); }, 8, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Tab visits each option button on its own and wraps from field 8 back to 1.
TEST(FormKinds, TabVisitsEveryFieldInFormOrder) {
  KindsBench b;
  std::vector<int> order;
  for (int i = 0; i < 8; ++i) {
    b.backend.Key(Tab);
    b.Events();
    order.push_back(b.kit.FocusField());
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 1}));
}

TEST(FormKinds, TheCursorStandsInTheEntryBeingTyped) {
  KindsBench b;
  b.backend.Click(b.Row(7), b.Column(3)).Keys("42");
  b.Events();
  EXPECT_TRUE(b.backend.cursor.visible);
  EXPECT_EQ(b.backend.cursor.row, b.Row(7));
  EXPECT_EQ(b.backend.cursor.column, b.Column(7));   // the number's right end
  b.backend.Click(b.Row(9), b.Column(2)).Keys("12");
  b.Events();
  EXPECT_EQ(b.backend.cursor.row, b.Row(9));
  EXPECT_EQ(b.backend.cursor.column, b.Column(5));   // past the dash, on the month
  // From the date field, three Shift+Tabs go back through 7 and 6 to field 5, the horizontal bar.
  b.backend.Key(ShiftTab).Key(ShiftTab).Key(ShiftTab);
  b.Events();
  EXPECT_FALSE(b.backend.cursor.visible);            // on the scroll bar
}

}  // namespace
