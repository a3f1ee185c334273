/*
 * Maps failed system calls to DOS error numbers and throws them as RunError, and builds file
 * replacement on top of that. Bytes go to a hidden temporary created exclusively in the folder,
 * buffered up to a megabyte. The temporary is then synced and closed, and either renamed over the
 * target or hard-linked to it only when the target is absent, after which the folder is synced.
 * The destructor unlinks the temporary unless a commit marked it done. Temporary names carry the
 * writer's process id, so RemoveLeftoverTemporaries can drop those whose process is gone.
 */
#include "dos/sysio.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/errors.h"

#include <cstring>

namespace dos {

int DosErrorFromErrno(int err, const std::filesystem::path& folder) {
  switch (err) {
    // stat follows symbolic links, so a folder reached through a link still counts as present and
    // the file is what is missing.
    case ENOENT: {
      struct stat st;
      if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
      return kFileNotFound;
    }
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case EEXIST:
    case ELOOP:   // a link that leads back to itself
    case ENXIO:   // a pipe with no one at the other end, a socket
      return kPathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case ENAMETOOLONG:
      return kBadFileName;
    case ENOMEDIUM:
      return kDiskNotReady;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    // Any errno not listed above, EIO among them, becomes the generic device error.
    default:
      return kDeviceIOError;
  }
}

void ThrowErrno(int err, const std::filesystem::path& folder) {
  // The system's text for errno travels with the DOS number as the message.
  throw RunError(DosErrorFromErrno(err, folder), std::strerror(err));
}

Fd& Fd::operator=(Fd&& o) noexcept {
  // Without this check a self-move would close the descriptor and then take it back already
  // closed.
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.Release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& folder) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked, so the loop advances by what it took and retries
    // after EINTR.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, folder);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void SyncFd(int fd, const std::filesystem::path& folder) {
  // EINVAL and EROFS are let pass: they come from descriptors that cannot be synced, and those are
  // not treated as failures.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno, folder);
}

void SyncFolder(const std::filesystem::path& folder) {
  // The folder is opened only to fsync it, which makes a rename or link made inside it last across
  // a crash.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) ThrowErrno(errno, folder);
  SyncFd(dir.Get(), folder);
}

namespace {
constexpr size_t kBufferSize = 1 << 20;
}

namespace {

constexpr std::string_view kTempPrefix = ".pictdex-";
constexpr std::string_view kTempSuffix = ".tmp";

// For process 4321 and counter 0 the name is ".pictdex-4321-0.tmp".
std::string TemporaryName(pid_t pid, unsigned counter) {
  return std::string(kTempPrefix) + std::to_string(pid) + "-" + std::to_string(counter) +
         std::string(kTempSuffix);
}

// The process a temporary's name belongs to; 0 for names not of that form.
pid_t TemporaryOwner(std::string_view name) {
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return 0;
  name.remove_prefix(kTempPrefix.size());
  long pid = 0;
  size_t i = 0;
  // Digits stop once the value reaches 2^31, so a long digit run cannot overflow, and such a value
  // is then rejected below.
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 1L << 31; ++i)
    pid = pid * 10 + (name[i] - '0');
  // At least one digit followed by '-' is required: ".pictdex-4321-0.tmp" gives 4321,
  // ".pictdex-x.tmp" gives 0.
  return i > 0 && i < name.size() && name[i] == '-' && pid < 1L << 31 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

void RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
  std::error_code ec;
  // With the error_code forms an unreadable folder gives an empty loop, and a failed removal is
  // passed over without throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const pid_t owner = TemporaryOwner(entry.path().filename().string());
    if (owner == 0 || owner == ::getpid()) continue;
    // Signal 0 only tests whether the process exists; only ESRCH proves it gone, while EPERM means
    // it runs under another user and its file stays.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::filesystem::remove(entry.path(), ec);
  }
}

Replacement::Replacement(std::filesystem::path folder, std::filesystem::path target)
    : folder_(std::move(folder)), target_(std::move(target)) {
  // O_EXCL on a name of our own: a leftover of a crashed run is never reused.
  for (unsigned counter = 0;; ) {
    temp_ = folder_ / TemporaryName(::getpid(), counter++);
    // The counter rises past names already taken; any other error throws. The mode is reduced by
    // the umask.
    int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = Fd(fd);
      break;
    }
    if (errno != EEXIST) ThrowErrno(errno, folder_);
  }
  // A replaced file keeps its permissions.
  struct stat st;
  // lstat, so a target that is a symbolic link gives no mode and the temporary keeps the one it
  // was created with.
  if (::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd_.Get(), st.st_mode & 07777);
  buffer_.reserve(kBufferSize);
}

Replacement::~Replacement() {
  if (!committed_) {
    // The descriptor is closed before the name is unlinked.
    fd_ = Fd();
    ::unlink(temp_.c_str());
  }
}

void Replacement::Flush() {
  WriteAll(fd_.Get(), buffer_, folder_);
  buffer_.clear();
}

void Replacement::Write(std::string_view bytes) {
  // Large pieces go straight out, after what is buffered, rather than
  // through a second copy.
  if (buffer_.size() + bytes.size() > kBufferSize || bytes.size() >= kBufferSize / 2) Flush();
  if (bytes.size() >= kBufferSize / 2) return WriteAll(fd_.Get(), bytes, folder_);
  buffer_.append(bytes);
}

void Replacement::CopyFrom(int fd) {
  // Flushing first keeps buffered bytes ahead of the copied ones; reading starts at fd's current
  // position and runs until read returns 0.
  Flush();
  std::string chunk(kBufferSize, '\0');
  for (;;) {
    ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, folder_);
    }
    if (n == 0) break;
    WriteAll(fd_.Get(), std::string_view(chunk.data(), static_cast<size_t>(n)), folder_);
  }
}

bool Replacement::CommitIfAbsent() {
  Flush();
  SyncFd(fd_.Get(), folder_);
  // Release hands the descriptor to close, so the destructor finds nothing left to close.
  if (::close(fd_.Release()) != 0) ThrowErrno(errno, folder_);
  // A hard link never replaces what is there: the test and the naming are one step.
  if (::link(temp_.c_str(), target_.c_str()) != 0) {
    // committed_ stays false here, so the destructor unlinks the temporary.
    if (errno == EEXIST) return false;
    ThrowErrno(errno, folder_);
  }
  ::unlink(temp_.c_str());
  committed_ = true;
  SyncFolder(folder_);
  return true;
}

void Replacement::Commit() {
  Flush();
  SyncFd(fd_.Get(), folder_);
  if (::close(fd_.Release()) != 0) ThrowErrno(errno, folder_);
  // rename swaps the name in one step: the target is always either the old file or the complete
  // new one.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) ThrowErrno(errno, folder_);
  committed_ = true;
  SyncFolder(folder_);
}

}  // namespace dos
