#pragma once
// The one hot-key rule of menus, forms and dialogs.

namespace kit {

// A typed key chooses by hot key when it is the hot key's letter in either
// case, for the ASCII letters A-Z only; any other character (digits, signs,
// the accented letters of code page 437) matches only itself. No hot key (0)
// and a blank never match, nor do keys that are not characters, except Alt
// and a letter or digit, which matches as that letter or digit does.
bool HotKeyMatches(int hotKey, int key);

}  // namespace kit
