// Forms: the buttons and entry fields laid over a window. A form is loaded
// into the kit's shared field slots; its values live in the record the
// program registered for the window, which the entry fields edit in place.
#include <algorithm>
#include <string>

#include "kit/form_edit.h"
#include "kit/form_look.h"
#include "kit/form_engine.h"
#include "kit/kit.h"
#include "resources/api_reader.h"

namespace kit {

// Gathers the form logic as static functions over a Kit. All state lives in kit.fields_, the
// shared slots, and kit.forms_, which holds per-window focus, cursor and scroll, the registered
// records and the kit-wide copies of focus, cursor and insert mode.
struct FormEngine {
  using FieldRecord = resources::FieldRecord;

  // Slots of a window's fields in form order: a load takes the lowest free
  // slots one after the other, so slot order is field order.
  static std::vector<int> Slots(const Kit& kit, int window) {
    std::vector<int> slots;
    // Slots run from 1, so 0 can stand for "no slot" in SlotOf, Step, FieldAt and
    // ButtonWithHotKey.
    for (int s = 1; s <= kMaxFields; ++s)
      if (kit.fields_[s].used && kit.fields_[s].record.window == window) slots.push_back(s);
    return slots;
  }

  static int SlotOf(const Kit& kit, int window, int field) {
    for (int s : Slots(kit, window))
      if (kit.fields_[s].record.fieldNumber == field) return s;
    return 0;
  }

  static bool Shown(const FieldRecord& f) { return f.state >= 0 && FieldDrawn(f.kind); }

  // Tab, hot keys, clicks and KitSetFocus all use this test; it accepts exactly the shown fields.
  static bool Reachable(const FieldRecord& f) { return Shown(f); }

  static FormWindowState* State(Kit& kit, int window) {
    auto it = kit.forms_.windows.find(window);
    return it == kit.forms_.windows.end() ? nullptr : &it->second;
  }

  // The form of `window` takes input only while it is shown, current and on top.
  static bool Active(Kit& kit, int window) {
    const FormWindowState* state = State(kit, window);
    // All of these must hold: a form state exists and is shown, the window is in range, open and
    // shown, and it is the top window.
    return window > 0 && window <= kMaxWindows && state && state->shown && kit.windows_[window].open &&
           kit.windows_[window].shown && kit.TopWindow() == window;
  }

  // The bytes of a field's value inside its window's record; empty when the
  // record is missing or the field's offset and size do not lie inside it.
  static std::span<uint8_t> Value(Kit& kit, const FieldRecord& f) {
    auto it = kit.forms_.records.find(f.window);
    if (it == kit.forms_.records.end() || f.offset < 0 || f.size <= 0) return {};
    const auto offset = static_cast<size_t>(f.offset), size = static_cast<size_t>(f.size);
    // A record of 30 bytes with offset 22 and size 10 needs 32 bytes, so the field gets an empty
    // span and shows and edits nothing.
    if (offset + size > it->second.size()) return {};
    return it->second.subspan(offset, size);
  }

  static bool Editable(Kit& kit, const FieldRecord& f) {
    // Only text entry fields whose value lies inside the record can be edited; keys on any other
    // field fall through as not taken.
    return f.kind == kFieldEntry && IsTextValueType(f.valueType) && !Value(kit, f).empty();
  }

  // Cells go into the window's contents and, where the window is visible, on screen.
  static void Put(Kit& kit, int window, int row, int column, const std::vector<Cell>& cells) {
    Window& win = kit.windows_[window];
    const int r = row - 1;
    // Rows and columns are 1-based. Cells left or right of the contents are clipped, and first and
    // count describe only the visible run passed on to ShowCells.
    if (r < 0 || r >= win.contentRows || cells.empty()) return;
    int first = -1, count = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      const int c = column - 1 + static_cast<int>(i);
      if (c < 0 || c >= win.contentColumns) continue;
      win.contents[static_cast<size_t>(r * win.contentColumns + c)] = cells[i];
      if (first < 0) first = c;
      ++count;
    }
    // A hidden window only has its stored contents updated.
    if (win.shown && count > 0) ShowCells(kit, window, r, first, count);
  }

  // A window under others is redrawn whole so the ones above stay intact.
  static void ShowCells(Kit& kit, int window, int row, int column, int count) {
    if (kit.TopWindow() == window)
      kit.DrawInterior(window, row, column, count);
    else
      kit.RedrawWindow(window);
  }

  static void Draw(Kit& kit, int slot) {
    const FieldRecord& f = kit.fields_[slot].record;
    if (!Shown(f)) return;
    const FormWindowState* state = State(kit, f.window);
    const bool focused = state && state->focus == f.fieldNumber;
    FieldLook look;
    look.focused = focused;
    if (f.kind == kFieldEntry) {
      // Numbers and masked texts are not edited here, so they show blank
      // rather than as raw bytes.
      const auto value = IsTextValueType(f.valueType) ? Value(kit, f) : std::span<uint8_t>{};
      look.value.assign(value.begin(), value.end());
      // Only the focused field keeps its scroll; the others always show their value from its first
      // byte.
      look.scroll = focused && state ? state->scroll : 0;
    }
    const auto rows = FieldCells(f, look);
    // FieldCells gives one cell row per field row, placed on successive content rows starting at
    // the field's own.
    for (size_t i = 0; i < rows.size(); ++i) Put(kit, f.window, f.row + static_cast<int>(i), f.column, rows[i]);
  }

  static void DrawAll(Kit& kit, int window) {
    for (int s : Slots(kit, window)) Draw(kit, s);
  }

  // The cursor sits in the focused entry field of the form that takes input,
  // and nowhere else.
  static void PlaceCursor(Kit& kit) {
    // Only the current window's form can own the cursor.
    const int window = kit.current_;
    const FormWindowState* state = State(kit, window);
    const int slot = state ? SlotOf(kit, window, state->focus) : 0;
    if (!Active(kit, window) || slot == 0 || kit.fields_[slot].record.kind != kFieldEntry) {
      // The cursor is hidden only if this engine placed it, so a cursor set by other code stays.
      if (kit.forms_.cursorWindow != 0) kit.HideCursor();
      kit.forms_.cursorWindow = 0;
      return;
    }
    const FieldRecord& f = kit.fields_[slot].record;
    const Window& win = kit.windows_[window];
    // Content position to screen: window top, plus one for the frame, plus the offset in the
    // contents, minus the view scroll. With win.row 5, f.row 3 and viewRow 0 the row is 8. The
    // column adds the cursor's place within the scrolled field.
    const int row = win.row + 1 + (f.row - 1) - win.viewRow;
    const int column = win.column + 1 + (f.column - 1) - win.viewColumn + (state->cursor - state->scroll);
    // The cursor counts as visible only strictly inside the frame.
    const bool inside = row > win.row && row < win.row + win.rows - 1 && column > win.column &&
                        column < win.column + win.columns - 1;
    kit.SetCursor(row, column, inside);
    kit.forms_.cursorWindow = window;
  }

  // Keeps the cursor cell of the focused entry field within its shown width.
  static void Scroll(FormWindowState& state, const FieldRecord& f) {
    const int width = std::max<int>(f.width, 1);
    // With width 10, scroll 0 and cursor 12, scroll becomes 3, so the cursor shows in the last
    // cell. A cursor left of the scroll pulls it back.
    if (state.cursor < state.scroll) state.scroll = state.cursor;
    if (state.cursor >= state.scroll + width) state.scroll = state.cursor - width + 1;
  }

  static void Focus(Kit& kit, int window, int slot) {
    // operator[] creates the window's state if it had none.
    FormWindowState& state = kit.forms_.windows[window];
    const int before = SlotOf(kit, window, state.focus);
    // Focus is kept as a field number, not a slot, so it survives slot reuse and is matched again
    // by SlotOf.
    state.focus = slot ? kit.fields_[slot].record.fieldNumber : 0;
    state.cursor = 0;
    state.scroll = 0;
    // The kit-wide copies follow only the current window.
    if (window == kit.current_) {
      kit.forms_.focus = state.focus;
      kit.forms_.cursor = 0;
    }
    if (slot) kit.SetHelpTopic(kit.fields_[slot].record.helpTopic);
    if (state.shown) {
      // The field that lost focus is redrawn without its focus look before the new one is drawn
      // with it.
      if (before && before != slot) Draw(kit, before);
      if (slot) Draw(kit, slot);
    }
  }

  // Next or previous reachable field in form order, wrapping around.
  static int Step(Kit& kit, int window, int step) {
    std::vector<int> slots;
    for (int s : Slots(kit, window))
      if (Reachable(kit.fields_[s].record)) slots.push_back(s);
    if (slots.empty()) return 0;
    const int now = SlotOf(kit, window, kit.forms_.windows[window].focus);
    auto it = std::find(slots.begin(), slots.end(), now);
    // When focus is on no reachable field, Tab goes to the first and Shift+Tab to the last.
    if (it == slots.end()) return step > 0 ? slots.front() : slots.back();
    const auto n = static_cast<int>(slots.size());
    // Adding n keeps the index non-negative: with 3 slots, index 0 and step -1 give (0 - 1 + 3) %
    // 3 = 2.
    const int index = (static_cast<int>(it - slots.begin()) + step % n + n) % n;
    return slots[static_cast<size_t>(index)];
  }

  static int Choose(Kit& kit, int window, int slot) {
    Focus(kit, window, slot);
    // The button number is kept for KitEvent(kEvButton) to report later.
    kit.lastButton_ = kit.fields_[slot].record.fieldNumber;
    kit.forms_.lastButton = kit.lastButton_;
    return kEvButton;
  }

  static int ButtonWithHotKey(Kit& kit, int window, int key) {
    // Space, control characters and extended keys are never hot keys.
    if (key <= ' ' || key > 255) return 0;
    for (int s : Slots(kit, window)) {
      const FieldRecord& f = kit.fields_[s].record;
      // The first matching button in form order wins.
      if (Reachable(f) && IsButton(f.kind) && f.hotKey != 0 && SameLetter(f.hotKey, key)) return s;
    }
    return 0;
  }

  static int FieldAt(Kit& kit, int window, int screenRow, int screenColumn, int& cell) {
    const Window& win = kit.windows_[window];
    if (screenRow <= win.row || screenRow >= win.row + win.rows - 1 || screenColumn <= win.column ||
        screenColumn >= win.column + win.columns - 1)
      return 0;
    // Screen to 1-based content coordinates: screenRow - win.row is 1 for the first interior row,
    // plus the view scroll.
    const int row = screenRow - win.row + win.viewRow;          // content row from 1
    const int column = screenColumn - win.column + win.viewColumn;
    for (int s : Slots(kit, window)) {
      const FieldRecord& f = kit.fields_[s].record;
      if (!Reachable(f)) continue;
      const FieldSize size = SizeOf(f);
      if (row >= f.row && row < f.row + size.rows && column >= f.column && column < f.column + size.columns) {
        // cell is the column offset inside the field, used by Click as the cursor position.
        cell = column - f.column;
        return s;
      }
    }
    return 0;
  }

  static int Key(Kit& kit, int window, int key) {
    FormWindowState& state = kit.forms_.windows[window];
    const int slot = SlotOf(kit, window, state.focus);
    // Tab and Shift+Tab move focus whatever kind of field, if any, has it.
    if (key == key::Tab || key == key::ShiftTab) {
      const int next = Step(kit, window, key == key::Tab ? 1 : -1);
      if (next == 0) return kEvNone;
      Focus(kit, window, next);
      return kEvKey;
    }
    // With nothing focused, keys other than Tab are not taken.
    if (slot == 0) return kEvNone;
    const FieldRecord& f = kit.fields_[slot].record;
    if (IsButton(f.kind)) {
      if (key == key::Enter) return Choose(kit, window, slot);
      // No Alt in a terminal: on a button a letter is free to be a hot key.
      if (const int hot = ButtonWithHotKey(kit, window, key)) return Choose(kit, window, hot);
      return kEvNone;
    }
    if (key == key::Enter) {
      // With enterEndsEntry set, Enter on an entry field is handed back as kEvEnter. Otherwise it
      // moves to the next reachable field, or stays put when there is none, and is taken either
      // way.
      if (kit.forms_.enterEndsEntry) return kEvEnter;
      if (const int next = Step(kit, window, 1)) Focus(kit, window, next);
      return kEvKey;
    }
    if (!Editable(kit, f)) return kEvNone;
    const auto value = Value(kit, f);
    EntryEdit edit{std::string(value.begin(), value.end()), state.cursor, kit.forms_.insert};
    // EditEntry works on a copy. Only a Changed result is written back over the record's bytes in
    // place.
    const EditResult result = EditEntry(edit, key, f.valueType);
    if (result == EditResult::Ignored) return kEvNone;
    // A refused printable key beeps, a refused control key is silent, and both are still taken.
    if (result == EditResult::Refused && key >= ' ' && key <= 255) kit.Beep();
    if (result == EditResult::Changed) std::copy(edit.text.begin(), edit.text.end(), value.begin());
    kit.forms_.insert = edit.insert;
    state.cursor = edit.cursor;
    kit.forms_.cursor = edit.cursor;
    Scroll(state, f);
    Draw(kit, slot);
    return kEvKey;
  }

  static int Click(Kit& kit, int window, const Input& in) {
    // While options_[1] is 0, this form takes no clicks.
    if (kit.options_[1] == 0) return kEvNone;
    int cell = 0;
    const int slot = FieldAt(kit, window, in.row, in.column, cell);
    if (slot == 0) return kEvNone;
    const FieldRecord& f = kit.fields_[slot].record;
    if (IsButton(f.kind)) return Choose(kit, window, slot);
    Focus(kit, window, slot);
    FormWindowState& state = kit.forms_.windows[window];
    const auto length = static_cast<int>(Value(kit, f).size());
    // The cursor is clamped to the value's last byte: for a length of 8, a click at cell 12 puts
    // it at 7. An empty value gives 0.
    state.cursor = std::clamp(cell, 0, std::max(length - 1, 0));
    Scroll(state, f);
    Draw(kit, slot);
    return kEvClick;
  }

  // The message is written at the screen's top-left and presented before the throw. The
  // ProgramExit carries code 0 and the same text, which main says again on the error output.
  [[noreturn]] static void Fatal(Kit& kit, const std::string& text) {
    kit.KitScreenWrite(1, 1, 0x07, text);
    kit.Present();
    throw ProgramExit{0, text};
  }

  static void FreeFields(Kit& kit, int window) {
    for (int s = 1; s <= kMaxFields; ++s)
      if (kit.fields_[s].used && kit.fields_[s].record.window == window) kit.fields_[s] = FieldSlot{};
  }
};

void PlaceFormCursor(Kit& kit) { FormEngine::PlaceCursor(kit); }

void Kit::KitSetFormData(int window, std::span<uint8_t> record) { forms_.records[window] = record; }

void Kit::KitLoadForm(std::string_view file, int form, int window) {
  errorCode_ = 0;
  // With no file callback, the reader gets nullopt and its error is reported.
  const auto loaded = resources::ReadForm(files_ ? files_(file) : std::nullopt, form);
  // A failed read changes nothing but errorCode_: the window's old fields and state stay.
  if (!loaded.value) {
    errorCode_ = loaded.error;
    return;
  }
  // The old fields and state are dropped before the window check, so a load into a closed window
  // also clears them before Fatal.
  FormEngine::FreeFields(*this, window);
  forms_.windows.erase(window);
  if (window < 1 || window > kMaxWindows || !windows_[window].open)
    FormEngine::Fatal(*this, "Window " + std::to_string(window) + "  not open");

  const auto& fields = loaded.value->fields;
  forms_.fieldCount[window] = static_cast<int>(fields.size());
  for (size_t k = 0; k < fields.size(); ++k) {
    const int number = fields[k].fieldNumber;
    // A field number already used by this window is fatal.
    if (FormEngine::SlotOf(*this, window, number) != 0)
      FormEngine::Fatal(*this, "Button " + std::to_string(number) + "  is already in use in Window " +
                                   std::to_string(window) + " ");
    // Taking the lowest free slot keeps slot order equal to field order, which Slots, Step and
    // ButtonWithHotKey rely on.
    int slot = 1;
    while (slot <= kMaxFields && fields_[slot].used) ++slot;
    if (slot > kMaxFields)
      FormEngine::Fatal(*this, "Out of handles at button " + std::to_string(k + 1) + "  in window " +
                                   std::to_string(window) + " ");
    fields_[slot].used = true;
    fields_[slot].record = fields[k];
    // The window is stamped on each copied record; Slots finds a window's fields by it.
    fields_[slot].record.window = static_cast<int16_t>(window);
  }
}

void Kit::KitShowForm() {
  const int window = current_;
  if (window < 1 || window > kMaxWindows || !windows_[window].open) return;
  FormWindowState& state = forms_.windows[window];
  state.shown = true;
  forms_.shown = true;
  const int slot = FormEngine::SlotOf(*this, window, state.focus);
  // A missing or unreachable focus moves to the first reachable field. When there is none, Step
  // gives 0 and Focus clears the focus.
  if (slot == 0 || !FormEngine::Reachable(fields_[slot].record))
    FormEngine::Focus(*this, window, FormEngine::Step(*this, window, 1));
  else
    SetHelpTopic(fields_[slot].record.helpTopic);
  forms_.focus = state.focus;
  FormEngine::DrawAll(*this, window);
  FormEngine::PlaceCursor(*this);
  Present();
}

void Kit::KitSetFocus(int field) {
  const int window = current_;
  const int slot = FormEngine::SlotOf(*this, window, field);
  if (slot == 0 || !FormEngine::Reachable(fields_[slot].record)) return;
  FormEngine::Focus(*this, window, slot);
  FormEngine::PlaceCursor(*this);
  Present();
}

void Kit::KitSetFieldState(int field, int state) {
  const int window = current_;
  const int slot = FormEngine::SlotOf(*this, window, field);
  if (slot == 0) return;
  fields_[slot].record.state = static_cast<int16_t>(state);
  const FormWindowState* shown = FormEngine::State(*this, window);
  if (shown && shown->shown) FormEngine::Draw(*this, slot);
  Present();
}

// The flag is sticky: a later call with 0 leaves it set.
void Kit::KitSetEnterEndsEntry(int flag) { forms_.enterEndsEntry = forms_.enterEndsEntry || flag != 0; }

void Kit::DrawForm(int window) {
  const FormWindowState* state = FormEngine::State(*this, window);
  if (state && state->shown) FormEngine::DrawAll(*this, window);
}

// Closing a window frees its slots, record, field count and state, and hides the cursor if it was
// in that window.
void Kit::FormsWindowClosed(int window) {
  FormEngine::FreeFields(*this, window);
  forms_.records.erase(window);
  forms_.fieldCount.erase(window);
  forms_.windows.erase(window);
  if (forms_.cursorWindow == window) {
    HideCursor();
    forms_.cursorWindow = 0;
  }
}

int Kit::FormInput(const Input& in) {
  const int window = current_;
  if (!FormEngine::Active(*this, window)) return kEvNone;
  // The focus may belong to a form that was covered until now: F1 must
  // find its topic.
  forms_.focus = forms_.windows[window].focus;
  // The focused field's help topic is set before the key is handled.
  if (const int slot = FormEngine::SlotOf(*this, window, forms_.focus)) SetHelpTopic(fields_[slot].record.helpTopic);
  int event = kEvNone;
  if (in.type == Input::Type::Key) event = FormEngine::Key(*this, window, in.key);
  // Right clicks are never the form's; they are left for KitEvent's own mapping.
  if (in.type == Input::Type::MouseDown && !in.right) event = FormEngine::Click(*this, window, in);
  // The cursor is placed again and the screen presented only when the form took the input.
  if (event != kEvNone) {
    FormEngine::PlaceCursor(*this);
    Present();
  }
  return event;
}

}  // namespace kit
