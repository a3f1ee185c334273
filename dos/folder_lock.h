#pragma once
// One writer at a time in a catalogue folder: a change holds the folder's
// lock exclusively for its whole length, a reader shares it. The lock is the
// kernel's (flock on a lock file in the folder), so a process that dies,
// however it dies, never leaves the folder locked.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "dos/errors.h"
#include "dos/sysio.h"

namespace dos {

// Hidden, so DIR leaves it out, and no 8.3 name: no file of the program
// can ever be opened, listed or counted in its place.
inline constexpr std::string_view kLockFile = ".pictdex.lock";

enum class LockMode { Shared, Exclusive };

// Locks cannot be had in the folder at all: a file system that does not
// keep them (some network file systems answer ENOLCK), or a lock file that
// cannot be opened. `err` is the errno.
struct LockUnavailable {
  int err;
};

// Another session holds the lock and the wait for it was given up. A run-time
// error of its own: DOS's "Permission denied" for a file another one holds.
inline constexpr int kPermissionDenied = 70;
struct LockBusy : RunError {
  LockBusy() : RunError(kPermissionDenied) {}
};

// What a lock attempt's errno means: busy (another holds it), or no lock to
// be had here at all.
enum class LockFailure { Busy, Unavailable };
LockFailure ClassifyLockErrno(int err);

// How a session waits while another holds the lock.
class LockWait {
 public:
  virtual ~LockWait() = default;
  // The lock is held by another. Called again and again until it is free:
  // returns to try again (after waiting a little), throws to give up.
  virtual void Busy(LockMode mode) = 0;
  // The lock was taken after at least one Busy.
  virtual void Over() {}
};

// Waits up to `limit` (forever when negative), then gives up with LockBusy.
std::shared_ptr<LockWait> WaitUpTo(std::chrono::milliseconds limit);

// The folder's lock, held while this object lives.
class FolderLock {
 public:
  // Takes the lock when no other holds it in a conflicting mode; nullopt
  // when one does. Throws LockUnavailable. A reader in a folder it may not
  // write, where no lock file was ever made, has had no writer either: it
  // gets a lock that holds nothing.
  static std::optional<FolderLock> Try(const std::filesystem::path& folder, LockMode mode);

  LockMode Mode() const { return mode_; }

 private:
  FolderLock(Fd fd, LockMode mode) : fd_(std::move(fd)), mode_(mode) {}
  Fd fd_;
  LockMode mode_;
};

}  // namespace dos
