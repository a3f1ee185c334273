#pragma once
// Crashes on purpose: an operation run in a child process that ends, as a
// kill or a power cut would leave it, just before its n-th step that changes
// the disk (an open for writing, a write, a sync, a rename, a delete, a
// command). Nothing of the child runs after that point: no destructor, no
// buffered write.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "dos/dos.h"

namespace testsupport {

enum class Cut { Cut, Finished, Failed };

// Runs `operation` against `dos` in a child that ends before step `n` (from
// 1). Finished: the operation had fewer steps and ran to its end. Failed: it
// threw, or the child ended some other way. `at` gets the cut step's name.
inline Cut RunCutAt(dos::Dos& dos, int n, const std::function<void()>& operation,
                    std::string* at = nullptr) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return Cut::Failed;
  pid_t child = ::fork();
  if (child < 0) return Cut::Failed;
  if (child == 0) {
    ::close(pipeFds[0]);
    int step = 0;
    dos.SetFaultHook([&](std::string_view name) {
      if (++step == n) {
        (void)!::write(pipeFds[1], name.data(), name.size());
        ::_exit(77);
      }
    });
    try {
      operation();
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string name;
  char buffer[64];
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) name.append(buffer, got);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (at) *at = name;
  if (!WIFEXITED(status)) return Cut::Failed;
  switch (WEXITSTATUS(status)) {
    case 77: return Cut::Cut;
    case 0: return Cut::Finished;
    default: return Cut::Failed;
  }
}

// Runs `operation` against `dos` in a child that stops just before step
// `n` and stays there, alive and holding whatever it holds, while `meanwhile`
// runs here; then it goes on (or is killed with SIGKILL when `kill`).
// Finished: it had fewer steps. Cut: it was held (and went on to its end,
// or was killed). Failed: it threw or ended otherwise.
inline Cut RunHeldAt(dos::Dos& dos, int n, const std::function<void()>& operation,
                     const std::function<void()>& meanwhile, bool kill = false) {
  int held[2], go[2];
  if (::pipe(held) != 0 || ::pipe(go) != 0) return Cut::Failed;
  pid_t child = ::fork();
  if (child < 0) return Cut::Failed;
  if (child == 0) {
    ::close(held[0]);
    ::close(go[1]);
    int step = 0;
    dos.SetFaultHook([&](std::string_view) {
      if (++step == n) {
        (void)!::write(held[1], "h", 1);
        char c;
        (void)!::read(go[0], &c, 1);
      }
    });
    try {
      operation();
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(step >= n ? 77 : 0);
  }
  ::close(held[1]);
  ::close(go[0]);
  char c;
  const bool wasHeld = ::read(held[0], &c, 1) == 1;
  if (wasHeld) {
    meanwhile();
    if (kill) ::kill(child, SIGKILL);
  }
  ::close(go[1]);
  ::close(held[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (kill && wasHeld) return Cut::Cut;
  if (!WIFEXITED(status)) return Cut::Failed;
  switch (WEXITSTATUS(status)) {
    case 77: return Cut::Cut;
    case 0: return Cut::Finished;
    default: return Cut::Failed;
  }
}

}  // namespace testsupport
