// The one hot-key rule, and menus, forms and dialogs all following it.
#include <gtest/gtest.h>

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
      {'H', 256 + 'H', false}, {'A', 256 + 30, false}, {'A', -1, false},
  };
  for (const HotKeyCase& c : cases) EXPECT_EQ(HotKeyMatches(c.hotKey, c.key), c.matches) << c.hotKey << " " << c.key;
}

}  // namespace
}  // namespace kit
