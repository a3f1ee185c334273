#pragma once
// Editing the text of one entry field, apart from any screen: the value is a
// fixed-length text, the cursor stays on one of its cells, and the value type
// decides which characters are taken and how letters are cased.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

// Value types the entry fields edit as text (1 any, 2 word capitals, 3 upper,
// 4 lower, 5 digits, "-", "." and blanks). Numbers and masked texts have
// editors of their own below.
bool IsTextValueType(int valueType);
bool IsNumberValueType(int valueType);   // 6 int16, 7 int32, 8 single, 9 double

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

// ---- masked texts -------------------------------------------------------
// A mask cell "9" takes a digit, "#" a digit, "-" or ".", "A" a letter made
// upper case, "a" a letter made lower case, "N" a letter or digit, "L" one of
// "TtFfYyNn", "X" any character; a blank is always taken. Every other mask
// character stands in the value as it is and the cursor passes over it.
bool IsMaskInput(char maskChar);
// The character stored for `ch` typed into a cell of mask `maskChar`; 0 when refused.
char MaskTakes(char maskChar, unsigned char ch);
// The value as shown: the mask's own characters in place, NULs as blanks.
std::string MaskedText(std::string_view value, std::string_view mask);
// Edits a value as long as the mask, always overwriting; the cursor rests
// only on cells that take input.
EditResult EditMasked(EntryEdit& edit, int key, std::string_view mask);
// The first cell of the mask that takes input (0 when none does).
int FirstMaskInput(std::string_view mask);

// ---- numbers -------------------------------------------------------------
// Values are little-endian, as in the PC's memory. A number is shown
// right-aligned in its width, singles and doubles with `decimals` places;
// one that does not fit fills the width with "*".
std::string FormatNumber(std::span<const uint8_t> value, int valueType, int decimals, int width);
// The number without padding: where editing starts.
std::string NumberText(std::span<const uint8_t> value, int valueType, int decimals);
// Typing builds the number at its right end, as on a calculator: digits are
// added, Backspace takes the last one back, "-" turns the sign, "." starts
// the fraction of a single or double, Del clears it.
EditResult EditNumber(std::string& text, int key, int valueType, int width);
// Stores the typed number; false (nothing stored) when it lies outside the type's range.
bool StoreNumber(std::string_view text, int valueType, std::span<uint8_t> value);

}  // namespace kit
