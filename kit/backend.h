#pragma once
// What the kit needs of a terminal, and of the clock. Two implementations
// each: the terminal (kit/term) and the headless one for tests.
#include <cstdint>
#include <string>

#include "kit/video.h"

namespace kit {

// Keys: plain characters are their code page 437 code (Enter 13, Esc 27,
// Tab 9, Backspace 8); the others are 256 + the PC's scan code.
namespace key {
constexpr int Enter = 13, Esc = 27, Tab = 9, Backspace = 8;
constexpr int Ext = 256;
constexpr int F1 = Ext + 59, Home = Ext + 71, Up = Ext + 72, PgUp = Ext + 73, Left = Ext + 75,
              Right = Ext + 77, End = Ext + 79, Down = Ext + 80, PgDn = Ext + 81, Ins = Ext + 82,
              Del = Ext + 83, ShiftTab = Ext + 15, CtrlEnd = Ext + 117, CtrlHome = Ext + 119,
              CtrlPgUp = Ext + 132, CtrlPgDn = Ext + 118;
// Alt and a letter or digit: 256 + the PC's scan code for it, as the PC's
// keyboard gave them; 0 for any other key.
int AltKey(int ch);
// The letter (upper case) or digit of an Alt key, 0 for any other key.
int AltKeyLetter(int key);
}  // namespace key

struct Input {
  enum class Type { None, Key, MouseDown, MouseUp, Resize };
  Type type = Type::None;
  int key = 0;                  // Type::Key
  int row = 0, column = 0;      // mouse, screen position from 1
  bool right = false;           // mouse: the right button
};

struct CursorState {
  bool visible = false;
  int row = 1, column = 1;      // screen position from 1
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows video memory (only what changed since the last call) and the cursor.
  virtual void Present(const VideoMemory& video, const CursorState& cursor) = 0;
  // Waits up to timeoutMs (-1: no limit, 0: just look) for input.
  virtual Input Read(int timeoutMs) = 0;
  virtual void Beep() = 0;
  // Puts the terminal back as it was. Safe to call twice.
  virtual void Shutdown() = 0;
};

struct DateParts { int day = 1, month = 1, year = 1980, weekday = 0; };   // weekday 0 = Sunday
struct TimeParts { int hour = 0, minute = 0, second = 0, hundredths = 0; };

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateParts Date() = 0;
  virtual TimeParts Time() = 0;
  virtual int64_t Millis() = 0;         // monotonic
  virtual void Sleep(int ms) = 0;
};

// Local time of this machine.
class SystemClock : public Clock {
 public:
  DateParts Date() override;
  TimeParts Time() override;
  int64_t Millis() override;
  void Sleep(int ms) override;
};

}  // namespace kit
