/*
 * Checks UsableTerminal against real file descriptors: a pseudo-terminal, both ends of a pipe and
 * /dev/null, opened fresh by Ends for each case. In this table it must answer true only for the
 * xterm case with the pseudo-terminal as both input and output, and false when either end is a
 * pipe or /dev/null, or when TERM is dumb, unknown, empty or unset. Whenever it answers false it
 * must fill why with one non-empty line, and leave why empty when it answers true.
 */
#include "kit/term/needs_terminal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace kit::term {
namespace {

// A pseudo-terminal, a pipe and a plain file, made for each test.
class Ends {
 public:
  Ends() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The slave side is opened only when every step on the master succeeds; otherwise pty stays -1
    // and the test stops at its assertion.
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
      pty = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    int fds[2];
    if (::pipe(fds) == 0) {
      pipeIn = fds[0];
      pipeOut = fds[1];
    }
    nul = ::open("/dev/null", O_RDWR);
  }
  ~Ends() {
    // Descriptors that failed to open are still -1 and are skipped.
    for (int fd : {pty, master_, pipeIn, pipeOut, nul})
      if (fd >= 0) ::close(fd);
  }
  int pty = -1, pipeIn = -1, pipeOut = -1, nul = -1;

 private:
  int master_ = -1;
};

enum End { Pty, PipeIn, PipeOut, Null };

struct Case {
  const char* name;
  End input, output;
  const char* term;  // nullptr: not set
  bool usable;
};

class UsableTerminalTest : public testing::TestWithParam<Case> {};

TEST_P(UsableTerminalTest, WantsATerminalThatCanPlaceTheCursor) {
  Ends ends;
  ASSERT_GE(ends.pty, 0);
  auto fd = [&](End e) {
    switch (e) {
      case Pty: return ends.pty;
      case PipeIn: return ends.pipeIn;
      case PipeOut: return ends.pipeOut;
      case Null: return ends.nul;
    }
    return -1;
  };
  std::string why;
  EXPECT_EQ(UsableTerminal(fd(GetParam().input), fd(GetParam().output), GetParam().term, why),
            GetParam().usable);
  if (GetParam().usable) {
    EXPECT_EQ(why, "");
  } else {
    EXPECT_NE(why, "");
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsableTerminalTest,
    testing::Values(Case{"Xterm", Pty, Pty, "xterm", true},
                    Case{"OutputIntoAPipe", Pty, PipeOut, "xterm", false},
                    Case{"InputFromAPipe", PipeIn, Pty, "xterm", false},
                    Case{"InputAtEnd", Null, Pty, "xterm", false},
                    Case{"NoTerminalAtAll", Null, Null, "xterm", false},
                    Case{"Dumb", Pty, Pty, "dumb", false},
                    Case{"Unknown", Pty, Pty, "no-such-terminal-here", false},
                    Case{"TermEmpty", Pty, Pty, "", false},
                    Case{"TermNotSet", Pty, Pty, nullptr, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit::term
