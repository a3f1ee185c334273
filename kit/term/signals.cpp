// Signal handlers may not call ncurses, so what they need is prepared once,
// in a fixed buffer, before they are installed: this file's state is the one
// place where the terminal is reachable from a signal.
#include "kit/term/signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace kit::term {

namespace {

// Room for the handlers to run after the program's own stack has overflowed.
constexpr size_t kAltStackSize = 64 * 1024;

struct RestoreState {
  char bytes[512] = {};
  alignas(16) char altStack[kAltStackSize] = {};
  bool altStackSet = false;
  size_t length = 0;
  termios line{};
  bool haveLine = false;
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t resumed = 0;
};

RestoreState& State() {
  static RestoreState state;
  return state;
}

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Restore() {
  RestoreState& s = State();
  if (!s.armed) return;
  s.armed = 0;
  size_t done = 0;
  while (done < s.length) {
    const ssize_t n = write(STDOUT_FILENO, s.bytes + done, s.length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (s.haveLine) tcsetattr(STDIN_FILENO, TCSANOW, &s.line);
}

// Installed with SA_RESETHAND | SA_NODEFER: raising again takes the
// default action at once (end, or end with a core dump).
void OnFatal(int signal) {
  Restore();
  raise(signal);
}

void OnContinue(int) { State().resumed = 1; }

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void SaveLineSettings() {
  RestoreState& s = State();
  s.haveLine = tcgetattr(STDIN_FILENO, &s.line) == 0;
}

// A stack overflow leaves no stack to run a handler on: crash handlers run on
// a stack of their own, so the terminal comes back even then.
void UseAlternateStack() {
  RestoreState& s = State();
  if (s.altStackSet) return;
  stack_t stack{};
  stack.ss_sp = s.altStack;
  stack.ss_size = sizeof s.altStack;
  stack.ss_flags = 0;
  s.altStackSet = sigaltstack(&stack, nullptr) == 0;
}

void ArmRestore(std::string_view bytes) {
  RestoreState& s = State();
  s.length = std::min(bytes.size(), sizeof s.bytes);
  std::memcpy(s.bytes, bytes.data(), s.length);
  s.armed = 1;
  UseAlternateStack();
  for (int signal : kEndSignals) Install(signal, OnFatal, SA_RESETHAND | SA_NODEFER);
  for (int signal : kCrashSignals) Install(signal, OnFatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  Install(SIGCONT, OnContinue, SA_RESTART);
}

void DisarmRestore() {
  RestoreState& s = State();
  s.armed = 0;
  for (int signal : kEndSignals) Install(signal, SIG_DFL, 0);
  for (int signal : kCrashSignals) Install(signal, SIG_DFL, 0);
  Install(SIGCONT, SIG_DFL, 0);
}

bool TakeResumed() {
  RestoreState& s = State();
  if (!s.resumed) return false;
  s.resumed = 0;
  return true;
}

}  // namespace kit::term
