// Forms over windows.
#include "kit/forms.h"

#include <algorithm>
#include <string>

#include "kit/form_edit.h"
#include "kit/form_look.h"
#include "kit/hot_key.h"

namespace kit {

void Forms::Reset() {
  for (FieldSlot& slot : fields_) slot = FieldSlot{};
  records_.clear();
  windows_.clear();
  insert_ = true;
  enterEndsEntry_ = false;
  lastButton_ = 0;
  cursorWindow_ = 0;
}

// Slots of a window's fields in form order: a load takes the lowest free
// slots one after the other, so slot order is field order.
std::vector<int> Forms::Slots(int window) const {
  std::vector<int> slots;
  for (int s = 1; s <= kMaxFields; ++s)
    if (fields_[s].used && fields_[s].record.window == window) slots.push_back(s);
  return slots;
}

int Forms::SlotOf(int window, int field) const {
  for (int s : Slots(window))
    if (fields_[s].record.fieldNumber == field) return s;
  return 0;
}

namespace {
bool Shown(const resources::FieldRecord& f) { return f.state >= 0 && FieldDrawn(f.kind); }
bool Reachable(const resources::FieldRecord& f) { return Shown(f); }
}  // namespace

const Forms::WindowForm* Forms::StateOf(int window) const {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

int Forms::Focus(int window) const {
  const WindowForm* state = StateOf(window);
  return state ? state->focus : 0;
}

// The form of `window` takes input only while it is shown, current and on top.
bool Forms::Active(int window) const {
  const WindowForm* state = StateOf(window);
  return WindowStack::Valid(window) && state && state->shown && screen_.IsOpen(window) &&
         screen_.At(window).shown && screen_.Top() == window;
}

// The bytes of a field's value inside its window's record; empty when the
// record is missing or the field's offset and size do not lie inside it.
std::span<uint8_t> Forms::Value(const FieldRecord& f) {
  const auto it = records_.find(f.window);
  if (it == records_.end() || f.offset < 0 || f.size <= 0) return {};
  const auto offset = static_cast<size_t>(f.offset), size = static_cast<size_t>(f.size);
  if (offset + size > it->second.size()) return {};
  return it->second.subspan(offset, size);
}

bool Forms::Editable(const FieldRecord& f) {
  return f.kind == kFieldEntry && IsTextValueType(f.valueType) && !Value(f).empty();
}

void Forms::Draw(int slot) {
  const FieldRecord& f = fields_[slot].record;
  if (!Shown(f)) return;
  const WindowForm* state = StateOf(f.window);
  const bool focused = state && state->focus == f.fieldNumber;
  FieldLook look;
  look.focused = focused;
  if (f.kind == kFieldEntry) {
    // Numbers and masked texts are not edited here, so they show blank
    // rather than as raw bytes.
    const auto value = IsTextValueType(f.valueType) ? Value(f) : std::span<uint8_t>{};
    look.value.assign(value.begin(), value.end());
    look.scroll = focused && state ? state->scroll : 0;
  }
  const auto rows = FieldCells(f, look);
  for (size_t i = 0; i < rows.size(); ++i) screen_.Write(f.window, f.row + static_cast<int>(i), f.column, rows[i]);
}

void Forms::DrawAll(int window) {
  for (int s : Slots(window)) Draw(s);
}

void Forms::PlaceCursor(int window) {
  const WindowForm* state = StateOf(window);
  const int slot = state ? SlotOf(window, state->focus) : 0;
  if (!Active(window) || slot == 0 || fields_[slot].record.kind != kFieldEntry) {
    if (cursorWindow_ != 0) screen_.HideCursor();
    cursorWindow_ = 0;
    return;
  }
  const FieldRecord& f = fields_[slot].record;
  const Window& win = screen_.At(window);
  const int row = win.row + 1 + (f.row - 1) - win.viewRow;
  const int column = win.column + 1 + (f.column - 1) - win.viewColumn + (state->cursor - state->scroll);
  const bool inside = row > win.row && row < win.row + win.rows - 1 && column > win.column &&
                      column < win.column + win.columns - 1;
  screen_.SetCursor(row, column, inside);
  cursorWindow_ = window;
}

// Keeps the cursor cell of the focused entry field within its shown width.
void Forms::Scroll(WindowForm& state, const FieldRecord& f) {
  const int width = std::max<int>(f.width, 1);
  if (state.cursor < state.scroll) state.scroll = state.cursor;
  if (state.cursor >= state.scroll + width) state.scroll = state.cursor - width + 1;
}

void Forms::FocusSlot(int window, int slot) {
  WindowForm& state = windows_[window];
  const int before = SlotOf(window, state.focus);
  state.focus = slot ? fields_[slot].record.fieldNumber : 0;
  state.cursor = 0;
  state.scroll = 0;
  if (slot) helpTopic_ = fields_[slot].record.helpTopic;
  if (state.shown) {
    if (before && before != slot) Draw(before);
    if (slot) Draw(slot);
  }
}

// Next or previous reachable field in form order, wrapping around.
int Forms::Step(int window, int step) {
  std::vector<int> slots;
  for (int s : Slots(window))
    if (Reachable(fields_[s].record)) slots.push_back(s);
  if (slots.empty()) return 0;
  const int now = SlotOf(window, windows_[window].focus);
  const auto it = std::find(slots.begin(), slots.end(), now);
  if (it == slots.end()) return step > 0 ? slots.front() : slots.back();
  const auto n = static_cast<int>(slots.size());
  const int index = (static_cast<int>(it - slots.begin()) + step % n + n) % n;
  return slots[static_cast<size_t>(index)];
}

int Forms::Choose(int window, int slot) {
  FocusSlot(window, slot);
  lastButton_ = fields_[slot].record.fieldNumber;
  return kEvButton;
}

int Forms::ButtonWithHotKey(int window, int key) {
  for (int s : Slots(window)) {
    const FieldRecord& f = fields_[s].record;
    if (Reachable(f) && IsButton(f.kind) && HotKeyMatches(f.hotKey, key)) return s;
  }
  return 0;
}

int Forms::FieldAt(int window, int screenRow, int screenColumn, int& cell) {
  const Window& win = screen_.At(window);
  if (screenRow <= win.row || screenRow >= win.row + win.rows - 1 || screenColumn <= win.column ||
      screenColumn >= win.column + win.columns - 1)
    return 0;
  const int row = screenRow - win.row + win.viewRow;          // content row from 1
  const int column = screenColumn - win.column + win.viewColumn;
  for (int s : Slots(window)) {
    const FieldRecord& f = fields_[s].record;
    if (!Reachable(f)) continue;
    const FieldSize size = SizeOf(f);
    if (row >= f.row && row < f.row + size.rows && column >= f.column && column < f.column + size.columns) {
      cell = column - f.column;
      return s;
    }
  }
  return 0;
}

int Forms::Key(int window, int key) {
  WindowForm& state = windows_[window];
  const int slot = SlotOf(window, state.focus);
  if (key == key::Tab || key == key::ShiftTab) {
    const int next = Step(window, key == key::Tab ? 1 : -1);
    if (next == 0) return 0;
    FocusSlot(window, next);
    return kEvKey;
  }
  if (slot == 0) return 0;
  const FieldRecord& f = fields_[slot].record;
  if (IsButton(f.kind)) {
    if (key == key::Enter) return Choose(window, slot);
    // No Alt in a terminal: on a button a letter is free to be a hot key.
    if (const int hot = ButtonWithHotKey(window, key)) return Choose(window, hot);
    return 0;
  }
  if (key == key::Enter) {
    if (enterEndsEntry_) return kEvEnter;
    if (const int next = Step(window, 1)) FocusSlot(window, next);
    return kEvKey;
  }
  if (!Editable(f)) return 0;
  const auto value = Value(f);
  EntryEdit edit{std::string(value.begin(), value.end()), state.cursor, insert_};
  const EditResult result = EditEntry(edit, key, f.valueType);
  if (result == EditResult::Ignored) return 0;
  if (result == EditResult::Refused && key >= ' ' && key <= 255 && beep_) beep_();
  if (result == EditResult::Changed) std::copy(edit.text.begin(), edit.text.end(), value.begin());
  insert_ = edit.insert;
  state.cursor = edit.cursor;
  Scroll(state, f);
  Draw(slot);
  return kEvKey;
}

int Forms::Click(int window, const kit::Input& in) {
  if (!mouse_) return 0;
  int cell = 0;
  const int slot = FieldAt(window, in.row, in.column, cell);
  if (slot == 0) return 0;
  const FieldRecord& f = fields_[slot].record;
  if (IsButton(f.kind)) return Choose(window, slot);
  FocusSlot(window, slot);
  WindowForm& state = windows_[window];
  const auto length = static_cast<int>(Value(f).size());
  state.cursor = std::clamp(cell, 0, std::max(length - 1, 0));
  Scroll(state, f);
  Draw(slot);
  return kEvClick;
}

void Forms::Fatal(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    screen_.Video().Put(1, 1 + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), 0x07});
  throw ProgramExit{0, text};
}

void Forms::FreeFields(int window) {
  for (int s = 1; s <= kMaxFields; ++s)
    if (fields_[s].used && fields_[s].record.window == window) fields_[s] = FieldSlot{};
}

void Forms::Load(const resources::Form& form, int window) {
  FreeFields(window);
  windows_.erase(window);
  if (!screen_.IsOpen(window)) Fatal("Window " + std::to_string(window) + "  not open");
  for (size_t k = 0; k < form.fields.size(); ++k) {
    const int number = form.fields[k].fieldNumber;
    if (SlotOf(window, number) != 0)
      Fatal("Button " + std::to_string(number) + "  is already in use in Window " + std::to_string(window) + " ");
    int slot = 1;
    while (slot <= kMaxFields && fields_[slot].used) ++slot;
    if (slot > kMaxFields)
      Fatal("Out of handles at button " + std::to_string(k + 1) + "  in window " + std::to_string(window) + " ");
    fields_[slot].used = true;
    fields_[slot].record = form.fields[k];
    fields_[slot].record.window = static_cast<int16_t>(window);
  }
}

void Forms::Show(int window) {
  if (!screen_.IsOpen(window)) return;
  WindowForm& state = windows_[window];
  state.shown = true;
  const int slot = SlotOf(window, state.focus);
  if (slot == 0 || !Reachable(fields_[slot].record))
    FocusSlot(window, Step(window, 1));
  else
    helpTopic_ = fields_[slot].record.helpTopic;
  DrawAll(window);
  PlaceCursor(window);
}

bool Forms::SetFocus(int window, int field) {
  const int slot = SlotOf(window, field);
  if (slot == 0 || !Reachable(fields_[slot].record)) return false;
  FocusSlot(window, slot);
  PlaceCursor(window);
  return true;
}

bool Forms::SetFieldState(int window, int field, int state) {
  const int slot = SlotOf(window, field);
  if (slot == 0) return false;
  fields_[slot].record.state = static_cast<int16_t>(state);
  const WindowForm* shown = StateOf(window);
  if (shown && shown->shown) Draw(slot);
  return true;
}

void Forms::DrawOver(int window) {
  const WindowForm* state = StateOf(window);
  if (state && state->shown) DrawAll(window);
}

void Forms::WindowClosed(int window) {
  FreeFields(window);
  records_.erase(window);
  windows_.erase(window);
  if (cursorWindow_ == window) {
    screen_.HideCursor();
    cursorWindow_ = 0;
  }
}

int Forms::Input(int window, const kit::Input& in) {
  if (!Active(window)) return 0;
  // The focus may belong to a form that was covered until now: F1 must
  // find its topic.
  if (const int slot = SlotOf(window, windows_[window].focus)) helpTopic_ = fields_[slot].record.helpTopic;
  int event = 0;
  if (in.type == Input::Type::Key) event = Key(window, in.key);
  if (in.type == Input::Type::MouseDown && !in.right) event = Click(window, in);
  if (event != 0) PlaceCursor(window);
  return event;
}

}  // namespace kit
