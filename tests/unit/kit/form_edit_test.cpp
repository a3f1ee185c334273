// Entry field editing on its own: keys against a fixed-length value.
#include <gtest/gtest.h>

#include "kit/backend.h"
#include "kit/form_edit.h"

#include <cstring>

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
  // Only the result of the last key is kept and checked.
  for (int k : c.keys) result = EditEntry(edit, k, c.valueType);
  EXPECT_EQ(edit.text, c.text);
  EXPECT_EQ(edit.cursor, c.cursorAfter);
  EXPECT_EQ(result, c.last);
}

// Six blanks make a six-cell empty field.
const std::string kBlank6(6, ' ');

// Insert needs a trailing blank to drop, so a full field refuses it. On the last cell a typed
// character overwrites in place and the cursor stays: from 4, 'a' lands at 4, 'b' at 5, and 'c' is
// refused. Type 2 capitalises each word's first letter and lowers the rest ("jOE bX" becomes "Joe
// Bx"). Type 5 takes digits, dash, dot and blank only. Trailing NULs count as room and turn into
// blanks on the first change.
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

// Number types are refused by EditEntry and left untouched; they are typed through EditNumber
// instead.
TEST(EntryEditing, NumberTypesAreNotEditedAsText) {
  for (int type : {6, 7, 8, 9, 11}) {
    EntryEdit edit{std::string(4, '\0'), 0, true};
    EXPECT_EQ(EditEntry(edit, '1', type), EditResult::Refused) << type;
    EXPECT_EQ(edit.text, std::string(4, '\0')) << type;
  }
}

struct MaskCase {
  const char* name;
  const char* mask;
  std::string start;
  std::vector<int> keys;
  std::string text;
  int cursorAfter;
  EditResult last;
};

TEST(MaskedEditing, KeysAgainstTheMasksOfTheKitsTable) {
  // The mask holds one rule per cell; the cursor steps over literal cells. Typing 1, 2, 0, 5 fills
  // cells 0, 1, 3 and 4 and stops at 6. Backspace from the dash at 3 blanks cell 2. On the last
  // cell a digit overwrites and the cursor stays, so 9 then 8 leaves "12:38".
  const MaskCase cases[] = {
      {"DateSkipsItsDashes", "99-99-9999", std::string(10, '\0'), {'1', '2', '0', '5'}, "12-05-    ", 6, EditResult::Changed},
      {"DigitCellRefusesALetter", "99:99", "     ", {'1', 'a'}, "1 :  ", 1, EditResult::Refused},
      {"BlankAlwaysTaken", "99:99", "12:30", {' '}, " 2:30", 1, EditResult::Changed},
      {"LastCellStays", "99:99", "12:30", {End, '9', '8'}, "12:38", 4, EditResult::Changed},
      {"LeftPassesTheColon", "99:99", "12:30", {Right, Right, Left}, "12:30", 1, EditResult::Moved},
      {"LeftAtStartRefused", "99:99", "12:30", {Left}, "12:30", 0, EditResult::Refused},
      {"BackspaceOverTheDash", "999-9999", "555-1234", {Right, Right, Right, Backspace}, "55 -1234", 2, EditResult::Changed},
      {"DeleteBlanksTheCell", "999-9999", "555-1234", {Del}, " 55-1234", 0, EditResult::Changed},
      {"LogicalTakesYesNoTrueFalse", "L", " ", {'y'}, "y", 0, EditResult::Changed},
      {"LogicalRefusesOthers", "L", " ", {'x'}, " ", 0, EditResult::Refused},
      {"InsIsIgnored", "99:99", "12:30", {Ins}, "12:30", 0, EditResult::Ignored},
  };
  for (const MaskCase& c : cases) {
    EntryEdit edit{c.start, 0, true};
    EditResult result = EditResult::Ignored;
    for (int k : c.keys) result = kit::EditMasked(edit, k, c.mask);
    EXPECT_EQ(edit.text, c.text) << c.name;
    EXPECT_EQ(edit.cursor, c.cursorAfter) << c.name;
    EXPECT_EQ(result, c.last) << c.name;
  }
}

TEST(MaskedEditing, WhatEachMaskCellTakes) {
  struct Case { char mask; int ch; char stored; };
  // A returned 0 means refused. '9' takes digits and a blank; '#' also takes dash and dot. 'A'
  // upper-cases letters and 'a' lower-cases them, 'N' takes letters and digits, 'L' only a few
  // letters kept as typed, and 'X' anything printable including 130. A literal cell takes nothing.
  const Case cases[] = {
      {'9', '7', '7'}, {'9', '-', 0},   {'#', '-', '-'}, {'#', '.', '.'}, {'#', 'a', 0},
      {'A', 'q', 'Q'}, {'A', '1', 0},   {'a', 'Q', 'q'}, {'N', 'z', 'z'}, {'N', '5', '5'},
      {'N', '!', 0},   {'L', 'T', 'T'}, {'L', 'n', 'n'}, {'L', 'x', 0},   {'X', '!', '!'},
      {'X', 130, '\x82'}, {'9', ' ', ' '}, {'-', '-', 0},  {'9', 7, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::MaskTakes(c.mask, static_cast<unsigned char>(c.ch)), c.stored) << c.mask << " " << c.ch;
}

// Copies a value's raw bytes in memory order.
std::vector<uint8_t> Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(p, p + size);
}

TEST(NumberFields, ShownRightAlignedWithTheirDecimals) {
  const int16_t small = -42;
  const int32_t big = 1234567;
  const float single = 2.5f;
  const double twoThirds = 2.0 / 3.0;
  struct Case { std::vector<uint8_t> value; int type, decimals, width; std::string shown; };
  // Types 6, 7, 8 and 9 are given 2, 4, 4 and 8 bytes here. Values are right-aligned to the width,
  // too wide fills it with stars, and zero decimals rounds 0.667 to 1.
  const Case cases[] = {
      {Bytes(&small, 2), 6, 0, 6, "   -42"},
      {Bytes(&big, 4), 7, 0, 8, " 1234567"},
      {Bytes(&big, 4), 7, 0, 5, "*****"},
      {Bytes(&single, 4), 8, 1, 5, "  2.5"},
      {Bytes(&twoThirds, 8), 9, 3, 7, "  0.667"},
      {Bytes(&twoThirds, 8), 9, 0, 3, "  1"},
      {std::vector<uint8_t>(1, 0), 6, 0, 4, "    "},   // a record too short shows nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::FormatNumber(c.value, c.type, c.decimals, c.width), c.shown) << c.type << " " << c.shown;
}

TEST(NumberFields, TypedAndStored) {
  struct Case { int type; int width; std::vector<int> keys; std::string text; EditResult last; bool stores; };
  // A minus toggles a leading sign, so '1','-' gives "-1" and two minuses cancel. A dot is refused
  // for type 6, and the width caps the digits. 40000 can be typed into type 6, yet StoreNumber
  // refuses it while type 7 stores it.
  const Case cases[] = {
      {6, 6, {'1', '2'}, "12", EditResult::Changed, true},
      {6, 6, {'1', '-'}, "-1", EditResult::Changed, true},
      {6, 6, {'-', '-'}, "", EditResult::Changed, true},
      {6, 6, {'1', Backspace}, "", EditResult::Changed, true},
      {6, 6, {Backspace}, "", EditResult::Refused, true},
      {6, 6, {'1', '.'}, "1", EditResult::Refused, true},
      {6, 2, {'1', '2', '3'}, "12", EditResult::Refused, true},
      {6, 6, {'4', '0', '0', '0', '0'}, "40000", EditResult::Changed, false},
      {7, 11, {'4', '0', '0', '0', '0'}, "40000", EditResult::Changed, true},
      {8, 8, {'3', '.', '5'}, "3.5", EditResult::Changed, true},
      {9, 8, {'.', '.'}, ".", EditResult::Refused, true},
      {9, 8, {'7', Del}, "", EditResult::Changed, true},
      {6, 6, {'a'}, "", EditResult::Refused, true},
      {6, 6, {Up}, "", EditResult::Ignored, true},
  };
  for (const Case& c : cases) {
    std::string text;
    EditResult result = EditResult::Ignored;
    for (int k : c.keys) result = kit::EditNumber(text, k, c.type, c.width);
    EXPECT_EQ(text, c.text) << c.type << " " << c.text;
    EXPECT_EQ(result, c.last) << c.type << " " << c.text;
    std::vector<uint8_t> value(8, 0xEE);
    EXPECT_EQ(kit::StoreNumber(text, c.type, value), c.stores) << c.type << " " << c.text;
  }
  std::vector<uint8_t> value(8, 0);
  ASSERT_TRUE(kit::StoreNumber("-300", 6, value));
  // -300 as a 16-bit two's complement value is 0xFED4, stored low byte first.
  EXPECT_EQ(value[0], 0xD4);   // -300 little-endian
  EXPECT_EQ(value[1], 0xFE);
  ASSERT_TRUE(kit::StoreNumber("0.25", 9, value));
  double d = 0;
  std::memcpy(&d, value.data(), 8);
  // 0.25 is exact in binary, so exact equality is a fair test.
  EXPECT_EQ(d, 0.25);
}

}  // namespace
