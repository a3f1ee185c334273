// Terminal keys as the kit's keys, and cells as what the terminal draws.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include "kit/backend.h"
#include "kit/term/keys.h"
#include "kit/term/palette.h"

namespace kit::term {
namespace {

// Codes a terminal might give the Ctrl keys; only their being found matters.
constexpr ModifiedKeyCodes kModified{KEY_MAX + 1, KEY_MAX + 2, 600, 601};

TEST(TermKeys, FunctionAndCursorKeys) {
  struct Case { int code; const char* name; int key; };
  const Case cases[] = {
      {KEY_F(1), "", key::F1},          {KEY_F(10), "", key::Ext + 68},   {KEY_F(11), "", key::Ext + 133},
      {KEY_F(12), "", key::Ext + 134},  {KEY_UP, "", key::Up},            {KEY_DOWN, "", key::Down},
      {KEY_LEFT, "", key::Left},        {KEY_RIGHT, "", key::Right},      {KEY_PPAGE, "", key::PgUp},
      {KEY_A3, "", key::PgUp},          {KEY_NPAGE, "", key::PgDn},       {KEY_C3, "", key::PgDn},
      {KEY_HOME, "", key::Home},        {KEY_A1, "", key::Home},          {KEY_FIND, "", key::Home},
      {KEY_END, "", key::End},          {KEY_C1, "", key::End},           {KEY_SELECT, "", key::End},
      {KEY_BTAB, "", key::ShiftTab},    {KEY_IC, "", key::Ins},           {KEY_DC, "", key::Del},
      {KEY_BACKSPACE, "", key::Backspace}, {KEY_ENTER, "", key::Enter},
      {KEY_MAX + 1, "", key::CtrlHome}, {KEY_MAX + 2, "", key::CtrlEnd}, {600, "", key::CtrlPgUp},
      {601, "", key::CtrlPgDn},
      // A code of the terminal's own, known by its name only.
      {700, "kHOM5", key::CtrlHome},    {701, "kEND5", key::CtrlEnd},
      // Keys the kit has no use for.
      {KEY_F(13), "", -1},              {KEY_PRINT, "", -1},              {702, "kUP5", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromCode(c.code, c.name, kModified), c.key) << c.code << " " << c.name;
}

TEST(TermKeys, TypedCharacters) {
  struct Case { char32_t ch; int key; };
  const Case cases[] = {
      {U'\r', key::Enter}, {U'\n', key::Enter}, {27, key::Esc},   {U'\t', key::Tab},
      {8, key::Backspace}, {127, key::Backspace}, {1, 1},         {26, 26},
      {U'a', 'a'},         {U'Z', 'Z'},          {U' ', ' '},     {U'é', 130},
      {U'ß', 225},         {U'░', 176},          {U'€', -1},      {U'中', -1},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromCharacter(c.ch), c.key) << static_cast<uint32_t>(c.ch);
}

TEST(TermCells, GlyphColourPairAndStandIns) {
  struct Case { uint8_t ch, attr; int foregrounds; CellLook look; };
  const Case cases[] = {
      // Light grey on black is the terminal's own pair 0.
      {'A', 0x07, 16, {U'A', 0, false, false, false}},
      // Yellow (CGA 14, ANSI 11) on blue (CGA 1, ANSI 4).
      {201, 0x1E, 16, {U'╔', 4 * 16 + 11, false, false, false}},
      {201, 0x1E, 8, {U'╔', 4 * 8 + 3, true, false, false}},
      {0, 0x8C, 16, {U' ', 9, false, true, false}},
      {1, 0x4F, 0, {U'☺', 0, true, false, true}},
      {178, 0x08, 0, {U'▓', 0, true, false, false}},
      {27, 0x70, 16, {U'←', 7 * 16, false, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookOfCell(c.ch, c.attr, c.foregrounds), c.look)
        << int(c.ch) << " " << std::hex << int(c.attr) << " " << std::dec << c.foregrounds;
  }
}

}  // namespace
}  // namespace kit::term
