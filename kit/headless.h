#pragma once
// The kit without a terminal, for tests: video memory is read back directly,
// input comes from a script, and time is a fake clock that moves only when the
// kit waits or sleeps.
#include <deque>
#include <stdexcept>

#include "kit/backend.h"

namespace kit {

class FakeClock : public Clock {
 public:
  DateParts date{12, 12, 2026, 6};
  TimeParts time{13, 7, 0, 0};
  int64_t now = 0;   // milliseconds
  DateParts Date() override { return date; }
  TimeParts Time() override { return time; }
  int64_t Millis() override { return now; }
  void Sleep(int ms) override { now += ms; slept += ms; }
  int64_t slept = 0;
};

// Thrown when the kit waits for input and the script has nothing more: a test
// that forgot a key fails instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("input script exhausted") {}
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(FakeClock& clock) : clock_(clock) {}

  // Script: keys, clicks (screen row/column), and pauses of no input.
  HeadlessBackend& Key(int k);
  HeadlessBackend& Keys(std::string_view text);   // each byte a key
  HeadlessBackend& Click(int row, int column, bool right = false);
  HeadlessBackend& Idle(int ms = 1000);           // no input for that long

  void Present(const VideoMemory& video, const CursorState& cursor) override;
  Input Read(int timeoutMs) override;
  void Beep() override { ++beeps; }
  void Shutdown() override { ++shutdowns; }

  int beeps = 0;
  int shutdowns = 0;
  int presents = 0;
  CursorState cursor;
  // Read() with an empty script answers "no input" this many times (letting
  // idle events through), then throws ScriptExhausted.
  int idleAllowance = 3;

 private:
  struct Step { Input input; int idleMs = 0; };
  FakeClock& clock_;
  std::deque<Step> script_;
  int emptyReads_ = 0;
  int emptyPolls_ = 0;
};

}  // namespace kit
