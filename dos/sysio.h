#pragma once
// Thin POSIX helpers for the DOS layer: errno to DOS error numbers, whole
// writes, syncing, and the write-to-temporary-then-rename replacement that
// keeps a file either old or complete across a crash.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dos {

// The DOS error number for a failed system call on a file in `folder`
// (a missing file is 53 unless the folder itself is gone, then 76).
int DosErrorFromErrno(int err, const std::filesystem::path& folder);

// Throws RunError with the DOS number for errno.
[[noreturn]] void ThrowErrno(int err, const std::filesystem::path& folder);

// An owned file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.Release()) {}
  Fd& operator=(Fd&& o) noexcept;
  ~Fd();
  int Get() const { return fd_; }
  int Release() { int f = fd_; fd_ = -1; return f; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Writes all of `bytes` or throws RunError.
void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& folder);
void SyncFd(int fd, const std::filesystem::path& folder);
void SyncFolder(const std::filesystem::path& folder);

// Removes the temporaries of replacements that a crash or a kill cut short:
// those of processes that no longer run. Another program still at work in the
// folder keeps its own.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// A new file written under a hidden temporary name in `folder` and renamed
// over `target` only by Commit(), after its bytes are on the disk. Dropped
// without Commit() (an error unwinding), the temporary is removed and the
// target is untouched.
class Replacement {
 public:
  Replacement(std::filesystem::path folder, std::filesystem::path target);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void Write(std::string_view bytes);   // buffered
  void CopyFrom(int fd);                // the rest of fd, appended
  void Commit();
  // The temporary's descriptor, for a lock taken on it before it is named.
  int Descriptor() const { return fd_.Get(); }
  // Commit() for a file that must be new: false, and the temporary gone,
  // when the target exists (or appears meanwhile); it is never replaced.
  bool CommitIfAbsent();

 private:
  void Flush();
  std::filesystem::path folder_, target_, temp_;
  Fd fd_;
  std::string buffer_;
  bool committed_ = false;
};

}  // namespace dos
