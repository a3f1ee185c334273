/*
 * Takes a folder's lock with a non-blocking flock on a lock file inside it and leaves waiting to
 * the caller. Try returns nullopt while another holds a conflicting lock, and a LockWait such as
 * WaitUpTo's decides whether to try again or give up with LockBusy. Errors that mean no lock can
 * be had at all are thrown as LockUnavailable.
 */
#include "dos/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace dos {
namespace {

// false: another holds it.
bool Flock(int fd, LockMode mode) {
  // LOCK_NB makes flock fail with EWOULDBLOCK instead of sleeping, so waiting stays with LockWait.
  const int op = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (;;) {
    if (::flock(fd, op) == 0) return true;
    if (errno == EINTR) continue;
    if (ClassifyLockErrno(errno) == LockFailure::Busy) return false;
    throw LockUnavailable{errno};
  }
}

}  // namespace

LockFailure ClassifyLockErrno(int err) {
  return err == EWOULDBLOCK || err == EAGAIN ? LockFailure::Busy : LockFailure::Unavailable;
}

std::optional<FolderLock> FolderLock::Try(const std::filesystem::path& folder, LockMode mode) {
  const std::filesystem::path path = folder / kLockFile;
  // O_NOFOLLOW: a link put in its place never leads the lock elsewhere.
  Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
  // Only a refusal to create or write falls back to a read-only open, on which flock still works.
  if (!fd && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A folder this user may not write: a lock file someone made is shared.
    fd = Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    // With no lock file, a shared request gets an empty Fd that holds nothing; an exclusive one
    // throws below.
    if (!fd && errno == ENOENT && mode == LockMode::Shared) return FolderLock(Fd(), mode);
  }
  if (!fd) throw LockUnavailable{errno};
  if (!Flock(fd.Get(), mode)) return std::nullopt;
  return FolderLock(std::move(fd), mode);
}

namespace {

class WaitLimited : public LockWait {
 public:
  explicit WaitLimited(std::chrono::milliseconds limit) : limit_(limit) {}
  void Busy(LockMode) override {
    const auto now = std::chrono::steady_clock::now();
    if (!waiting_) {
      waiting_ = true;
      since_ = now;
    }
    // The clock starts at the first Busy of a wait, and both a throw and Over reset it, so each
    // wait gets the full limit; a negative limit never throws.
    if (limit_.count() >= 0 && now - since_ >= limit_) {
      waiting_ = false;
      throw LockBusy();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  void Over() override { waiting_ = false; }

 private:
  std::chrono::milliseconds limit_;
  bool waiting_ = false;
  std::chrono::steady_clock::time_point since_;
};

}  // namespace

std::shared_ptr<LockWait> WaitUpTo(std::chrono::milliseconds limit) {
  return std::make_shared<WaitLimited>(limit);
}

}  // namespace dos
