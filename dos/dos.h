#pragma once
// The operating system as the program sees it: files with DOS names in the
// catalogue folder, DOS run-time error numbers, the command lines the program
// issues (DIR, SORT, REN), drives and volume labels.
//
// Failures never come back as return codes. A Dos is a view of the folder
// with an error policy fixed when the view is made: the quiet view throws
// RunError; a handled view calls its handler with the DOS error number at
// the point of failure, and when the handler returns the operation is carried
// out again from its start (to give up, the handler throws). Views of one
// folder share its open files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dir.h"
#include "dos/errors.h"
#include "dos/folder_lock.h"

namespace dos {

using ErrorCallback = std::function<void(int errorNumber)>;

// Called just before each step that changes the disk (an open for writing,
// a write, a sync, a rename, a delete, a command), named by `step`. Tests end
// the process there to see what a crash at that point leaves.
using FaultHook = std::function<void(std::string_view step)>;

// The long pieces of work a screen may show going on.
enum class Work {
  ReadingDisk,  // `done`: the files looked at so far
  Merging,      // `done`: the lines written so far (0 when it starts)
};
using ProgressHook = std::function<void(Work work, uint64_t done)>;

enum class OpenMode { Input, Output, Append };


class Dos {
 public:
  // The quiet view of a folder: failures are thrown as RunError.
  explicit Dos(std::filesystem::path folder);
  // A view of a folder whose failures go to `handler`.
  Dos(std::filesystem::path folder, ErrorCallback handler);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;
  Dos(Dos&&) noexcept;
  Dos& operator=(Dos&&) noexcept;

  // Views of the same folder and open files with another policy.
  Dos WithHandler(ErrorCallback handler) const;
  Dos Quiet() const { return WithHandler({}); }
  bool Handled() const { return static_cast<bool>(callback_); }

  const std::filesystem::path& Folder() const;

  // Report a failure found above this layer (read past end, say): goes to
  // the policy exactly as a failing file operation's would. Returns to retry.
  void Fail(int errorNumber) const;
  // The same for a failure caught above this layer, with its cause.
  void Fail(const RunError& error) const {
    NoteCause(error.cause);
    Fail(error.number);
  }

  void SetFaultHook(FaultHook hook);
  // What people should know of the place the last DIR could not read,
  // beyond that it could not (the partitions an image has); else empty.
  const std::string& LastDirTrouble() const;
  // Whether DIR reads every folder below the one it is given (the way the
  // program reads a disk), or that folder alone; for all views of the folder.
  void SetReadAllFolders(bool all);
  // One hook for all views of the folder; an empty one removes it.
  void SetProgressHook(ProgressHook hook);

  // Runs op; on failure (op throws RunError) calls the callback and, when it
  // returns, runs op again. The way every public operation here is built, and
  // the way layers above make their own operations retryable.
  template <class Op>
  auto Retrying(Op&& op) const -> decltype(op()) {
    for (;;) {
      try {
        return op();
      } catch (const RunError& e) {
        Fail(e);
      }
    }
  }

  // What was being done when the last failure came, and why, for people:
  // "writing GIF.CAT: No space left on device". Operations on files and
  // commands name themselves; a layer above names its own (the printer).
  void NoteDoing(std::string what) const;
  std::string LastFailure(int errorNumber) const;

  // --- names -------------------------------------------------------------
  // The path of an existing file whose name matches `dosName` in any case,
  // else the path a new file of that name gets (upper case). Bad names: 64.
  std::filesystem::path Resolve(std::string_view dosName) const;
  bool Exists(std::string_view dosName) const;

  // --- files -------------------------------------------------------------
  // Handles are small positive numbers, like DOS file numbers.
  int Open(std::string_view dosName, OpenMode mode);
  // Flushes and syncs what was written. A close that fails still frees the
  // handle, as DOS does, so ending or starting over never meets it again.
  void Close(int handle);
  void CloseAll();
  // Closes every open file of a change that is given up, throwing away what
  // was not yet written: never fails, so that no way out of a failure can
  // fail again (a full disk refuses the flush that a close would do).
  void DropAll() noexcept;
  // Next byte of an input file, or nullopt at its end (no error here).
  std::optional<uint8_t> Peek(int handle);
  std::optional<uint8_t> Get(int handle);
  // What is read ahead of an input file from its next byte on, never empty
  // unless the file has ended; Skip(n) takes n of those bytes. For readers
  // that take a whole line at a time instead of a byte.
  std::string_view Buffered(int handle);
  void Skip(int handle, size_t n);
  bool AtEof(int handle);
  // Up to into.size() next bytes of an input file, for readers that take a
  // file in large pieces; 0 only at its end. Peek and Get go on after them.
  size_t Read(int handle, std::span<char> into);
  // Passes over input bytes up to the first of `stops` or the end, in large
  // steps: the rest of a damaged line of gigabytes is not read byte by byte.
  void SkipUntil(int handle, std::string_view stops);
  void Write(int handle, std::string_view bytes);
  void Delete(std::string_view dosName);              // missing: 53
  // `to` must not exist (58), as with DOS's own rename.
  void Rename(std::string_view from, std::string_view to);

  // --- files that mark a change in progress (the journal) ----------------
  // Writes a new file whole under a hidden name, locks it, and gives it its
  // name only then, never over an existing one (58: another change is in
  // progress). The lock is held until DeleteHeld, so that no other session,
  // even one that took the folder's lock after its lock file was removed,
  // ever takes the file for the mark of a change that was cut.
  void WriteHeld(std::string_view dosName, std::string_view bytes);
  // Takes the file over when no running process holds it (true; held from
  // now on, as if written here), or when this process holds it already.
  // False while another holds it, or when it cannot be locked now.
  bool TakeHeld(std::string_view dosName);
  // Removes the file, then lets its lock go.
  void DeleteHeld(std::string_view dosName);

  // Whole-file helpers for small files (resource files, tests).
  std::optional<std::vector<uint8_t>> ReadWhole(std::string_view dosName) const;

  // --- the folder's lock -----------------------------------------------
 private:
  struct Shared;

 public:
  // A hold of the folder's lock by this process. Holds nest (views of one
  // folder share them); the lock goes when the last hold ends.
  class Hold {
   public:
    Hold(Hold&& o) noexcept : shared_(std::move(o.shared_)) {}
    Hold& operator=(Hold&& o) noexcept;
    ~Hold();

   private:
    friend class Dos;
    explicit Hold(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
  };
  // Takes the lock, waiting through the folder's LockWait while another
  // session holds it. A folder where no lock can be had is an access error
  // (75) before anything is changed.
  [[nodiscard]] Hold HoldLock(LockMode mode);
  // Takes it only when it is free now.
  [[nodiscard]] std::optional<Hold> TryHoldLock(LockMode mode);
  // Whether this process holds the lock in `mode` (exclusive counts for shared).
  bool HoldsLock(LockMode mode) const;
  // How a busy lock is waited for; a few seconds unless set.
  void SetLockWait(std::shared_ptr<LockWait> wait);

  // --- the files of a place ---------------------------------------------
  // The files of the drive or folder `place` (as DefaultDrive names it)
  // that match `pattern`, in name order. A place that cannot be read now
  // (no medium, a missing folder, no permission) is error 62 through the
  // policy, as a DOS listing of a drive that is not ready runs short; when
  // the handler returns, the place is looked at again.
  Listing Dir(std::string_view place, std::string_view pattern) const;
  // The same, nothing when the place cannot be read.
  std::optional<Listing> TryDir(std::string_view place, std::string_view pattern) const;

  // --- command interpreter ----------------------------------------------
  // Carries out one of the program's command lines natively (DIR, SORT, REN,
  // in any case). The result is never examined; a line it does not
  // understand does nothing. No shell is ever started.
  void RunCommand(std::string_view commandLine);

  // The catalogue's commit in one pass: `work` gets the lines of `target`
  // (none when it is missing) and `newLines` (lines ending in CR LF, in any
  // order), exactly as appending them and sorting the whole would leave
  // them, and takes `target`'s place: one sync and one folder sync. A
  // sorted target is streamed through, never held whole.
  void MergeAndReplace(std::string_view newLines, std::string_view target, std::string_view work);
  // The same for a small file (the volume file), held whole.
  void SortAndReplace(std::string_view newLines, std::string_view target, std::string_view work);
  // `from` takes `to`'s place at once, replacing it: never a moment without
  // either. The folder is synced.
  void Replace(std::string_view from, std::string_view to);

  // --- start-up recovery ------------------------------------------------
  // For each pair {target, candidates...}: when `target` is missing and a
  // candidate exists, the candidate takes the target's name (the first
  // existing candidate wins). Finishes a "delete old, rename new" cut short.
  void FinishCutReplacements(
      const std::vector<std::pair<std::string, std::vector<std::string>>>& pairs);

  // Start-up: removes the hidden temporaries that command output cut short
  // by a crash or a kill left in the folder.
  void RemoveLeftoverTemporaries();

  // Where the floppy letters look for the medium mounted now, most recently
  // mounted first. Tests replace it.
  using MediaFinder = std::function<std::vector<std::filesystem::path>()>;
  void SetMediaFinder(MediaFinder finder);

 private:
  struct OpenFile;
  OpenFile& Handle(int handle);
  enum class RenameResult { Done, SourceMissing, TargetExists };
  RenameResult RenameIfFree(std::string_view from, std::string_view to);
  void RunSort(std::string_view input, std::string_view output, bool append);
  void RunDir(std::string_view place, std::string_view output);
  bool ReadsAllFolders() const;
  void KeepDirTrouble(std::string trouble) const;
  void RunRen(std::string_view from, std::string_view to);
  std::vector<std::filesystem::path> FindMedia() const;

  Dos(std::shared_ptr<Shared> shared, ErrorCallback handler);
  void Step(std::string_view step) const;
  void NoteCause(const std::string& cause) const;
  void Progress(Work work, uint64_t done) const;
  bool ProgressWatched() const;

  std::shared_ptr<Shared> shared_;
  ErrorCallback callback_;
};

}  // namespace dos
