// Forms over a window: loading, drawing, focus, editing into the record,
// buttons, and the loader's fatal messages.
#include <gtest/gtest.h>

#include <cstring>

#include "form_bench.h"

namespace {

using kittest::Bench;
using resources::FieldRecord;
using resources::Form;
using namespace kit::key;

// Same colours as the other form tests: normal, focused and window attributes.
constexpr int kAttr = 0x1F, kFocus = 0x70, kWindowAttr = 0x17;

// Builds an entry field whose size equals its width, so it covers exactly width bytes of the
// record from its offset, with a blank 20-character caption.
FieldRecord Entry(int number, int row, int column, int width, int offset, int type = 1, int topic = 0) {
  FieldRecord f;
  f.caption = std::string(20, ' ');
  f.row = static_cast<int16_t>(row);
  f.column = static_cast<int16_t>(column);
  f.width = static_cast<int16_t>(width);
  f.attr = kAttr;
  f.focusAttr = kFocus;
  f.helpTopic = static_cast<int16_t>(topic);
  f.kind = 1;
  f.valueType = static_cast<int16_t>(type);
  f.fieldNumber = static_cast<int16_t>(number);
  f.offset = static_cast<int16_t>(offset);
  f.size = static_cast<int16_t>(width);
  return f;
}

// A button is four cells wider than its caption, so "Save" takes eight cells as "< Save >". It
// keeps a two-byte integer at its offset, and its help topic is 100 + number.
FieldRecord Button(int number, int kind, const std::string& caption, char hot, int row, int column, int offset = 0) {
  FieldRecord f = Entry(number, row, column, static_cast<int>(caption.size()) + 4, offset, 6);
  f.caption = caption + std::string(20 - caption.size(), ' ');
  f.hotKey = static_cast<uint8_t>(hot);
  f.kind = static_cast<int16_t>(kind);
  f.size = 2;
  f.helpTopic = static_cast<int16_t>(100 + number);
  return f;
}

// Entry fields 1 (10 cells at 0) and 2 (5 cells at 10), buttons 3 "Save" and 4 "Quit".
Form Sample(int type = 1) {
  // Field 1 covers bytes 0 to 9 and field 2 covers 10 to 14. Both buttons share the two bytes at
  // 15, 17 bytes in all. Kind 2 draws with angle brackets, and kind 10 draws Quit with different
  // end characters.
  return Form{{Entry(1, 2, 3, 10, 0, type, 51), Entry(2, 4, 3, 5, 10, 1, 52), Button(3, 2, "Save", 'S', 6, 3, 15),
               Button(4, 10, "Quit", 'Q', 6, 20, 15)}};
}

struct FormBench : Bench {
  // Seventeen space bytes, matching the record Sample's fields cover, so untouched bytes read as
  // blanks.
  std::vector<uint8_t> record = std::vector<uint8_t>(17, ' ');
  int window = 0;

  FormBench() { window = kit.KitOpenShowWindow(3, 5, 12, 40, kWindowAttr, 1, 0, 0); }

  // Replaces the whole API file in the bench's files with just the given forms.
  void Put(std::map<int, Form> forms) {
    resources::ApiContents api;
    api.forms = std::move(forms);
    files["PICTDEX.API"] = resources::WriteApi(api);
  }
  // An empty span means the bench's own record is bound; the record is bound before form 1 is
  // loaded and shown.
  void Show(const Form& form, std::span<uint8_t> data = {}) {
    Put({{1, form}});
    kit.KitSetFormData(window, data.empty() ? std::span<uint8_t>(record) : data);
    kit.KitLoadForm("PICTDEX.API", 1, window);
    kit.KitShowForm();
  }
  std::string Value(size_t offset, size_t size) const {
    return std::string(record.begin() + static_cast<long>(offset), record.begin() + static_cast<long>(offset + size));
  }
  // Screen position of a cell inside the window.
  int Row(int row) const { return kit.WindowAt(window).row + row; }
  // Reads the window's origin from the kit, so these follow wherever the window was opened.
  int Column(int column) const { return kit.WindowAt(window).column + column; }
};

struct TypingCase {
  const char* name;
  int type;
  std::vector<int> keys;
  std::string field1;
};

class FormTyping : public testing::TestWithParam<TypingCase> {};

// Each case types into field 1 only; the record and the screen must agree, and bytes 10 to 16 must
// stay blank.
TEST_P(FormTyping, EditsTheRecordInPlace) {
  const TypingCase& c = GetParam();
  FormBench b;
  b.Show(Sample(c.type));
  for (int k : c.keys) b.backend.Key(k);
  b.Events();
  EXPECT_EQ(b.Value(0, 10), c.field1);
  EXPECT_EQ(b.Text(b.Row(2), b.Column(3), 10), c.field1);
  EXPECT_EQ(b.Value(10, 7), std::string(7, ' '));   // the rest of the record is untouched
}

// Typing inserts at the cursor until Ins switches to overwrite. Right over blanks moves the
// cursor, so z lands in the third cell. Types 2 to 5 shape letters into word capitals, upper case
// and lower case, or keep digits, minus and point while dropping x.
INSTANTIATE_TEST_SUITE_P(
    Table, FormTyping,
    testing::Values(TypingCase{"Plain", 1, {'a', 'b', 'c'}, "abc       "},
                    TypingCase{"InsertAtHome", 1, {'a', 'b', 'c', Home, 'X'}, "Xabc      "},
                    TypingCase{"OverwriteAfterIns", 1, {'a', 'b', 'c', Ins, Home, 'X'}, "Xbc       "},
                    TypingCase{"Backspace", 1, {'a', 'b', 'c', Left, Backspace}, "ac        "},
                    TypingCase{"Delete", 1, {'a', 'b', 'c', Home, Del}, "bc        "},
                    TypingCase{"EndThenType", 1, {'a', 'b', Home, End, 'c'}, "abc       "},
                    TypingCase{"RightThenType", 1, {Right, Right, 'z'}, "  z       "},
                    TypingCase{"WordCapitals", 2, {'m', 'A', 'R', 'Y', ' ', 'a', 'N', 'N'}, "Mary Ann  "},
                    TypingCase{"Upper", 3, {'a', '1', 'b'}, "A1B       "},
                    TypingCase{"Lower", 4, {'A', 'B'}, "ab        "},
                    TypingCase{"Digits", 5, {'1', 'x', '-', '2', '.', '5'}, "1-2.5     "}),
    [](const auto& info) { return std::string(info.param.name); });

struct FocusCase {
  const char* name;
  std::vector<int> keys;
  int focus;
};

class FormFocus : public testing::TestWithParam<FocusCase> {};

// An extra field 5 is placed second in the list, sharing offset 0 with field 1. Entries 1 and 2
// carry topics 51 and 52 and buttons 100 + number, hence the expected help topic.
TEST_P(FormFocus, TabOrderOverShownFields) {
  const FocusCase& c = GetParam();
  FormBench b;
  Form form = Sample();
  // Inserted right after field 1, so it would be the first one Tab reaches if it were shown.
  form.fields.insert(form.fields.begin() + 1, Entry(5, 3, 3, 4, 0));
  form.fields[1].state = -1;   // hidden: loaded, neither drawn nor reachable
  b.Show(form);
  for (int k : c.keys) b.backend.Key(k);
  b.Events();
  EXPECT_EQ(b.kit.FocusField(), c.focus);
  EXPECT_EQ(b.kit.HelpTopic(), c.focus <= 2 ? 50 + c.focus : 100 + c.focus);
}

// Shift+Tab from field 1 wraps to the last field, 4. Enter steps on like Tab while
// Enter-ends-entry is off.
INSTANTIATE_TEST_SUITE_P(Table, FormFocus,
                         testing::Values(FocusCase{"StartsOnFirst", {}, 1}, FocusCase{"Tab", {Tab}, 2},
                                         FocusCase{"TabTwice", {Tab, Tab}, 3},
                                         FocusCase{"TabWraps", {Tab, Tab, Tab, Tab}, 1},
                                         FocusCase{"ShiftTabWraps", {ShiftTab}, 4},
                                         FocusCase{"EnterMovesOnWhenEnterDoesNotEnd", {Enter}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Index 3 is the Quit button; hidden, its eight cells stay blank, and asking to focus it leaves
// the focus on field 1.
TEST(Form, HiddenFieldIsNotDrawnAndCannotTakeFocus) {
  FormBench b;
  Form form = Sample();
  form.fields[3].state = -1;
  b.Show(form);
  EXPECT_EQ(b.Text(b.Row(6), b.Column(20), 8), std::string(8, ' '));
  b.kit.KitSetFocus(4);
  EXPECT_EQ(b.kit.FocusField(), 1);
}

struct ButtonCase {
  const char* name;
  std::vector<int> keys;
  std::vector<int> events;   // the program events (12, 15) in order
  int button;                // KitEvent(12) afterwards
  std::string field1;
};

class FormButtons : public testing::TestWithParam<ButtonCase> {};

// Events() returns every event raised; only the button and Enter events are kept for comparison.
TEST_P(FormButtons, ChooseByKey) {
  const ButtonCase& c = GetParam();
  FormBench b;
  b.Show(Sample());
  for (int k : c.keys) b.backend.Key(k);
  auto events = b.Events();
  std::erase_if(events, [](int e) { return e != kit::kEvButton && e != kit::kEvEnter; });
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(b.kit.KitEvent(kit::kEvButton), c.button);
  EXPECT_EQ(b.Value(0, 10), c.field1);
}

// Shift+Tab puts focus on Quit, yet s still chooses Save, button 3. Upper-case Q reaches Quit. In
// an entry field a hot-key letter is just typed, and an unknown letter on a button raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, FormButtons,
    testing::Values(ButtonCase{"EnterOnButton", {Tab, Tab, Enter}, {12}, 3, std::string(10, ' ')},
                    ButtonCase{"HotKeyOnButtonPicksAnother", {ShiftTab, 's'}, {12}, 3, std::string(10, ' ')},
                    ButtonCase{"UpperCaseHotKey", {Tab, Tab, 'Q'}, {12}, 4, std::string(10, ' ')},
                    ButtonCase{"HotKeyLetterInEntryIsText", {'q', 's'}, {}, 0, "qs        "},
                    ButtonCase{"OtherLetterOnButtonDoesNothing", {Tab, Tab, 'x'}, {}, 0, std::string(10, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

// Once switched on by 1, a later 0 does not switch it off. Enter then raises the Enter event and
// leaves the focus and text in field 1.
TEST(Form, EnterEndsEntryOnceSwitchedOn) {
  FormBench b;
  b.Show(Sample());
  b.kit.KitSetEnterEndsEntry(1);
  b.kit.KitSetEnterEndsEntry(0);   // stays on
  b.backend.Keys("ab").Key(Enter);
  EXPECT_EQ(b.Events().back(), kit::kEvEnter);
  EXPECT_EQ(b.kit.FocusField(), 1);
  EXPECT_EQ(b.Value(0, 10), "ab        ");
}

// A click puts the cursor at the clicked cell. Column 3 + 1 is between a and b, so X is inserted
// there. Column 5 in field 2 is its third cell, so y lands at index 2. Column 22 is inside Quit
// (columns 20 to 27), which raises one button event for 4.
TEST(Form, ClicksFocusAnEntryAtTheCellAndChooseAButton) {
  FormBench b;
  b.Show(Sample());
  b.backend.Keys("abcd");
  b.backend.Click(b.Row(2), b.Column(3) + 1);   // between a and b
  b.backend.Key('X');
  b.Events();
  EXPECT_EQ(b.Value(0, 10), "aXbcd     ");
  b.backend.Click(b.Row(4), b.Column(5));
  b.backend.Key('y');
  b.Events();
  EXPECT_EQ(b.kit.FocusField(), 2);
  EXPECT_EQ(b.Value(10, 5), "  y  ");
  b.backend.Click(b.Row(6), b.Column(22));
  const auto events = b.Events();
  EXPECT_EQ(events, std::vector<int>{kit::kEvButton});
  EXPECT_EQ(b.kit.KitEvent(kit::kEvButton), 4);
}

// The bound record is the first 15 bytes of a 30-byte buffer. Field 2 would need bytes 12 to 16,
// so the typed text is written nowhere, neither inside the span nor past it, though the focus
// still moves.
TEST(Form, FieldOutsideTheRecordWritesNothing) {
  FormBench b;
  std::vector<uint8_t> memory(30, ' ');
  Form form = Sample();
  form.fields[1].offset = 12;   // 12 + 5 passes the 15-byte record
  b.Show(form, std::span<uint8_t>(memory).first(15));
  b.backend.Key(Tab).Keys("hello");
  b.Events();
  EXPECT_EQ(b.kit.FocusField(), 2);
  EXPECT_EQ(std::string(memory.begin(), memory.end()), std::string(30, ' '));
}

// A kind-8 button draws as a three-row box around its caption.
TEST(Form, LooksOfFieldsFocusAndChosenState) {
  FormBench b;
  Form form = Sample();
  form.fields.push_back(Button(6, 8, "Box", 'B', 8, 3));
  b.Show(form);
  // The focused entry field in its focus colour with the cursor in it.
  EXPECT_EQ(b.At(b.Row(2), b.Column(3)).attr, kFocus);
  EXPECT_EQ(b.At(b.Row(4), b.Column(3)).attr, kAttr);
  EXPECT_TRUE(b.backend.cursor.visible);
  EXPECT_EQ(b.backend.cursor.row, b.Row(2));
  EXPECT_EQ(b.backend.cursor.column, b.Column(3));
  EXPECT_EQ(b.Text(b.Row(6), b.Column(3), 8), "< Save >");
  EXPECT_EQ(b.Text(b.Row(6), b.Column(20), 8), "\xDE Quit \xDD");
  EXPECT_EQ(b.Text(b.Row(8), b.Column(3), 7), "\xDA\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(b.Text(b.Row(9), b.Column(3), 7), "\xB3 Box \xB3");
  EXPECT_EQ(b.Text(b.Row(10), b.Column(3), 7), "\xC0\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(b.At(b.Row(6), b.Column(5)).attr, 0x1E);   // the hot key stands out
  // State 1 marks a button chosen; 0 clears it.
  b.kit.KitSetFieldState(3, 1);
  EXPECT_EQ(b.At(b.Row(6), b.Column(3)).attr, kFocus);
  b.kit.KitSetFieldState(3, 0);
  EXPECT_EQ(b.At(b.Row(6), b.Column(3)).attr, kAttr);
  // Focus on a button takes the cursor away.
  b.kit.KitSetFocus(4);
  // Refresh runs before the cursor and colour checks that follow the change of focus.
  b.kit.Refresh();
  EXPECT_FALSE(b.backend.cursor.visible);
  EXPECT_EQ(b.At(b.Row(6), b.Column(20)).attr, kFocus);
  EXPECT_EQ(b.At(b.Row(2), b.Column(3)).attr, kAttr);
}

// Fourteen zero bytes back a 12-cell upper-case field. The zeros draw as blanks, typing writes the
// field's 12 bytes as text padded with spaces, and the two bytes past the field stay zero.
TEST(Form, UntypedNameOfNulsShowsBlankAndIsBlankPaddedOnceTyped) {
  FormBench b;
  std::vector<uint8_t> record(14, 0);
  b.Show(Form{{Entry(1, 2, 3, 12, 0, 3)}}, record);
  EXPECT_EQ(b.Text(b.Row(2), b.Column(3), 12), std::string(12, ' '));
  b.backend.Keys("ab");
  b.Events();
  EXPECT_EQ(std::string(record.begin(), record.begin() + 12), "AB          ");
  EXPECT_EQ(record[12], 0);
  EXPECT_EQ(record[13], 0);
}

// The lower window's form has focus on field 2 when an upper window with its own form and record
// opens on top. Typing goes to the upper form until that window closes, then back to field 2 of
// the lower one.
TEST(Form, LowerWindowsFormTakesInputAgainWhenTheUpperCloses) {
  FormBench b;
  b.Show(Sample());
  b.backend.Key(Tab);
  b.Events();
  std::vector<uint8_t> drive(22, ' ');
  const int upper = b.kit.KitOpenShowWindow(10, 10, 5, 30, kWindowAttr, 1, 0, 0);
  // Put replaces the whole file, so form 1 is written again next to the new form 2.
  b.Put({{1, Sample()}, {2, Form{{Entry(1, 1, 1, 22, 0)}}}});
  b.kit.KitSetFormData(upper, drive);
  b.kit.KitLoadForm("PICTDEX.API", 2, upper);
  b.kit.KitShowForm();
  b.backend.Keys("A:");
  b.Events();
  EXPECT_EQ(std::string(drive.begin(), drive.begin() + 3), "A: ");
  b.kit.KitCloseWindow(upper);
  b.backend.Keys("zz");
  b.Events();
  EXPECT_EQ(b.kit.FocusField(), 2);
  EXPECT_EQ(b.kit.HelpTopic(), 52);
  EXPECT_EQ(b.Value(10, 5), "zz   ");
  EXPECT_EQ(b.Value(0, 10), std::string(10, ' '));
}

// A 67-byte record holds a 30-byte path and three 11-byte fields (30 + 33 = 63), then two-byte
// buttons at 63 and 65. Four Tabs bring the focus to the GIF button, where s chooses Save, field
// 12.
TEST(Form, SettingsLikeFormPutsFieldsAtTheirOffsets) {
  FormBench b;
  std::vector<uint8_t> settings(67, ' ');
  Form form{{Entry(1, 1, 12, 30, 0), Entry(2, 3, 12, 11, 30), Entry(3, 4, 12, 11, 41), Entry(4, 5, 12, 11, 52),
             Button(5, 2, "GIF", 'G', 7, 2, 63), Button(12, 2, "Save", 'S', 8, 2, 63),
             Button(13, 2, "Cancel", 'C', 8, 20, 65)}};
  b.Show(form, settings);
  b.backend.Keys("B:\\PICS\\").Key(Tab).Keys("27").Key(Tab).Keys("15").Key(Tab).Keys("12").Key(Tab);
  b.backend.Key('s');
  auto events = b.Events();
  EXPECT_EQ(events.back(), kit::kEvButton);
  EXPECT_EQ(b.kit.KitEvent(kit::kEvButton), 12);
  const std::string text(settings.begin(), settings.end());
  EXPECT_EQ(text.substr(0, 30), "B:\\PICS\\" + std::string(22, ' '));
  EXPECT_EQ(text.substr(30, 11), "27         ");
  EXPECT_EQ(text.substr(41, 11), "15         ");
  EXPECT_EQ(text.substr(52, 11), "12         ");
  EXPECT_EQ(text.substr(63), "    ");   // the buttons' integers are the program's
}

struct LoadCase {
  const char* name;
  bool fileThere;
  int form;
  int error;
  int focusAfter;   // focus after KitShowForm on a second form, 0 none
};

class FormLoads : public testing::TestWithParam<LoadCase> {};

// A form with fields 7 and 8 is in place first; the load under test comes after.
TEST_P(FormLoads, ErrorsKeepOrReplaceFields) {
  const LoadCase& c = GetParam();
  FormBench b;
  Form first{{Entry(7, 1, 1, 4, 0), Entry(8, 2, 1, 4, 4)}};
  b.Show(first);
  // When the file is there it is rewritten with form 1, an empty form 2 and a form 3 holding only
  // field 9; otherwise every file is removed.
  if (c.fileThere)
    b.Put({{1, first}, {2, Form{}}, {3, Form{{Entry(9, 1, 1, 4, 0)}}}});
  else
    b.files.clear();
  b.kit.KitLoadForm("PICTDEX.API", c.form, b.window);
  EXPECT_EQ(b.kit.ErrorCode(), c.error);
  // Focus is asked for field 8 before the show. It stays on 8 where the old fields are kept,
  // becomes 9 after a replacing load, and is 0 when the empty form leaves no fields.
  b.kit.KitSetFocus(8);
  b.kit.KitShowForm();
  EXPECT_EQ(b.kit.FocusField(), c.focusAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, FormLoads,
                         testing::Values(LoadCase{"FileMissingKeepsFields", false, 3, 53, 8},
                                         LoadCase{"FormMissingKeepsFields", true, 6, 63, 8},
                                         LoadCase{"EmptyFormLoadsNothing", true, 2, 0, 0},
                                         LoadCase{"SecondLoadReplaces", true, 3, 0, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FatalCase {
  const char* name;
  std::string message;
};

class FormFatal : public testing::TestWithParam<FatalCase> {};

// Form 1 uses field number 2 twice. The Out case loads form 2's 64 fields into the bench window
// first, so form 3's one field in a newly opened window finds no free slot. The Window case names
// window 7, which was never opened. Each load must throw ProgramExit with a non-zero code and the
// case's message.
TEST_P(FormFatal, WritesItsMessageAndEndsTheProgram) {
  const FatalCase& c = GetParam();
  FormBench b;
  std::map<int, Form> forms{{1, Form{{Entry(1, 1, 1, 2, 0), Entry(2, 2, 1, 2, 0), Entry(2, 3, 1, 2, 0)}}}};
  Form big;
  for (int k = 1; k <= 64; ++k) big.fields.push_back(Entry(k, 1, 1, 1, 0));
  forms[2] = big;
  forms[3] = Form{{Entry(1, 1, 1, 1, 0)}};
  b.Put(forms);
  int form = 1, window = b.window;
  // The expected message's first word picks which failure the case sets up.
  if (c.message.starts_with("Window")) window = 7;
  if (c.message.starts_with("Out")) {
    b.kit.KitLoadForm("PICTDEX.API", 2, b.window);
    window = b.kit.KitOpenShowWindow(1, 1, 4, 10, kWindowAttr, 1, 0, 0);
    form = 3;
  }
  try {
    b.kit.KitLoadForm("PICTDEX.API", form, window);
    ADD_FAILURE() << "the program went on";
  } catch (const kit::ProgramExit& exit) {
    EXPECT_NE(exit.code, 0) << "an end on a failure";
    EXPECT_EQ(exit.message, c.message);
  }
  // The message must stand at row 1, column 1 both in video memory and in the last frame handed to
  // the backend.
  EXPECT_EQ(b.Text(1, 1, static_cast<int>(c.message.size())), c.message);
  ASSERT_FALSE(b.backend.frames.empty());
  EXPECT_EQ(testsupport::TextAt(b.backend.frames.back(), 1, 1, static_cast<int>(c.message.size())), c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, FormFatal,
                         testing::Values(FatalCase{"FieldNumberTwice", "Button 2  is already in use in Window 1 "},
                                         FatalCase{"NoFreeSlot", "Out of handles at button 1  in window 2 "},
                                         FatalCase{"WindowNotOpen", "Window 7  not open"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
