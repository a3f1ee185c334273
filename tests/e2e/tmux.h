#pragma once
// Drives the real program in tmux: a server of its own per test, a pane of
// 80x25, keys by send-keys and the screen by capture-pane. Waits poll the
// screen with a generous limit instead of sleeping a fixed time.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// Runs a program with an argument vector (no shell) and returns its output.
inline std::string Run(const std::vector<std::string>& argv, int* status = nullptr) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipefd[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) out.append(buf, n);
  close(pipefd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (status) *status = st;
  return out;
}

class Tmux {
 public:
  // Starts `command` (an argument vector) in `folder` in a detached session.
  Tmux(const std::string& name, const std::string& folder, const std::vector<std::string>& command,
       int columns = 80, int rows = 25)
      : socket_("pictdex-e2e-" + name + "-" + std::to_string(getpid())) {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null", "new-session",
                                     "-d", "-x", std::to_string(columns), "-y",
                                     std::to_string(rows), "-c", folder};
    argv.insert(argv.end(), command.begin(), command.end());
    Run(argv);
  }
  ~Tmux() { Run({"tmux", "-L", socket_, "kill-server"}); }

  void SendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "send-keys", "-t", "0"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    Run(argv);
  }
  // The screen's text, one string per row; with colours as escape sequences when asked.
  std::vector<std::string> Capture(bool colours = false) {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "capture-pane", "-p", "-t", "0"};
    if (colours) argv.push_back("-e");
    std::string out = Run(argv);
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
      rows.push_back(out.substr(start, nl - start));
    return rows;
  }
  std::string Format(const std::string& format) {
    std::string out = Run({"tmux", "-L", socket_, "display-message", "-p", "-t", "0", format});
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  void Resize(int columns, int rows) {
    Run({"tmux", "-L", socket_, "resize-window", "-t", "0", "-x", std::to_string(columns), "-y",
         std::to_string(rows)});
  }
  // Polls until `ready` holds for the screen; false after `seconds`.
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
               double seconds = 20) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (ready(Capture())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitForText(const std::string& text, double seconds = 20) {
    return WaitFor([&](const auto& rows) {
      for (const auto& row : rows)
        if (row.find(text) != std::string::npos) return true;
      return false;
    }, seconds);
  }


 private:
  std::string socket_;
};

}  // namespace e2e
