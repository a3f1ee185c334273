// Entry field editing. A value read from a form record may hold NULs where
// nothing was typed yet; they count as empty cells, and the first change turns
// them into blanks so the record always ends up blank-padded.
#include "kit/form_edit.h"

#include <algorithm>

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
  if (edit.text.empty()) return EditResult::Ignored;
  auto& text = edit.text;
  int& cursor = edit.cursor;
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
    case key::Backspace:
      if (cursor == 0) return EditResult::Refused;
      --cursor;
      text.erase(static_cast<size_t>(cursor), 1);
      text.push_back(' ');
      break;
    case key::Del:
      text.erase(static_cast<size_t>(cursor), 1);
      text.push_back(' ');
      break;
    default: {
      if (key < 0 || key > 255) return EditResult::Ignored;
      const auto ch = static_cast<unsigned char>(key);
      if (ch < 32 || ch == 127) return EditResult::Ignored;
      if (!AcceptsChar(valueType, ch)) return EditResult::Refused;
      if (edit.insert) {
        // Inserting never pushes a typed character off the end of the field.
        if (!IsEmptyCell(text.back())) return EditResult::Refused;
        text.pop_back();
        text.insert(text.begin() + cursor, static_cast<char>(ch));
      } else {
        text[static_cast<size_t>(cursor)] = static_cast<char>(ch);
      }
      cursor = std::min(cursor + 1, LastIndex(edit));
      break;
    }
  }
  Blank(text);
  text = ApplyValueType(std::move(text), valueType);
  return EditResult::Changed;
}

}  // namespace kit
