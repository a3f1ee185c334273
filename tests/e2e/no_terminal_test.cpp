// The screen program started where there is no terminal to draw on: from a
// pipe, with its input at its end, or under TERM=dumb. It says so in one line
// on the error output and ends with status 2, at once, writing nothing else.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/fixture.h"

namespace {

struct Outcome {
  bool ended = false;  // within the limit
  int status = -1;     // exit status
  std::string out, err;
};

enum class Input { AtEnd, Pipe, Terminal };
enum class Output { Pipe, Terminal };

// Runs the program in `folder` and reads what it writes until it ends; one
// still running after the limit is killed and counts as not ended.
Outcome RunProgram(const std::string& folder, Input input, Output output, const char* term) {
  Outcome result;
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return result;
  const std::string slave = ::ptsname(master);
  int outPipe[2], errPipe[2], inPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0 || ::pipe(inPipe) != 0) return result;

  pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    int tty = ::open(slave.c_str(), O_RDWR);
    int in = input == Input::AtEnd ? ::open("/dev/null", O_RDONLY) : input == Input::Pipe ? inPipe[0] : tty;
    ::dup2(in, 0);
    ::dup2(output == Output::Terminal ? tty : outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (term) ::setenv("TERM", term, 1);
    else ::unsetenv("TERM");
    ::execl(PICTDEX_BIN, PICTDEX_BIN, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ::close(inPipe[0]);  // the write end stays open: a pipe that never ends

  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int st = 0;
  while (std::chrono::steady_clock::now() < limit) {
    pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {master, POLLIN, 0}};
    ::poll(fds, 3, 50);
    char buf[4096];
    for (int i = 0; i < 3; ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) (i == 1 ? result.err : result.out).append(buf, static_cast<size_t>(n));
    }
    if (::waitpid(pid, &st, WNOHANG) == pid) {
      result.ended = true;
      break;
    }
  }
  if (!result.ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &st, 0);
  } else {
    char buf[4096];
    for (ssize_t n; (n = ::read(errPipe[0], buf, sizeof buf)) > 0;) result.err.append(buf, static_cast<size_t>(n));
    for (ssize_t n; (n = ::read(outPipe[0], buf, sizeof buf)) > 0;) result.out.append(buf, static_cast<size_t>(n));
  }
  result.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  for (int fd : {master, outPipe[0], errPipe[0], inPipe[1]}) ::close(fd);
  return result;
}

struct Case {
  const char* name;
  Input input;
  Output output;
  const char* term;
};

class NoTerminal : public testing::TestWithParam<Case> {};

TEST_P(NoTerminal, SaysSoInOneLineAndEndsWithStatusTwo) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  const Outcome r = RunProgram(folder.Path().string(), GetParam().input, GetParam().output, GetParam().term);
  ASSERT_TRUE(r.ended) << "still running; it wrote: " << r.out;
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_TRUE(r.err.starts_with("pictdex: ")) << r.err;
  EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, NoTerminal,
    testing::Values(Case{"OutputIntoAPipe", Input::Terminal, Output::Pipe, "xterm"},
                    Case{"InputAtItsEnd", Input::AtEnd, Output::Terminal, "xterm"},
                    Case{"InputFromAPipe", Input::Pipe, Output::Terminal, "xterm"},
                    Case{"Dumb", Input::Terminal, Output::Terminal, "dumb"},
                    Case{"Unknown", Input::Terminal, Output::Terminal, "no-such-terminal-here"},
                    Case{"NotSet", Input::Terminal, Output::Terminal, nullptr}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
