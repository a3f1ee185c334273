// Forms over windows.
#include "kit/forms.h"

#include <algorithm>
#include <string>

#include "kit/form_edit.h"
#include "kit/form_look.h"
#include "kit/hot_key.h"
#include "resources/model.h"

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
  if (f.kind != kFieldEntry || Value(f).empty()) return false;
  return IsTextValueType(f.valueType) || IsNumberValueType(f.valueType) || !resources::EditMask(f.valueType).empty();
}

// Check boxes, option buttons and scroll bars keep a 16-bit integer.
int16_t Forms::Int16(const FieldRecord& f) {
  const auto value = Value(f);
  if (value.size() < 2) return 0;
  return static_cast<int16_t>(value[0] | (value[1] << 8));
}

void Forms::SetInt16(const FieldRecord& f, int16_t number) {
  const auto value = Value(f);
  if (value.size() < 2) return;
  value[0] = static_cast<uint8_t>(number & 0xFF);
  value[1] = static_cast<uint8_t>((static_cast<uint16_t>(number) >> 8) & 0xFF);
}

// A check box is checked while its value is not 0; the options of a group
// share one value, the field number of the chosen one.
bool Forms::Checked(const FieldRecord& f) {
  if (f.kind == kFieldCheckBox) return Int16(f) != 0;
  return f.kind == kFieldOption && Int16(f) == f.fieldNumber;
}

void Forms::Draw(int slot) {
  const FieldRecord& f = fields_[slot].record;
  if (!Shown(f)) return;
  const WindowForm* state = StateOf(f.window);
  const bool focused = state && state->focus == f.fieldNumber;
  FieldLook look;
  look.focused = focused;
  if (f.kind == kFieldEntry) {
    const auto value = Value(f);
    const std::string_view mask = resources::EditMask(f.valueType);
    if (IsTextValueType(f.valueType)) {
      look.value.assign(value.begin(), value.end());
    } else if (IsNumberValueType(f.valueType) && !value.empty()) {
      const int width = std::max<int>(f.width, 0);
      if (focused && state) {
        const std::string shown = state->number.empty() ? "0" : state->number;
        look.value = std::string(static_cast<size_t>(std::max(width - static_cast<int>(shown.size()), 0)), ' ') + shown;
      } else {
        look.value = FormatNumber(value, f.valueType, f.decimals, width);
      }
    } else if (!mask.empty() && !value.empty()) {
      look.value = MaskedText(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()), mask);
    }
    // Masked types without a mask show blank rather than raw bytes.
    look.scroll = focused && state ? state->scroll : 0;
  }
  look.checked = Checked(f);
  if (IsScrollBar(f.kind)) look.position = Int16(f);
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
  // A number is typed at the field's right end.
  const int cell = IsNumberValueType(f.valueType) ? std::max<int>(f.width - 1, 0) : state->cursor - state->scroll;
  const int row = win.row + 1 + (f.row - 1) - win.viewRow;
  const int column = win.column + 1 + (f.column - 1) - win.viewColumn + cell;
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
  state.number.clear();
  if (slot && fields_[slot].record.kind == kFieldEntry) {
    const FieldRecord& f = fields_[slot].record;
    state.cursor = FirstMaskInput(resources::EditMask(f.valueType));
    if (IsNumberValueType(f.valueType)) {
      // Editing starts from the number without its trailing zeros, a zero from nothing.
      std::string text = NumberText(Value(f), f.valueType, f.decimals);
      if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
      }
      if (text == "0" || text == "-0") text.clear();
      state.number = text;
    }
  }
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

// Choosing a button reports it; choosing a check box turns it over and an
// option button makes it its group's choice, and both report themselves as
// a button does, so the program may follow the change.
int Forms::Choose(int window, int slot) {
  FocusSlot(window, slot);
  const FieldRecord& f = fields_[slot].record;
  if (f.kind == kFieldCheckBox) {
    SetInt16(f, Checked(f) ? 0 : 1);
    Draw(slot);
  } else if (f.kind == kFieldOption) {
    SetInt16(f, f.fieldNumber);
    for (int s : Slots(window)) {
      const FieldRecord& g = fields_[s].record;
      if (g.kind == kFieldOption && (s == slot || (f.group > 0 && g.group == f.group))) Draw(s);
    }
  }
  lastButton_ = f.fieldNumber;
  return kEvButton;
}

// Moves a scroll bar's thumb by `step` cells, or to the end `step` points at.
// A change reports the bar as a button does; a thumb already at the end
// takes the key and reports nothing.
int Forms::ScrollBy(int slot, int step, bool toEnd) {
  const FieldRecord& f = fields_[slot].record;
  const int last = ScrollTrack(f) - 1;
  const int now = std::clamp<int>(Int16(f), 0, last);
  const int next = toEnd ? (step < 0 ? 0 : last) : std::clamp(now + step, 0, last);
  if (next == Int16(f)) return kEvKey;
  SetInt16(f, static_cast<int16_t>(next));
  Draw(slot);
  lastButton_ = f.fieldNumber;
  return kEvButton;
}

// The field a typed letter chooses: buttons, check boxes and option buttons
// are chosen, a scroll bar takes the focus.
int Forms::HotKeyField(int window, int key) {
  for (int s : Slots(window)) {
    const FieldRecord& f = fields_[s].record;
    if (Reachable(f) && f.kind != kFieldEntry && HotKeyMatches(f.hotKey, key)) return s;
  }
  return 0;
}

int Forms::EditNumberField(WindowForm& state, const FieldRecord& f, int key) {
  std::string text = state.number;
  const EditResult result = EditNumber(text, key, f.valueType, f.width);
  if (result == EditResult::Ignored) return 0;
  if (result == EditResult::Changed && StoreNumber(text, f.valueType, Value(f))) {
    state.number = text;
  } else if (key >= ' ' && key <= 255 && beep_) {
    beep_();   // no room, not a number, or out of the type's range
  }
  return kEvKey;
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
      cell = f.kind == kFieldVScroll ? row - f.row : column - f.column;
      return s;
    }
  }
  return 0;
}

int Forms::ChooseByHotKey(int window, int key) {
  const int hot = HotKeyField(window, key);
  if (hot == 0) return 0;
  if (IsScrollBar(fields_[hot].record.kind)) {
    FocusSlot(window, hot);
    return kEvKey;
  }
  return Choose(window, hot);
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
  // Alt and a letter is the button's hot key wherever the focus is, in an
  // entry field too, where the letter alone is typed into the field.
  if (key::AltKeyLetter(key) != 0) return ChooseByHotKey(window, key);
  if (f.kind != kFieldEntry) {
    const bool toggles = f.kind == kFieldCheckBox || f.kind == kFieldOption;
    if (key == key::Enter && !IsScrollBar(f.kind)) return Choose(window, slot);
    if (key == ' ' && toggles) return Choose(window, slot);
    if (IsScrollBar(f.kind)) {
      const bool vertical = f.kind == kFieldVScroll;
      const int page = ScrollTrack(f);
      switch (key) {
        case key::Up: case key::Left: return (key == key::Up) == vertical ? ScrollBy(slot, -1, false) : 0;
        case key::Down: case key::Right: return (key == key::Down) == vertical ? ScrollBy(slot, 1, false) : 0;
        case key::PgUp: return ScrollBy(slot, -page, false);
        case key::PgDn: return ScrollBy(slot, page, false);
        case key::Home: return ScrollBy(slot, -1, true);
        case key::End: return ScrollBy(slot, 1, true);
        default: break;
      }
    }
    // Off an entry field a letter alone is free to be a hot key.
    return ChooseByHotKey(window, key);
  }
  if (key == key::Enter) {
    if (enterEndsEntry_) return kEvEnter;
    if (const int next = Step(window, 1)) FocusSlot(window, next);
    return kEvKey;
  }
  if (!Editable(f)) return 0;
  if (IsNumberValueType(f.valueType)) {
    const int event = EditNumberField(state, f, key);
    if (event != 0) Draw(slot);
    return event;
  }
  const auto value = Value(f);
  EntryEdit edit{std::string(value.begin(), value.end()), state.cursor, insert_};
  const std::string_view mask = resources::EditMask(f.valueType);
  const EditResult result = mask.empty() ? EditEntry(edit, key, f.valueType) : EditMasked(edit, key, mask);
  if (result == EditResult::Ignored) return 0;
  if (result == EditResult::Changed) {
    const auto rule = state.rules.find(f.fieldNumber);
    if (rule != state.rules.end() && rule->second && !rule->second(edit.text)) {
      if (key >= ' ' && key <= 255 && beep_) beep_();
      return kEvKey;
    }
  }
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
  if (f.kind != kFieldEntry && !IsScrollBar(f.kind)) return Choose(window, slot);
  if (IsScrollBar(f.kind)) {
    // The arrows step; a click on the track puts the thumb there.
    FocusSlot(window, slot);
    const int track = ScrollTrack(f);
    if (cell == 0) return ScrollBy(slot, -1, false);
    if (cell >= track + 1) return ScrollBy(slot, 1, false);
    return ScrollBy(slot, cell - 1 - std::clamp<int>(Int16(f), 0, track - 1), false);
  }
  FocusSlot(window, slot);
  WindowForm& state = windows_[window];
  const auto length = static_cast<int>(Value(f).size());
  state.cursor = std::clamp(cell, 0, std::max(length - 1, 0));
  if (const std::string_view mask = resources::EditMask(f.valueType); !mask.empty()) {
    // A click on one of the mask's own characters lands on the next cell that takes input.
    while (state.cursor < static_cast<int>(mask.size()) - 1 && !IsMaskInput(mask[static_cast<size_t>(state.cursor)]))
      ++state.cursor;
  }
  Scroll(state, f);
  Draw(slot);
  return kEvClick;
}

void Forms::Fatal(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    screen_.Video().Put(1, 1 + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), 0x07});
  throw ProgramExit{1, text};   // an end on a failure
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
