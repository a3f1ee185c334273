#pragma once
// Editing the text of one entry field, apart from any screen: the value is a
// fixed-length text, the cursor stays on one of its cells, and the value type
// decides which characters are taken and how letters are cased.
#include <string>

namespace kit {

// Value types the entry fields edit as text (1 any, 2 word capitals, 3 upper,
// 4 lower, 5 digits, "-", "." and blanks). Numbers and masked texts are not edited.
bool IsTextValueType(int valueType);

// Whether a typed character fits the value type.
bool AcceptsChar(int valueType, unsigned char ch);

// The value with the type's casing applied (types 2, 3, 4).
std::string ApplyValueType(std::string text, int valueType);

struct EntryEdit {
  std::string text;      // always its full fixed length
  int cursor = 0;        // 0 .. length - 1
  bool insert = true;
};

enum class EditResult {
  Ignored,    // not an editing key
  Moved,      // the cursor or the mode changed
  Changed,    // the text changed
  Refused,    // an editing key that cannot act here (no room, wrong character)
};

// Applies one key (code page 437 character, or 256 + scan code) to the field.
EditResult EditEntry(EntryEdit& edit, int key, int valueType);

}  // namespace kit
