#pragma once
// The operating system as the program sees it: files with DOS names in the
// catalogue folder, DOS run-time error numbers, the command lines the program
// issues (DIR, SORT, REN), drives and volume labels.
//
// Failures never come back as return codes. Every failing operation calls the
// error callback with its DOS error number at the point of failure; when the
// callback returns, the operation is carried out again from its start; to give
// up, the callback throws (the program's handler unwinds to the main screen).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// DOS run-time error numbers the program meets.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kPrinterOutOfPaper = 27,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kDiskFull = 61,
  kDeviceUnavailable = 68,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  // Further BASIC numbers for failures the handler does not know: they end
  // the program rather than pretend the operation worked.
  kBadFileMode = 54,
  kDeviceIOError = 57,
  kFileAlreadyExists = 58,
  kTooManyFiles = 67,
};

// Thrown by the default error callback (no handler installed): the failure
// travels up to whoever called.
struct RunError : std::runtime_error {
  explicit RunError(int number);
  int number;
};

using ErrorCallback = std::function<void(int errorNumber)>;

enum class OpenMode { Input, Output, Append };

// The catalogue folder and its open files. One per program.
class Dos {
 public:
  explicit Dos(std::filesystem::path folder);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Install the handler; an empty callback restores the default (throw RunError).
  void SetErrorCallback(ErrorCallback cb);
  // Report a failure found above this layer (read past end, say): runs the
  // callback exactly as a failing file operation would. Returns to retry.
  void Fail(int errorNumber) const;

  // Runs op; on failure (op throws RunError) calls the callback and, when it
  // returns, runs op again. The way every public operation here is built, and
  // the way layers above make their own operations retryable.
  template <class Op>
  auto Retrying(Op&& op) const -> decltype(op()) {
    for (;;) {
      try {
        return op();
      } catch (const RunError& e) {
        Fail(e.number);
      }
    }
  }

  // --- names -------------------------------------------------------------
  // The path of an existing file whose name matches `dosName` in any case,
  // else the path a new file of that name gets (upper case). Bad names: 64.
  std::filesystem::path Resolve(std::string_view dosName) const;
  bool Exists(std::string_view dosName) const;

  // --- files -------------------------------------------------------------
  // Handles are small positive numbers, like DOS file numbers.
  int Open(std::string_view dosName, OpenMode mode);
  void Close(int handle);      // flushes and syncs what was written
  void CloseAll();
  // Next byte of an input file, or nullopt at its end (no error here).
  std::optional<uint8_t> Peek(int handle);
  std::optional<uint8_t> Get(int handle);
  bool AtEof(int handle);
  void Write(int handle, std::string_view bytes);
  void Delete(std::string_view dosName);              // missing: 53
  // `to` must not exist (58), as with DOS's own rename.
  void Rename(std::string_view from, std::string_view to);

  // Whole-file helpers for small files (resource files, tests).
  std::optional<std::vector<uint8_t>> ReadWhole(std::string_view dosName) const;

  // --- command interpreter ----------------------------------------------
  // Carries out one of the program's command lines natively (DIR, SORT, REN,
  // in any case). The result is never examined; a line it does not
  // understand does nothing. No shell is ever started.
  void RunCommand(std::string_view commandLine);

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
  void RunRen(std::string_view from, std::string_view to);
  std::vector<std::filesystem::path> FindMedia() const;

  std::filesystem::path folder_;
  ErrorCallback callback_;
  MediaFinder mediaFinder_;
  std::map<int, std::unique_ptr<OpenFile>> files_;
  int nextHandle_ = 1;
  friend class DirCommand;
};

}  // namespace dos
