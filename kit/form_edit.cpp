// Entry field editing. A value read from a form record may hold NULs where
// nothing was typed yet; they count as empty cells, and the first change turns
// them into blanks so the record always ends up blank-padded.
#include "kit/form_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "kit/backend.h"

namespace kit {
namespace {

bool IsEmptyCell(char c) { return c == ' ' || c == '\0'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

void Blank(std::string& text) { std::replace(text.begin(), text.end(), '\0', ' '); }

int LastIndex(const EntryEdit& edit) { return std::max(0, static_cast<int>(edit.text.size()) - 1); }

}  // namespace

bool IsTextValueType(int valueType) { return valueType >= 1 && valueType <= 5; }
bool IsNumberValueType(int valueType) { return valueType >= 6 && valueType <= 9; }

bool AcceptsChar(int valueType, unsigned char ch) {
  if (ch < 32 || ch == 127) return false;
  // Entry values end up inside the quotes of the program's file lines,
  // which escape nothing: a quote typed in would break its line.
  if (ch == '"') return false;
  // A blank is an empty cell of any text, and it separates numbers such as
  // the printer codes "27 15".
  if (valueType == 5) return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == ' ';
  return IsTextValueType(valueType);
}

std::string ApplyValueType(std::string text, int valueType) {
  switch (valueType) {
    case 2: {
      bool wordStart = true;
      for (char& c : text) {
        if (IsEmptyCell(c)) {
          wordStart = true;
          continue;
        }
        c = wordStart ? ToUpper(c) : ToLower(c);
        wordStart = false;
      }
      break;
    }
    case 3: std::transform(text.begin(), text.end(), text.begin(), ToUpper); break;
    case 4: std::transform(text.begin(), text.end(), text.begin(), ToLower); break;
    default: break;
  }
  return text;
}

EditResult EditEntry(EntryEdit& edit, int key, int valueType) {
  // An empty text has no cell for the cursor, so every key is ignored. The length of the text
  // never changes after this point: each removal below is matched by a blank pushed at the end.
  if (edit.text.empty()) return EditResult::Ignored;
  auto& text = edit.text;
  int& cursor = edit.cursor;
  // The cursor is pulled back into 0 .. length-1 before any key acts, so the indexing below stays
  // inside the text even if the caller left the cursor out of range.
  cursor = std::clamp(cursor, 0, LastIndex(edit));

  switch (key) {
    case key::Left:
      if (cursor == 0) return EditResult::Refused;
      --cursor;
      return EditResult::Moved;
    case key::Right:
      if (cursor == LastIndex(edit)) return EditResult::Refused;
      ++cursor;
      return EditResult::Moved;
    case key::Home:
      cursor = 0;
      return EditResult::Moved;
    case key::End: {
      // Just after the last character typed, or on the last cell when full.
      int end = static_cast<int>(text.size());
      while (end > 0 && IsEmptyCell(text[end - 1])) --end;
      cursor = std::min(end, LastIndex(edit));
      return EditResult::Moved;
    }
    case key::Ins:
      edit.insert = !edit.insert;
      return EditResult::Moved;
    // Removes the character before the cursor, so the rest of the text shifts left and a blank
    // refills the last cell.
    case key::Backspace:
      if (cursor == 0) return EditResult::Refused;
      --cursor;
      text.erase(static_cast<size_t>(cursor), 1);
      text.push_back(' ');
      break;
    // Removes the character under the cursor and shifts the tail left, so the cursor stays where
    // it is.
    case key::Del:
      text.erase(static_cast<size_t>(cursor), 1);
      text.push_back(' ');
      break;
    default: {
      // Codes above 255 are scan-code keys that this editor does not handle, so they are Ignored
      // rather than Refused.
      if (key < 0 || key > 255) return EditResult::Ignored;
      const auto ch = static_cast<unsigned char>(key);
      // Control characters count as not editing at all, whereas a printable character the value
      // type rejects is Refused.
      if (ch < 32 || ch == 127) return EditResult::Ignored;
      if (!AcceptsChar(valueType, ch)) return EditResult::Refused;
      if (edit.insert) {
        // Inserting never pushes a typed character off the end of the field.
        if (!IsEmptyCell(text.back())) return EditResult::Refused;
        // Dropping the empty last cell before inserting keeps the text at its fixed length.
        text.pop_back();
        text.insert(text.begin() + cursor, static_cast<char>(ch));
      } else {
        text[static_cast<size_t>(cursor)] = static_cast<char>(ch);
      }
      // The cursor advances but stops on the last cell, so typing into a full field keeps
      // overwriting that cell.
      cursor = std::min(cursor + 1, LastIndex(edit));
      break;
    }
  }
  // After any change the NULs of an untouched record become blanks. This happens before casing, so
  // a NUL also counts as a word break for type 2.
  Blank(text);
  // Casing is applied to the whole text again, not just the typed character. This is because an
  // erase or insert can move a letter to or from the start of a word.
  text = ApplyValueType(std::move(text), valueType);
  return EditResult::Changed;
}

// ---- masked texts ---------------------------------------------------------

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return IsLower(static_cast<char>(c)) || IsUpper(static_cast<char>(c)); }

// The next cell taking input from `from` going `step`; -1 when there is none.
int NextInput(std::string_view mask, int from, int step) {
  // The scan starts one step past `from`. Passing -1 with step 1 therefore starts at cell 0, and
  // passing the mask length with step -1 starts at the last cell.
  for (int i = from + step; i >= 0 && i < static_cast<int>(mask.size()); i += step)
    if (IsMaskInput(mask[static_cast<size_t>(i)])) return i;
  return -1;
}

}  // namespace

bool IsMaskInput(char maskChar) {
  switch (maskChar) {
    case '9': case '#': case 'A': case 'a': case 'N': case 'L': case 'X': return true;
    default: return false;
  }
}

char MaskTakes(char maskChar, unsigned char ch) {
  // Control characters are refused first. This also means the "L" case never looks up a NUL, which
  // strchr would find at the end of its string.
  if (ch < 32 || ch == 127) return 0;
  // A blank is taken by every input cell, so Backspace and Del can empty any cell.
  if (ch == ' ') return ' ';
  const char c = static_cast<char>(ch);
  switch (maskChar) {
    case '9': return IsDigit(ch) ? c : 0;
    case '#': return IsDigit(ch) || c == '-' || c == '.' ? c : 0;
    case 'A': return IsLetter(ch) ? ToUpper(c) : 0;
    case 'a': return IsLetter(ch) ? ToLower(c) : 0;
    case 'N': return IsLetter(ch) || IsDigit(ch) ? c : 0;
    case 'L': return std::strchr("TtFfYyNn", c) != nullptr ? c : 0;
    case 'X': return c;
    default: return 0;
  }
}

std::string MaskedText(std::string_view value, std::string_view mask) {
  // Cells start blank, so value cells past the value's end, and NUL cells, show as blanks. For
  // example, mask "99/99" with value "1" gives "1/  " plus one more blank, that is "1 /  ".
  std::string text(mask.size(), ' ');
  for (size_t i = 0; i < mask.size(); ++i) {
    if (!IsMaskInput(mask[i])) {
      text[i] = mask[i];
    } else if (i < value.size() && value[i] != '\0') {
      text[i] = value[i];
    }
  }
  return text;
}

// With no input cell, NextInput gives -1, which is raised to 0.
int FirstMaskInput(std::string_view mask) { return std::max(NextInput(mask, -1, 1), 0); }

EditResult EditMasked(EntryEdit& edit, int key, std::string_view mask) {
  // A mask with no input cell would leave the cursor nowhere to rest.
  if (mask.empty() || NextInput(mask, -1, 1) < 0) return EditResult::Ignored;
  // The value is cut or blank-padded to exactly the mask's length, so every cell the mask has can
  // be written below.
  edit.text.resize(mask.size(), ' ');
  int& cursor = edit.cursor;
  // A cursor that is out of range or sitting on a literal mask character is moved to the first
  // input cell.
  if (cursor < 0 || cursor >= static_cast<int>(mask.size()) || !IsMaskInput(mask[static_cast<size_t>(cursor)]))
    cursor = FirstMaskInput(mask);
  const auto moveTo = [&](int to) {
    if (to < 0) return EditResult::Refused;
    cursor = to;
    return EditResult::Moved;
  };
  switch (key) {
    case key::Left: return moveTo(NextInput(mask, cursor, -1));
    case key::Right: return moveTo(NextInput(mask, cursor, 1));
    case key::Home: return moveTo(NextInput(mask, -1, 1));
    case key::End: return moveTo(NextInput(mask, static_cast<int>(mask.size()), -1));
    case key::Backspace: {
      // Backspace steps back to the previous input cell, skipping literals, and blanks that cell.
      // At the first input cell there is nowhere to go, so it is Refused.
      const int before = NextInput(mask, cursor, -1);
      if (before < 0) return EditResult::Refused;
      cursor = before;
      edit.text[static_cast<size_t>(cursor)] = ' ';
      break;
    }
    case key::Del: edit.text[static_cast<size_t>(cursor)] = ' '; break;
    default: {
      if (key < 32 || key > 255 || key == 127) return EditResult::Ignored;
      const char stored = MaskTakes(mask[static_cast<size_t>(cursor)], static_cast<unsigned char>(key));
      if (stored == 0) return EditResult::Refused;
      edit.text[static_cast<size_t>(cursor)] = stored;
      // When no later input cell exists, the cursor stays on the last one, so further typing
      // overwrites it.
      if (const int next = NextInput(mask, cursor, 1); next >= 0) cursor = next;
      break;
    }
  }
  // This rewrites the literal cells from the mask, so they hold the mask's characters whatever the
  // value held there before.
  edit.text = MaskedText(edit.text, mask);
  return EditResult::Changed;
}

// ---- numbers ------------------------------------------------------------------

namespace {

template <typename T>
T Load(std::span<const uint8_t> value) {
  // A span too short for T yields zero.
  T number{};
  if (value.size() >= sizeof number) std::memcpy(&number, value.data(), sizeof number);   // the PC's byte order is ours
  return number;
}

template <typename T>
void Keep(T number, std::span<uint8_t> value) {
  if (value.size() >= sizeof number) std::memcpy(value.data(), &number, sizeof number);
}

size_t ValueBytes(int valueType) {
  switch (valueType) {
    case 6: return 2;
    case 7: case 8: return 4;
    case 9: return 8;
    default: return 0;
  }
}

}  // namespace

std::string NumberText(std::span<const uint8_t> value, int valueType, int decimals) {
  if (value.size() < ValueBytes(valueType)) return {};
  // The largest double has 309 digits before the point. With a sign, the point and 15 places, it
  // still fits in 400 characters.
  char text[400];
  // The number of decimal places is kept between 0 and 15.
  const int places = std::clamp(decimals, 0, 15);
  switch (valueType) {
    case 6: return std::to_string(Load<int16_t>(value));
    case 7: return std::to_string(Load<int32_t>(value));
    case 8: std::snprintf(text, sizeof text, "%.*f", places, static_cast<double>(Load<float>(value))); return text;
    case 9: std::snprintf(text, sizeof text, "%.*f", places, Load<double>(value)); return text;
    default: return {};
  }
}

std::string FormatNumber(std::span<const uint8_t> value, int valueType, int decimals, int width) {
  const std::string text = NumberText(value, valueType, decimals);
  const auto cells = static_cast<size_t>(std::max(width, 0));
  // A number wider than its field is not cut: width 5 with text "-12.50" gives "*****". A short
  // span gives empty text, which shows as all blanks.
  if (text.size() > cells) return std::string(cells, '*');
  return std::string(cells - text.size(), ' ') + text;
}

EditResult EditNumber(std::string& text, int key, int valueType, int width) {
  // The width counts every character, the sign and the point included. A width below 1 still
  // allows one character.
  const auto room = static_cast<size_t>(std::max(width, 1));
  switch (key) {
    case key::Backspace:
      // An empty text has nothing to take back, so Backspace is Refused.
      if (text.empty()) return EditResult::Refused;
      text.pop_back();
      return EditResult::Changed;
    case key::Del:
      text.clear();
      return EditResult::Changed;
    default: break;
  }
  if (key < 32 || key > 255 || key == 127) return EditResult::Ignored;
  const char c = static_cast<char>(key);
  if (IsDigit(static_cast<unsigned char>(c))) {
    if (text.size() >= room) return EditResult::Refused;
    text += c;
    return EditResult::Changed;
  }
  if (c == '-') {
    // "-" toggles the sign. Removing it always works, but adding it needs a free cell.
    if (!text.empty() && text.front() == '-') {
      text.erase(0, 1);
    } else {
      if (text.size() >= room) return EditResult::Refused;
      text.insert(0, 1, '-');
    }
    return EditResult::Changed;
  }
  // Only singles and doubles take a point, and only one point, and only while there is room for
  // it.
  if (c == '.' && (valueType == 8 || valueType == 9) && text.find('.') == std::string::npos && text.size() < room) {
    text += '.';
    return EditResult::Changed;
  }
  return EditResult::Refused;
}

bool StoreNumber(std::string_view text, int valueType, std::span<uint8_t> value) {
  if (value.size() < ValueBytes(valueType)) return false;
  const std::string digits(text);
  // Texts holding no digit yet, such as "-" or ".", are stored as zero.
  const bool blank = digits.empty() || digits == "-" || digits == "." || digits == "-.";
  switch (valueType) {
    case 6: case 7: {
      // strtoll reads the leading number and clamps on overflow. An out-of-range result then fails
      // the checks below, so for example "40000" as type 6 returns false and the value is left
      // untouched.
      const long long n = blank ? 0 : std::strtoll(digits.c_str(), nullptr, 10);
      if (valueType == 6) {
        if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max()) return false;
        Keep(static_cast<int16_t>(n), value);
      } else {
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
        Keep(static_cast<int32_t>(n), value);
      }
      return true;
    }
    case 8: {
      const double n = blank ? 0 : std::strtod(digits.c_str(), nullptr);
      // strtod returns an infinity on overflow, which also fails this check.
      if (std::fabs(n) > std::numeric_limits<float>::max()) return false;
      Keep(static_cast<float>(n), value);
      return true;
    }
    case 9: {
      const double n = blank ? 0 : std::strtod(digits.c_str(), nullptr);
      if (!std::isfinite(n)) return false;
      Keep(n, value);
      return true;
    }
    default: return false;
  }
}

}  // namespace kit
