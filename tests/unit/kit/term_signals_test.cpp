// The terminal is put back on the way out through a signal, a crash too, and
// even a crash that left no stack to run on. Each case runs in a child
// process whose standard output is a pipe: what the restore wrote arrives
// there, and the child must end the way the signal ends a program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "kit/term/signals.h"

namespace kit::term {
namespace {

constexpr char kRestore[] = "<restored>";

// Grows the stack until it overflows; the volatile frame keeps the compiler
// from turning the recursion into a loop.
int Overflow(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (frame[0] == -128 && depth < 0) return 0;   // never: only so that the compiler sees an end
  return Overflow(depth + 1) + frame[0];
}

struct Ending {
  std::string output;
  int signal = 0;   // the signal that ended the child, 0: it exited
};

Ending RunChild(const std::function<void()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    // A small stack overflows quickly.
    const rlimit limit{512 * 1024, 512 * 1024};
    setrlimit(RLIMIT_STACK, &limit);
    ArmRestore(kRestore);
    body();
    _exit(0);
  }
  close(pipeFds[1]);
  Ending ending;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) ending.output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  return ending;
}

TEST(TermSignals, RestoreThenEndAsTheSignalWould) {
  struct Case { const char* name; std::function<void()> body; int signal; };
  const Case cases[] = {
      {"Terminate", [] { raise(SIGTERM); }, SIGTERM},
      {"HangUp", [] { raise(SIGHUP); }, SIGHUP},
      {"Abort", [] { abort(); }, SIGABRT},
      {"BadAddress", [] { raise(SIGSEGV); }, SIGSEGV},
      {"StackOverflow", [] { Overflow(0); }, SIGSEGV},
  };
  for (const Case& c : cases) {
    const Ending ending = RunChild(c.body);
    EXPECT_EQ(ending.output, kRestore) << c.name;
    EXPECT_EQ(ending.signal, c.signal) << c.name;
  }
}

TEST(TermSignals, DisarmedTheSignalActsAloneAndNothingIsWritten) {
  const Ending ending = RunChild([] {
    DisarmRestore();
    raise(SIGTERM);
  });
  EXPECT_EQ(ending.output, "");
  EXPECT_EQ(ending.signal, SIGTERM);
}

}  // namespace
}  // namespace kit::term
