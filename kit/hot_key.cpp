#include "kit/hot_key.h"

#include <string_view>

#include "kit/backend.h"

namespace kit {

namespace {
int FoldAscii(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
}  // namespace

namespace key {

namespace {
// The PC keyboard's rows of letters and digits, and the scan code of the first of each.
struct KeyRow { std::string_view keys; int firstScanCode; };
constexpr KeyRow kRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}, {"1234567890", 120}};
}  // namespace

int AltKey(int ch) {
  const int folded = FoldAscii(ch);
  for (const KeyRow& row : kRows) {
    const size_t at = row.keys.find(static_cast<char>(folded));
    if (folded > 0 && folded < 128 && at != std::string_view::npos) return Ext + row.firstScanCode + static_cast<int>(at);
  }
  return 0;
}

int AltKeyLetter(int key) {
  for (const KeyRow& row : kRows) {
    const int at = key - Ext - row.firstScanCode;
    if (at >= 0 && at < static_cast<int>(row.keys.size())) return row.keys[static_cast<size_t>(at)];
  }
  return 0;
}

}  // namespace key

// Alt and the letter chooses as the letter does: the way hot keys always
// worked while an entry field held the focus.
bool HotKeyMatches(int hotKey, int key) {
  if (const int letter = key::AltKeyLetter(key)) key = letter;
  if (hotKey <= ' ' || hotKey > 255 || key <= ' ' || key > 255) return false;
  return FoldAscii(hotKey) == FoldAscii(key);
}

}  // namespace kit
