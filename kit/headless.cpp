// The scripted backend of the tests. Time moves only when the kit waits:
// a scripted pause elapses through the reads that wait on it.
#include "kit/headless.h"

#include <algorithm>

namespace kit {

namespace {
// Polls that find nothing in a row before a test is taken to be stuck.
constexpr int kPollAllowance = 1'000'000;
}  // namespace

HeadlessBackend& HeadlessBackend::Key(int k) {
  Step step;
  step.input.type = Input::Type::Key;
  step.input.key = k;
  script_.push_back(step);
  return *this;
}

HeadlessBackend& HeadlessBackend::Keys(std::string_view text) {
  for (char c : text) Key(static_cast<uint8_t>(c));
  return *this;
}

HeadlessBackend& HeadlessBackend::Click(int row, int column, bool right) {
  Step step;
  step.input.type = Input::Type::MouseDown;
  step.input.row = row;
  step.input.column = column;
  step.input.right = right;
  script_.push_back(step);
  step.input.type = Input::Type::MouseUp;
  script_.push_back(step);
  return *this;
}

HeadlessBackend& HeadlessBackend::Idle(int ms) {
  Step step;
  step.idleMs = std::max(ms, 0);
  script_.push_back(step);
  return *this;
}

void HeadlessBackend::Present(const VideoMemory&, const CursorState& shown) {
  ++presents;
  cursor = shown;
}

Input HeadlessBackend::Read(int timeoutMs) {
  if (script_.empty()) {
    // A poll does not wait, so it never hangs a test; a wait with nothing
    // left to give does, after letting a few idle events through.
    if (timeoutMs == 0) {
      if (++emptyPolls_ > kPollAllowance) throw ScriptExhausted();
      return Input{};
    }
    if (++emptyReads_ > idleAllowance) throw ScriptExhausted();
    if (timeoutMs > 0) clock_.now += timeoutMs;
    return Input{};
  }
  emptyReads_ = 0;
  emptyPolls_ = 0;
  Step& step = script_.front();
  if (step.idleMs == 0) {
    const Input input = step.input;
    script_.pop_front();
    return input;
  }
  // A pause: a wait sees as much of it as its timeout covers; a poll lets it
  // pass, as the program's own work would.
  const int elapsed = timeoutMs < 0 || timeoutMs == 0 ? step.idleMs : std::min(timeoutMs, step.idleMs);
  clock_.now += elapsed;   // waiting for input, not sleeping
  step.idleMs -= elapsed;
  if (step.idleMs == 0) script_.pop_front();
  return Input{};
}

}  // namespace kit
