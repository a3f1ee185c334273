#pragma once
// Forms: the fields laid over windows. A form is loaded into the kit's field
// slots, shared by all windows; its values live in the record the program
// registered for the window, which the fields edit in place. A window's form
// keeps its focus and entry cursor, so it picks up where it was when a
// window above it closes.
#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <span>

#include "kit/events.h"
#include "kit/window_stack.h"
#include "resources/model.h"

namespace kit {

constexpr int kMaxFields = 64;    // field slots shared by all windows

struct FieldSlot {
  bool used = false;
  resources::FieldRecord record;
};

class Forms {
 public:
  // The focused field's help topic goes to `helpTopic`; `beep` sounds when a
  // typed character cannot go into a field.
  Forms(WindowStack& screen, int& helpTopic, std::function<void()> beep)
      : screen_(screen), helpTopic_(helpTopic), beep_(std::move(beep)) {}

  void Reset();
  void SetMouse(bool on) { mouse_ = on; }
  void SetRecord(int window, std::span<uint8_t> record) { records_[window] = record; }
  // Replaces the window's fields with the form's. A window that is not open,
  // a field number used twice and no free slot end the program: the message
  // is written at the screen's top left and thrown as ProgramExit.
  void Load(const resources::Form& form, int window);
  // Draws the window's form and lets it take input.
  void Show(int window);
  // Both false when the window's form has no such field (or it cannot take the focus).
  bool SetFocus(int window, int field);
  bool SetFieldState(int window, int field, int state);
  // A rule a text entry field's whole value must keep: a key that would
  // break it is refused as it is typed (with the beep of any refused key).
  using ValueRule = std::function<bool(std::string_view value)>;
  void SetValueRule(int window, int field, ValueRule rule) { windows_[window].rules[field] = std::move(rule); }
  void SetEnterEndsEntry(int flag) { enterEndsEntry_ = enterEndsEntry_ || flag != 0; }
  int Focus(int window) const;
  int LastButton() const { return lastButton_; }

  // A key or click for the form of `window`: 0 when it takes none, else the event.
  int Input(int window, const kit::Input& in);
  // Fields are drawn over their window whenever it is drawn.
  void DrawOver(int window);
  void WindowClosed(int window);
  // The text cursor goes to the focused entry field of `window`'s form when
  // that form takes input, and is hidden otherwise.
  void PlaceCursor(int window);

 private:
  using FieldRecord = resources::FieldRecord;
  struct WindowForm {
    bool shown = false;
    int focus = 0;     // field number
    int cursor = 0;    // entry field: cursor cell within its value
    int scroll = 0;    // entry field: first value cell shown
    std::string number;   // number field: the number as typed so far
    std::map<int, ValueRule> rules;   // by field number
  };

  std::vector<int> Slots(int window) const;
  int SlotOf(int window, int field) const;
  const WindowForm* StateOf(int window) const;
  bool Active(int window) const;
  std::span<uint8_t> Value(const FieldRecord& f);
  bool Editable(const FieldRecord& f);
  void Draw(int slot);
  void DrawAll(int window);
  void Scroll(WindowForm& state, const FieldRecord& f);
  void FocusSlot(int window, int slot);
  int Step(int window, int step);
  int Choose(int window, int slot);
  int16_t Int16(const FieldRecord& f);
  void SetInt16(const FieldRecord& f, int16_t value);
  bool Checked(const FieldRecord& f);
  int ScrollBy(int slot, int step, bool toEnd);
  int HotKeyField(int window, int key);
  int ChooseByHotKey(int window, int key);   // 0 when no field has that hot key
  int EditNumberField(WindowForm& state, const FieldRecord& f, int key);
  int FieldAt(int window, int screenRow, int screenColumn, int& cell);
  int Key(int window, int key);
  int Click(int window, const kit::Input& in);
  [[noreturn]] void Fatal(const std::string& text);
  void FreeFields(int window);

  WindowStack& screen_;
  int& helpTopic_;
  std::function<void()> beep_;
  std::array<FieldSlot, kMaxFields + 1> fields_{};
  std::map<int, std::span<uint8_t>> records_;   // window -> its form record
  std::map<int, WindowForm> windows_;           // window -> its form
  bool insert_ = true;
  bool enterEndsEntry_ = false;
  bool mouse_ = false;
  int lastButton_ = 0;
  int cursorWindow_ = 0;                        // the window whose entry field has the cursor
};

}  // namespace kit
