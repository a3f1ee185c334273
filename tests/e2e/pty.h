#pragma once
// Drives the real program on a pseudo-terminal of 80x25 and keeps every byte
// it writes there, in order: what a terminal is sent, not what a multiplexer
// makes of it. Waits poll with a generous limit instead of sleeping.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

class Pty {
 public:
  // Starts `argv` in `folder` with `env` ("NAME=value") added to this environment.
  Pty(const std::string& folder, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    winsize size{25, 80, 0, 0};
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
  }
  ~Pty() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  pid_t Pid() const { return pid_; }
  void Send(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) < 0) return;
  }
  // Everything written to the terminal so far.
  const std::string& Output() const { return output_; }

  // Reads until `ready` holds for what was written so far (checked after
  // every read, so as soon as it holds); false after `seconds` or at the end.
  bool WaitFor(const std::function<bool(const std::string&)>& ready, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready(output_)) {
      if (std::chrono::steady_clock::now() >= until || !ReadSome(50)) return ready(output_);
    }
    return true;
  }
  bool WaitForText(const std::string& text, double seconds = 30) {
    return WaitFor([&](const std::string& out) { return out.find(text) != std::string::npos; }, seconds);
  }
  // Reads until the program ends; its exit status, or -1 after `seconds`.
  int WaitForEnd(double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      ReadSome(50);
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        ended_ = true;
        while (ReadSome(0)) {
        }
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
    }
    return -1;
  }

 private:
  // False once the terminal has closed (the program ended).
  bool ReadSome(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return true;
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};

}  // namespace e2e
