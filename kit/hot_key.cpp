#include "kit/hot_key.h"

namespace kit {

namespace {
int FoldAscii(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
}  // namespace

bool HotKeyMatches(int hotKey, int key) {
  if (hotKey <= ' ' || hotKey > 255 || key <= ' ' || key > 255) return false;
  return FoldAscii(hotKey) == FoldAscii(key);
}

}  // namespace kit
