// The one hot-key rule, and menus, forms and dialogs all following it.
#include <gtest/gtest.h>

#include <string>

#include "kit/backend.h"
#include "kit/hot_key.h"

namespace kit {
namespace {

struct HotKeyCase {
  int hotKey, key;
  bool matches;
};

TEST(HotKey, MatchesItsLetterInEitherCaseForAsciiLettersOnly) {
  const HotKeyCase cases[] = {
      {'Y', 'Y', true},  {'Y', 'y', true},   {'y', 'Y', true},   {'q', 'q', true},
      {'Y', 'N', false}, {'Y', 'z', false},
      {'1', '1', true},  {'1', '!', false},  {'-', '-', true},
      // Letters of code page 437 past ASCII match only themselves.
      {130, 130, true},  {130, 144, false},  {144, 130, false},  {'E', 130, false},
      {'C', 128, false}, {'c', 135, false},
      // Letters whose codes differ by 32 outside A-Z are not cases of each other.
      {'@', '`', false}, {'[', '{', false},
      // No hot key, a blank, control keys and keys that are not characters.
      {0, 0, false},     {0, 'a', false},    {' ', ' ', false},  {'A', 1, false},
      {'H', 256 + 'H', false}, {'A', -1, false},
      // Alt and the letter (the PC's scan codes) matches as the letter does.
      {'A', 256 + 30, true},   {'a', 256 + 30, true},  {'Q', 256 + 16, true},  {'P', 256 + 25, true},
      {'L', 256 + 38, true},   {'Z', 256 + 44, true},  {'M', 256 + 50, true},  {'1', 256 + 120, true},
      {'0', 256 + 129, true},  {'A', 256 + 31, false}, {'S', 256 + 29, false}, {'M', 256 + 51, false},
      {'A', 256 + 59, false},  // F1, whose scan code follows the letters
  };
  for (const HotKeyCase& c : cases) EXPECT_EQ(HotKeyMatches(c.hotKey, c.key), c.matches) << c.hotKey << " " << c.key;
}

}  // namespace
// Alt and each letter or digit and back; nothing else is an Alt key.
TEST(HotKey, AltKeysAreThePcScanCodesOfTheLettersAndDigits) {
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    const int alt = key::AltKey(c);
    EXPECT_GT(alt, key::Ext) << c;
    EXPECT_EQ(key::AltKey(c + ('a' - 'A') * (c >= 'A')), alt) << c;
    EXPECT_EQ(key::AltKeyLetter(alt), c) << c;
  }
  for (int other : std::initializer_list<int>{0, ' ', '-', 130, 255, -1}) EXPECT_EQ(key::AltKey(other), 0) << other;
  for (int other : std::initializer_list<int>{0, 'A', key::F1, key::Up, key::Esc, key::Ext + 15, key::Ext + 26}) EXPECT_EQ(key::AltKeyLetter(other), 0) << other;
}

}  // namespace kit
