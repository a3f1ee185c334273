// Entry field editing on its own: keys against a fixed-length value.
#include <gtest/gtest.h>

#include "kit/backend.h"
#include "kit/form_edit.h"

namespace {

using namespace kit::key;
using kit::EditEntry;
using kit::EditResult;
using kit::EntryEdit;

struct EditCase {
  const char* name;
  std::string start;     // the value before, its length is the field's
  int cursor;
  bool insert;
  int valueType;
  std::vector<int> keys;
  std::string text;      // the value after
  int cursorAfter;
  EditResult last;       // what the last key did
};

class EntryEditing : public testing::TestWithParam<EditCase> {};

TEST_P(EntryEditing, Keys) {
  const EditCase& c = GetParam();
  EntryEdit edit{c.start, c.cursor, c.insert};
  EditResult result = EditResult::Ignored;
  for (int k : c.keys) result = EditEntry(edit, k, c.valueType);
  EXPECT_EQ(edit.text, c.text);
  EXPECT_EQ(edit.cursor, c.cursorAfter);
  EXPECT_EQ(result, c.last);
}

const std::string kBlank6(6, ' ');

INSTANTIATE_TEST_SUITE_P(
    Table, EntryEditing,
    testing::Values(
        EditCase{"TypeAtStart", kBlank6, 0, true, 1, {'a', 'b'}, "ab    ", 2, EditResult::Changed},
        EditCase{"InsertShiftsRight", "abc   ", 0, true, 1, {'X'}, "Xabc  ", 1, EditResult::Changed},
        EditCase{"OverwriteReplaces", "abc   ", 0, false, 1, {'X'}, "Xbc   ", 1, EditResult::Changed},
        EditCase{"InsertIntoFullFieldRefused", "abcdef", 2, true, 1, {'X'}, "abcdef", 2, EditResult::Refused},
        EditCase{"OverwriteFullFieldLastCell", "abcdef", 5, false, 1, {'X'}, "abcdeX", 5, EditResult::Changed},
        EditCase{"InsertOnLastCellKeepsWhatIsThere", kBlank6, 4, true, 1, {'a', 'b', 'c'}, "    ab", 5,
                 EditResult::Refused},
        EditCase{"BackspaceDeletesBefore", "abc   ", 2, true, 1, {Backspace}, "ac    ", 1, EditResult::Changed},
        EditCase{"BackspaceAtStartRefused", "abc   ", 0, true, 1, {Backspace}, "abc   ", 0, EditResult::Refused},
        EditCase{"DeleteAtCursor", "abc   ", 0, true, 1, {Del}, "bc    ", 0, EditResult::Changed},
        EditCase{"DeleteOnLastCell", "abcdef", 5, true, 1, {Del}, "abcde ", 5, EditResult::Changed},
        EditCase{"LeftStopsAtStart", "abc   ", 1, true, 1, {Left, Left}, "abc   ", 0, EditResult::Refused},
        EditCase{"RightStopsAtEnd", "abc   ", 4, true, 1, {Right, Right}, "abc   ", 5, EditResult::Refused},
        EditCase{"EndAfterLastCharacter", "ab d  ", 0, true, 1, {End}, "ab d  ", 4, EditResult::Moved},
        EditCase{"EndOfFullFieldIsLastCell", "abcdef", 0, true, 1, {End}, "abcdef", 5, EditResult::Moved},
        EditCase{"HomeToStart", "abc   ", 3, true, 1, {Home}, "abc   ", 0, EditResult::Moved},
        EditCase{"InsToggles", "abc   ", 0, true, 1, {Ins, 'X'}, "Xbc   ", 1, EditResult::Changed},
        EditCase{"WordCapitals", kBlank6, 0, true, 2, {'j', 'O', 'E', ' ', 'b', 'X'}, "Joe Bx", 5,
                 EditResult::Changed},
        EditCase{"Upper", kBlank6, 0, true, 3, {'a', 'b'}, "AB    ", 2, EditResult::Changed},
        EditCase{"Lower", kBlank6, 0, true, 4, {'A', 'B'}, "ab    ", 2, EditResult::Changed},
        EditCase{"DigitsTakeDashAndDot", kBlank6, 0, true, 5, {'1', '-', '.', '2'}, "1-.2  ", 4,
                 EditResult::Changed},
        EditCase{"DigitsRefuseLetters", kBlank6, 0, true, 5, {'1', 'a'}, "1     ", 1, EditResult::Refused},
        EditCase{"DigitsTakeBlankBetweenCodes", kBlank6, 0, true, 5, {'2', '7', ' ', '1', '5'}, "27 15 ", 5,
                 EditResult::Changed},
        EditCase{"NulsBecomeBlanksOnFirstChange", std::string(6, '\0'), 0, true, 3, {'x'}, "X     ", 1,
                 EditResult::Changed},
        EditCase{"NulsRoomForInsert", std::string("ab") + std::string(4, '\0'), 0, true, 1, {'c'}, "cab   ",
                 1, EditResult::Changed},
        EditCase{"ControlKeyIgnored", "abc   ", 0, true, 1, {1}, "abc   ", 0, EditResult::Ignored},
        EditCase{"ArrowUpIgnored", "abc   ", 0, true, 1, {Up}, "abc   ", 0, EditResult::Ignored}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryEditing, NumberTypesAreNotEditedAsText) {
  for (int type : {6, 7, 8, 9, 11}) {
    EntryEdit edit{std::string(4, '\0'), 0, true};
    EXPECT_EQ(EditEntry(edit, '1', type), EditResult::Refused) << type;
    EXPECT_EQ(edit.text, std::string(4, '\0')) << type;
  }
}

}  // namespace
