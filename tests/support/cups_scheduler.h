#pragma once
// A print service of the test's own: Debian's cupsd with a configuration
// folder of its own, listening on a free loopback port, run as an ordinary
// user (nobody, when the tests run as root), its queues written into
// printers.conf before it starts. Raw queues send to socket:// addresses
// through tests/fixtures/cups/socket.
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback port free a moment ago.
inline int FreePort() {
  // Binding to port 0 lets the kernel pick an unused port, and getsockname reads back which one;
  // the socket is closed at once, so nothing holds the port afterwards.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// Takes one connection on a loopback port and keeps what arrives until the
// sender closes it.
class Listener {
 public:
  // The zeroed address asks for port 0 on loopback, so the kernel chooses and getsockname reads
  // the port back; the backlog of 1 matches the single connection Receive accepts.
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 1);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() { close(fd_); }
  int Port() const { return port_; }
  // What one connection sent, waiting at most `seconds` in all; false on time-out.
  bool Receive(std::string& bytes, int seconds) {
    // One deadline covers both the wait to accept and every later read, so a sender that connects
    // and then stalls still ends within `seconds`; once left() goes negative, clamping it to 0
    // makes poll return at once, which counts as a time-out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto left = [&] {
      return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now()).count());
    };
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, std::max(0, left())) <= 0) return false;
    int conn = accept(fd_, nullptr, nullptr);
    if (conn < 0) return false;
    char buffer[65536];
    for (;;) {
      pollfd c{conn, POLLIN, 0};
      if (poll(&c, 1, std::max(0, left())) <= 0) { close(conn); return false; }
      ssize_t n = read(conn, buffer, sizeof buffer);
      // A read of 0 means the sender closed, which ends the data with success; a read error ends
      // it the same way.
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    close(conn);
    return true;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class CupsScheduler {
 public:
  struct Queue {
    std::string name;
    std::string deviceUri;
    bool stopped = false;
    std::string reason;  // a printer-state-reason, e.g. media-empty
  };

  CupsScheduler(const std::filesystem::path& folder, const std::vector<Queue>& queues)
      : folder_(folder), port_(FreePort()) {
    // Without the daemon the failure is recorded rather than thrown: Started() turns false, and
    // pid_ stays -1 so the destructor sends no signal.
    if (access(kCupsd, X_OK) != 0) {
      failure_ = std::string(kCupsd) + " is not installed (make test installs cups-daemon)";
      return;
    }
    namespace fs = std::filesystem;
    for (const char* sub : {"spool", "cache", "state", "log", "ppd", "bin/backend"})
      fs::create_directories(folder_ / sub);
    // ServerBin points into this folder, so daemon helpers are reached through a link to the
    // system's own, while the backend folder holds only the fixture socket backend.
    fs::create_directory_symlink("/usr/lib/cups/daemon", folder_ / "bin/daemon");
    fs::copy_file(fs::path(PICTDEX_SOURCE_DIR) / "tests/fixtures/cups/socket",
                  folder_ / "bin/backend/socket");
    fs::permissions(folder_ / "bin/backend/socket", fs::perms(0755));

    std::ofstream(folder_ / "cupsd.conf")
        << "Listen 127.0.0.1:" << port_ << "\n"
        << "LogLevel warn\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n";
    // As root the daemon runs as nobody when that user exists; otherwise it runs as the current
    // user with no ownership change or setuid. The group falls back to "nogroup" when its lookup
    // fails.
    const passwd* user = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    const std::string userName = user ? "nobody" : getpwuid(geteuid())->pw_name;
    const group* grp = getgrgid(user ? user->pw_gid : getegid());
    const std::string groupName = grp ? grp->gr_name : "nogroup";
    const std::string root = folder_.string();
    std::ofstream(folder_ / "cups-files.conf")
        << "User " << userName << "\nGroup " << groupName << "\nSystemGroup " << groupName << "\n"
        << "ServerRoot " << root << "\nServerBin " << root << "/bin\n"
        << "RequestRoot " << root << "/spool\nTempDir " << root << "/spool\n"
        << "CacheDir " << root << "/cache\nStateDir " << root << "/state\n"
        << "ErrorLog " << root << "/log/error_log\nAccessLog " << root << "/log/access_log\n"
        << "PageLog " << root << "/log/page_log\n";
    std::ofstream printers(folder_ / "printers.conf");
    for (const Queue& q : queues) {
      printers << "<Printer " << q.name << ">\nInfo " << q.name << "\nDeviceURI " << q.deviceUri
               << "\nState " << (q.stopped ? "Stopped" : "Idle") << "\n";
      if (!q.reason.empty()) printers << "Reason " << q.reason << "\n";
      printers << "Accepting Yes\nShared No\n</Printer>\n";
    }
    printers.close();
    // Ownership is changed only after every file is written, so the configuration just created
    // belongs to the daemon's user as well; lchown changes a link itself, not its target.
    if (user) {
      // A file the scheduler's user cannot have shows as its failing to start.
      int failed = 0;
      for (const auto& entry : fs::recursive_directory_iterator(folder_))
        failed += lchown(entry.path().c_str(), user->pw_uid, user->pw_gid) != 0;
      failed += lchown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0;
      if (failed) std::fprintf(stderr, "cups_scheduler: %d files could not be given to its user\n", failed);
    }

    pid_ = fork();
    // Supplementary groups and the group id are changed before the user id, because after setuid
    // the child can no longer change them; exit 126 marks a failed change and 127 a failed exec,
    // while -f keeps cupsd in the foreground so pid_ is the daemon itself.
    if (pid_ == 0) {
      if (user) {
        if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)
          _exit(126);
      }
      const std::string conf = root + "/cupsd.conf", files = root + "/cups-files.conf";
      execl(kCupsd, kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Ready once it takes connections on its port.
    for (int tries = 0; tries < 200; ++tries) {
      int status = 0;
      // A child reaped here has ended, so pid_ is reset and the destructor neither signals nor
      // waits for it.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        failure_ = "cupsd ended at start: " + Log();
        return;
      }
      if (Answers()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure_ = "cupsd did not answer: " + Log();
  }
  ~CupsScheduler() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;

  bool Started() const { return failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Log() const {
    std::ifstream in(folder_ / "log/error_log");
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  static constexpr const char* kCupsd = "/usr/sbin/cupsd";
  // A successful TCP connect to the port counts as the scheduler being ready; up to 200 tries at
  // 50 ms apart give it about ten seconds.
  bool Answers() const {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
  }
  std::filesystem::path folder_;
  int port_;
  pid_t pid_ = -1;
  std::string failure_;
};

}  // namespace testsupport
