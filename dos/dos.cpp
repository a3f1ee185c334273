#include "dos/dos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <cstdio>
#include <cstring>

#include "dos/dir.h"
#include "dos/drives.h"
#include "dos/names.h"
#include "dos/sysio.h"

namespace dos {

namespace {
constexpr size_t kFileBuffer = 64 * 1024;

// The name's path in `folder`; throws RunError(64) for a bad name. Not
// retrying by itself, so that a retry repeats the whole caller.
std::filesystem::path ResolveIn(const std::filesystem::path& folder, std::string_view dosName) {
  auto canonical = CanonicalDosName(dosName);
  if (!canonical) throw RunError(kBadFileName);
  auto found = FindNoCase(folder, *canonical);
  return folder / (found ? *found : *canonical);
}

// Whether the folder has an entry of the name, whatever it is or leads to.
bool EntryPresent(const std::filesystem::path& folder, std::string_view dosName) {
  auto canonical = CanonicalDosName(dosName);
  if (!canonical) throw RunError(kBadFileName);
  return FindNoCase(folder, *canonical).has_value();
}
}  // namespace

struct Dos::OpenFile {
  std::string name;       // as the program named it, for messages
  Fd fd;
  OpenMode mode;
  bool created = false;   // a new directory entry, to be synced with the folder
  bool written = false;
  std::string buffer;     // input: bytes read ahead; output: bytes not yet written
  size_t pos = 0;         // input: next byte; output: bytes of buffer already written
  bool eof = false;
};

// What all views of one folder share: the folder and its open files.
struct Dos::Shared {
  std::filesystem::path folder;
  MediaFinder mediaFinder;
  FaultHook faultHook;
  ProgressHook progressHook;
  std::string doing, cause;   // of the last failure, for messages
  std::map<int, std::unique_ptr<OpenFile>> files;
  std::optional<FolderLock> lock;
  int lockDepth = 0;
  std::shared_ptr<LockWait> lockWait;
  std::map<std::string, Fd> held;   // by canonical name: the locks of WriteHeld and TakeHeld
  bool allFolders = true;
  std::string dirTrouble;

  explicit Shared(std::filesystem::path f) : folder(std::move(f)) {}
  ~Shared() {
    // Best effort: nobody is left to report a failure to.
    for (auto& [h, f] : files) {
      if (f->mode != OpenMode::Input && f->pos < f->buffer.size()) {
        std::string_view rest(f->buffer);
        rest.remove_prefix(f->pos);
        try {
          WriteAll(f->fd.Get(), rest, folder);
          ::fsync(f->fd.Get());
        } catch (const RunError&) {
          // Nobody is left to tell: the other files are still written.
        }
      }
    }
  }
};

Dos::Dos(std::filesystem::path folder) : Dos(std::move(folder), ErrorCallback{}) {}
Dos::Dos(std::filesystem::path folder, ErrorCallback handler)
    : shared_(std::make_shared<Shared>(std::move(folder))), callback_(std::move(handler)) {}
Dos::Dos(std::shared_ptr<Shared> shared, ErrorCallback handler)
    : shared_(std::move(shared)), callback_(std::move(handler)) {}
Dos::~Dos() = default;
Dos::Dos(Dos&&) noexcept = default;
Dos& Dos::operator=(Dos&&) noexcept = default;

Dos Dos::WithHandler(ErrorCallback handler) const { return Dos(shared_, std::move(handler)); }

void Dos::SetReadAllFolders(bool all) { shared_->allFolders = all; }
bool Dos::ReadsAllFolders() const { return shared_->allFolders; }
void Dos::KeepDirTrouble(std::string trouble) const { shared_->dirTrouble = std::move(trouble); }
const std::string& Dos::LastDirTrouble() const { return shared_->dirTrouble; }

const std::filesystem::path& Dos::Folder() const { return shared_->folder; }

void Dos::Fail(int errorNumber) const {
  if (callback_) {
    callback_(errorNumber);
    return;
  }
  throw RunError(errorNumber);
}

std::vector<std::filesystem::path> Dos::FindMedia() const {
  return shared_->mediaFinder ? shared_->mediaFinder() : MountedMedia();
}

void Dos::SetFaultHook(FaultHook hook) { shared_->faultHook = std::move(hook); }

void Dos::Step(std::string_view step) const {
  if (shared_->faultHook) shared_->faultHook(step);
}

void Dos::NoteDoing(std::string what) const {
  shared_->doing = std::move(what);
  shared_->cause.clear();
}

void Dos::NoteCause(const std::string& cause) const { shared_->cause = cause; }

std::string Dos::LastFailure(int errorNumber) const {
  const std::string why = shared_->cause.empty() ? ErrorNumberText(errorNumber) : shared_->cause;
  return shared_->doing.empty() ? why : shared_->doing + ": " + why;
}

void Dos::SetProgressHook(ProgressHook hook) { shared_->progressHook = std::move(hook); }

bool Dos::ProgressWatched() const { return static_cast<bool>(shared_->progressHook); }

void Dos::Progress(Work work, uint64_t done) const {
  if (shared_->progressHook) shared_->progressHook(work, done);
}

void Dos::SetMediaFinder(MediaFinder finder) { shared_->mediaFinder = std::move(finder); }

// --- names ---------------------------------------------------------------

std::filesystem::path Dos::Resolve(std::string_view dosName) const {
  return Retrying([&] { return ResolveIn(shared_->folder, dosName); });
}

bool Dos::Exists(std::string_view dosName) const {
  return Retrying([&] {
    std::filesystem::path p = ResolveIn(shared_->folder, dosName);
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
  });
}

// --- files ---------------------------------------------------------------

Dos::OpenFile& Dos::Handle(int handle) {
  auto it = shared_->files.find(handle);
  if (it == shared_->files.end()) throw RunError(kBadFileNumber);
  NoteDoing((it->second->mode == OpenMode::Input ? "reading " : "writing ") + it->second->name);
  return *it->second;
}

int Dos::Open(std::string_view dosName, OpenMode mode) {
  NoteDoing((mode == OpenMode::Input ? "opening " : "creating ") + std::string(dosName));
  return Retrying([&] {
    std::filesystem::path path = ResolveIn(shared_->folder, dosName);
    struct stat before;
    bool existed = ::stat(path.c_str(), &before) == 0;
    // A link that leads nowhere (to a stick not mounted, or round in a loop)
    // is there but cannot be used: neither a missing file nor one to create
    // at the far end of the link.
    if (!existed && ::lstat(path.c_str(), &before) == 0) throw RunError(kPathFileAccessError);
    int flags = O_CLOEXEC | O_NONBLOCK;  // never hang on a pipe someone left here
    switch (mode) {
      case OpenMode::Input: flags |= O_RDONLY; break;
      // A new file is new: never truncated in place, so nothing that
      // another name shares (a hard link) or a link leads to is overwritten.
      case OpenMode::Output: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
      case OpenMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW; break;
    }
    if (existed && !S_ISREG(before.st_mode)) throw RunError(kPathFileAccessError);
    if (mode != OpenMode::Input) {
      // Nothing is written through a link: whoever may write the folder
      // could aim one at any file of the user's.
      struct stat entry;
      if (::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode))
        throw RunError(kPathFileAccessError, "it is a link, and nothing is written through a link");
      Step("open");
      if (mode == OpenMode::Output && existed && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        ThrowErrno(errno, shared_->folder);
    }
    Fd fd(::open(path.c_str(), flags, 0666));
    if (!fd) {
      // A link put in the name's place meanwhile.
      if (errno == ELOOP) throw RunError(kPathFileAccessError, "it is a link, and nothing is written through a link");
      ThrowErrno(errno, shared_->folder);
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) ThrowErrno(errno, shared_->folder);
    if (!S_ISREG(st.st_mode)) throw RunError(kPathFileAccessError);
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);

    auto file = std::make_unique<OpenFile>();
    file->name = std::string(dosName);
    file->fd = std::move(fd);
    file->mode = mode;
    file->created = !existed || mode == OpenMode::Output;
    // Like DOS, the lowest free file number.
    int handle = 1;
    while (shared_->files.count(handle)) ++handle;
    shared_->files[handle] = std::move(file);
    return handle;
  });
}

namespace {

// Writes out what is buffered; a failure leaves the unwritten rest in place
// so that a retry carries on from there.
void FlushOutput(int fd, std::string& buffer, size_t& pos, const std::filesystem::path& folder) {
  while (pos < buffer.size()) {
    ssize_t n = ::write(fd, buffer.data() + pos, buffer.size() - pos);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, folder);
    }
    pos += static_cast<size_t>(n);
  }
  buffer.clear();
  pos = 0;
}

}  // namespace

void Dos::Write(int handle, std::string_view bytes) {
  OpenFile* file = Retrying([&] {
    OpenFile& f = Handle(handle);
    if (f.mode == OpenMode::Input) throw RunError(kBadFileMode);
    return &f;
  });
  file->buffer.append(bytes);
  file->written = true;
  if (file->buffer.size() < kFileBuffer) return;
  Step("write");
  Retrying([&] { FlushOutput(file->fd.Get(), file->buffer, file->pos, shared_->folder); });
}

void Dos::Close(int handle) {
  Retrying([&] {
    auto it = shared_->files.find(handle);
    if (it == shared_->files.end()) return;  // closing a closed file is no error in DOS
    // The handle is freed whatever happens next: a close that failed once
    // must not fail again at every later close of all files.
    std::unique_ptr<OpenFile> f = std::move(it->second);
    shared_->files.erase(it);
    NoteDoing((f->mode == OpenMode::Input ? "closing " : "writing ") + f->name);
    if (f->mode != OpenMode::Input) {
      if (f->pos < f->buffer.size()) Step("write");
      FlushOutput(f->fd.Get(), f->buffer, f->pos, shared_->folder);
      Step("sync");
      SyncFd(f->fd.Get(), shared_->folder);
    }
    if (::close(f->fd.Release()) != 0 && errno != EINTR && f->mode != OpenMode::Input)
      ThrowErrno(errno, shared_->folder);
    if (f->created) SyncFolder(shared_->folder);
  });
}

void Dos::CloseAll() {
  while (!shared_->files.empty()) Close(shared_->files.begin()->first);
}

void Dos::DropAll() noexcept {
  // The Fd of each closes it.
  shared_->files.clear();
}

namespace {

// Makes sure the next input byte is buffered unless the file has ended.
bool FillInput(int fd, std::string& buffer, size_t& pos, bool& eof,
               const std::filesystem::path& folder) {
  if (pos < buffer.size()) return true;
  if (eof) return false;
  buffer.resize(kFileBuffer);
  for (;;) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      buffer.clear();
      pos = 0;
      ThrowErrno(errno, folder);
    }
    buffer.resize(static_cast<size_t>(n));
    pos = 0;
    if (n == 0) eof = true;
    return n > 0;
  }
}

}  // namespace

std::optional<uint8_t> Dos::Peek(int handle) {
  return Retrying([&]() -> std::optional<uint8_t> {
    OpenFile& f = Handle(handle);
    if (f.mode != OpenMode::Input) throw RunError(kBadFileMode);
    if (!FillInput(f.fd.Get(), f.buffer, f.pos, f.eof, shared_->folder)) return std::nullopt;
    return static_cast<uint8_t>(f.buffer[f.pos]);
  });
}

std::optional<uint8_t> Dos::Get(int handle) {
  auto byte = Peek(handle);
  if (byte) ++shared_->files.at(handle)->pos;
  return byte;
}

std::string_view Dos::Buffered(int handle) {
  return Retrying([&]() -> std::string_view {
    OpenFile& f = Handle(handle);
    if (f.mode != OpenMode::Input) throw RunError(kBadFileMode);
    if (!FillInput(f.fd.Get(), f.buffer, f.pos, f.eof, shared_->folder)) return {};
    return std::string_view(f.buffer).substr(f.pos);
  });
}

void Dos::Skip(int handle, size_t n) {
  OpenFile& f = *shared_->files.at(handle);
  f.pos = std::min(f.pos + n, f.buffer.size());
}

bool Dos::AtEof(int handle) { return !Peek(handle).has_value(); }

size_t Dos::Read(int handle, std::span<char> into) {
  return Retrying([&]() -> size_t {
    OpenFile& f = Handle(handle);
    if (f.mode != OpenMode::Input) throw RunError(kBadFileMode);
    if (into.empty()) return 0;
    // What Peek read ahead comes first.
    if (f.pos < f.buffer.size()) {
      size_t n = std::min(into.size(), f.buffer.size() - f.pos);
      std::memcpy(into.data(), f.buffer.data() + f.pos, n);
      f.pos += n;
      return n;
    }
    if (f.eof) return 0;
    for (;;) {
      ssize_t n = ::read(f.fd.Get(), into.data(), into.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno, shared_->folder);
      }
      if (n == 0) f.eof = true;
      return static_cast<size_t>(n);
    }
  });
}

void Dos::SkipUntil(int handle, std::string_view stops) {
  Retrying([&] {
    OpenFile& f = Handle(handle);
    if (f.mode != OpenMode::Input) throw RunError(kBadFileMode);
    while (FillInput(f.fd.Get(), f.buffer, f.pos, f.eof, shared_->folder)) {
      // One memchr per stop, each over what is left before the nearest found.
      size_t stop = f.buffer.size();
      for (char s : stops)
        if (const void* p = std::memchr(f.buffer.data() + f.pos, s, stop - f.pos))
          stop = static_cast<size_t>(static_cast<const char*>(p) - f.buffer.data());
      f.pos = stop;
      if (stop < f.buffer.size()) return;
    }
  });
}

void Dos::Delete(std::string_view dosName) {
  NoteDoing("deleting " + std::string(dosName));
  Retrying([&] {
    std::filesystem::path path = ResolveIn(shared_->folder, dosName);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) ThrowErrno(errno, shared_->folder);
    if (S_ISDIR(st.st_mode)) throw RunError(kPathFileAccessError);
    Step("delete");
    if (::unlink(path.c_str()) != 0) ThrowErrno(errno, shared_->folder);
    SyncFolder(shared_->folder);
  });
}

Dos::RenameResult Dos::RenameIfFree(std::string_view from, std::string_view to) {
  NoteDoing("renaming " + std::string(from) + " to " + std::string(to));
  auto src = CanonicalDosName(from);
  auto dst = CanonicalDosName(to);
  if (!src || !dst) throw RunError(kBadFileName);
  auto srcName = FindNoCase(shared_->folder, *src);
  if (!srcName) {
    struct stat st;
    if (::stat(shared_->folder.c_str(), &st) != 0) ThrowErrno(errno, shared_->folder);
    return RenameResult::SourceMissing;
  }
  auto existing = FindNoCase(shared_->folder, *dst);
  if (existing && *existing != *srcName) return RenameResult::TargetExists;
  if (*srcName == *dst) return RenameResult::Done;
  std::filesystem::path a = shared_->folder / *srcName, b = shared_->folder / *dst;
  Step("rename");
  // No-replace at the moment of the rename, not only at the check above.
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return RenameResult::TargetExists;
    if (errno != EINVAL && errno != ENOSYS) ThrowErrno(errno, shared_->folder);
    // A file system without no-replace renames: the check above stands.
    if (::rename(a.c_str(), b.c_str()) != 0) ThrowErrno(errno, shared_->folder);
  }
  SyncFolder(shared_->folder);
  return RenameResult::Done;
}

void Dos::Rename(std::string_view from, std::string_view to) {
  Retrying([&] {
    switch (RenameIfFree(from, to)) {
      case RenameResult::Done: return;
      case RenameResult::SourceMissing: throw RunError(kFileNotFound);
      case RenameResult::TargetExists: throw RunError(kFileAlreadyExists);
    }
  });
}

void Dos::WriteHeld(std::string_view dosName, std::string_view bytes) {
  NoteDoing("writing " + std::string(dosName));
  Retrying([&] {
    auto canonical = CanonicalDosName(dosName);
    if (!canonical) throw RunError(kBadFileName);
    const std::filesystem::path target = ResolveIn(shared_->folder, dosName);
    Step("open");
    Replacement file(shared_->folder, target);
    // Locked before it has its name: there is no moment when another
    // session could find it free.
    if (::flock(file.Descriptor(), LOCK_EX | LOCK_NB) != 0) ThrowErrno(errno, shared_->folder);
    Fd lock(::dup(file.Descriptor()));
    if (!lock) ThrowErrno(errno, shared_->folder);
    file.Write(bytes);
    Step("write");
    if (!file.CommitIfAbsent()) throw RunError(kFileAlreadyExists, "another change is in progress");
    shared_->held[*canonical] = std::move(lock);
  });
}

bool Dos::TakeHeld(std::string_view dosName) {
  auto canonical = CanonicalDosName(dosName);
  if (!canonical) return false;
  if (shared_->held.count(*canonical)) return true;
  auto found = FindNoCase(shared_->folder, *canonical);
  if (!found) return false;
  const std::filesystem::path path = shared_->folder / *found;
  Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return false;
  // The one at the name still: the holder removes it before it lets go,
  // so one locked after that is a file gone, not a change cut.
  struct stat held, named;
  if (::fstat(fd.Get(), &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
      held.st_dev != named.st_dev)
    return false;
  shared_->held[*canonical] = std::move(fd);
  return true;
}

void Dos::DeleteHeld(std::string_view dosName) {
  Delete(dosName);
  if (auto canonical = CanonicalDosName(dosName)) shared_->held.erase(*canonical);
}

std::optional<std::vector<uint8_t>> Dos::ReadWhole(std::string_view dosName) const {
  return Retrying([&]() -> std::optional<std::vector<uint8_t>> {
    std::filesystem::path path = ResolveIn(shared_->folder, dosName);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
      if (errno == ENOENT && DosErrorFromErrno(errno, shared_->folder) == kFileNotFound)
        return std::nullopt;
      ThrowErrno(errno, shared_->folder);
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) ThrowErrno(errno, shared_->folder);
    if (!S_ISREG(st.st_mode)) throw RunError(kPathFileAccessError);
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    for (;;) {
      ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno, shared_->folder);
      }
      if (n == 0) break;
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
  });
}

// --- the folder's lock ---------------------------------------------------

namespace {
constexpr std::chrono::seconds kCommandLineWait{5};
}

Dos::Hold::~Hold() {
  if (shared_ && --shared_->lockDepth == 0) shared_->lock.reset();
}

Dos::Hold& Dos::Hold::operator=(Hold&& o) noexcept {
  if (this != &o) {
    Hold gone(std::move(*this));
    shared_ = std::move(o.shared_);
  }
  return *this;
}

bool Dos::HoldsLock(LockMode mode) const {
  return shared_->lock && (mode == LockMode::Shared || shared_->lock->Mode() == LockMode::Exclusive);
}

std::optional<Dos::Hold> Dos::TryHoldLock(LockMode mode) {
  if (shared_->lock) {
    // Nothing turns a shared hold into a change: the lock would be let go
    // on the way, and what was read under it might be stale.
    if (!HoldsLock(mode)) throw std::logic_error("an exclusive hold inside a shared one");
    ++shared_->lockDepth;
    return Hold(shared_);
  }
  std::optional<FolderLock> lock = Retrying([&] {
    try {
      return FolderLock::Try(shared_->folder, mode);
    } catch (const LockUnavailable&) {
      throw RunError(kPathFileAccessError);
    }
  });
  if (!lock) return std::nullopt;
  shared_->lock = std::move(lock);
  shared_->lockDepth = 1;
  return Hold(shared_);
}

Dos::Hold Dos::HoldLock(LockMode mode) {
  if (!shared_->lockWait) shared_->lockWait = WaitUpTo(kCommandLineWait);
  std::shared_ptr<LockWait> wait = shared_->lockWait;
  bool waited = false;
  for (;;) {
    if (std::optional<Hold> hold = TryHoldLock(mode)) {
      if (waited) wait->Over();
      return std::move(*hold);
    }
    waited = true;
    wait->Busy(mode);
  }
}

void Dos::SetLockWait(std::shared_ptr<LockWait> wait) { shared_->lockWait = std::move(wait); }

// --- start-up recovery ---------------------------------------------------

void Dos::FinishCutReplacements(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& pairs) {
  for (const auto& [target, candidates] : pairs) {
    // Any entry of the target's name stands, readable or not: a link to a
    // stick that is not mounted is no replacement cut short.
    if (Retrying([&, &name = target] { return EntryPresent(shared_->folder, name); })) continue;
    for (const auto& candidate : candidates) {
      // Only a file this program wrote: a link at a working file's name is
      // someone else's, never made the catalogue.
      const bool file = Retrying([&, &name = candidate] {
        auto found = FindNoCase(shared_->folder, *CanonicalDosName(name));
        struct stat st;
        return found && ::lstat((shared_->folder / *found).c_str(), &st) == 0 && S_ISREG(st.st_mode);
      });
      if (!file) continue;
      Rename(candidate, target);
      break;
    }
  }
}

void Dos::RemoveLeftoverTemporaries() { dos::RemoveLeftoverTemporaries(shared_->folder); }

}  // namespace dos
