// The command interpreter: the few command lines the program issues, carried
// out here. Nothing is ever handed to a shell; drive and path text is data.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dos/dir.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "dos/names.h"
#include "dos/sort.h"
#include "dos/sysio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dos {

namespace {

// Words of a command line; '<', '>' and '>>' are words of their own.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  auto end = [&] {
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  };
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      end();
    } else if (c == '<' || c == '>') {
      end();
      if (c == '>' && i + 1 < line.size() && line[i + 1] == '>') {
        words.emplace_back(">>");
        ++i;
      } else {
        words.emplace_back(1, c);
      }
    } else {
      word += c;
    }
  }
  end();
  return words;
}

bool IsName(const std::string& w) { return CanonicalDosName(w).has_value(); }

std::string Trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// The whole of a file, mapped read-only, or nullopt when it is missing. The
// sort reads catalogues of tens of megabytes; mapping spares copying them.
class WholeFile {
 public:
  WholeFile(void* data, size_t size) : data_(data), size_(size) {}
  WholeFile(WholeFile&& o) noexcept : data_(std::exchange(o.data_, nullptr)), size_(o.size_) {}
  WholeFile& operator=(WholeFile&&) = delete;
  ~WholeFile() {
    if (data_) ::munmap(data_, size_);
  }
  std::string_view View() const { return {static_cast<const char*>(data_), data_ ? size_ : 0}; }

 private:
  void* data_;
  size_t size_;
};

std::optional<WholeFile> ReadFile(const std::filesystem::path& path,
                                  const std::filesystem::path& folder) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    if (errno == ENOENT) return std::nullopt;
    ThrowErrno(errno, folder);
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) ThrowErrno(errno, folder);
  if (!S_ISREG(st.st_mode)) throw RunError(kPathFileAccessError);
  if (st.st_size == 0) return WholeFile(nullptr, 0);
  void* data = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ,
                      MAP_PRIVATE | MAP_POPULATE, fd.Get(), 0);
  if (data == MAP_FAILED) ThrowErrno(errno, folder);
  return WholeFile(data, static_cast<size_t>(st.st_size));
}

}  // namespace

void Dos::RunCommand(std::string_view commandLine) {
  std::string line = Trimmed(commandLine);
  NoteDoing("running " + line);
  if (line.size() >= 3 && EqualNoCase(std::string_view(line).substr(0, 3), "DIR") &&
      (line.size() == 3 || line[3] == ' ' || line[3] == '\t' || line[3] == '>')) {
    // The path may hold blanks: everything up to the last '>' is path and pattern.
    auto gt = line.rfind('>');
    if (gt == std::string::npos || (gt > 0 && line[gt - 1] == '>')) return;
    std::string output = Trimmed(std::string_view(line).substr(gt + 1));
    if (!IsName(output)) return;
    Step("command");
    RunDir(Trimmed(std::string_view(line).substr(3, gt - 3)), output);
    return;
  }
  std::vector<std::string> w = Words(line);
  if (w.empty()) return;
  if (EqualNoCase(w[0], "SORT") && w.size() == 5 && w[1] == "<" && IsName(w[2]) &&
      (w[3] == ">" || w[3] == ">>") && IsName(w[4])) {
    Step("command");
    RunSort(w[2], w[4], w[3] == ">>");
  } else if ((EqualNoCase(w[0], "REN") || EqualNoCase(w[0], "RENAME")) && w.size() == 3 &&
             IsName(w[1]) && IsName(w[2])) {
    Step("command");
    RunRen(w[1], w[2]);
  }
}

void Dos::RunSort(std::string_view input, std::string_view output, bool append) {
  Retrying([&] {
    auto in = FindNoCase(Folder(), *CanonicalDosName(input));
    std::optional<WholeFile> text = in ? ReadFile(Folder() / *in, Folder()) : std::nullopt;
    // DOS does not run SORT without its input; a silent nothing would let
    // the steps after it delete what the sort was to replace.
    if (!text) ThrowErrno(ENOENT, Folder());
    std::filesystem::path target = Resolve(output);
    Replacement out(Folder(), target);
    if (append) {
      Fd old(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
      if (old) out.CopyFrom(old.Get());
      else if (errno != ENOENT) ThrowErrno(errno, Folder());
    }
    // Lines are counted only for someone watching.
    const bool watched = ProgressWatched();
    uint64_t lines = 0;
    if (watched) Progress(Work::Merging, lines);
    SortLines(text->View(), [&](std::string_view bytes) {
      out.Write(bytes);
      if (!watched) return;
      for (const char* at = bytes.data(), *end = at + bytes.size();
           (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr; ++at)
        ++lines;
      Progress(Work::Merging, lines);
    });
    text.reset();
    out.Commit();
  });
}

void Dos::MergeAndReplace(std::string_view newLines, std::string_view target, std::string_view work) {
  NoteDoing("writing " + std::string(target));
  Retrying([&] {
    std::string sortedNew;
    SortLines(newLines, [&](std::string_view bytes) { sortedNew.append(bytes); });

    const std::filesystem::path targetPath = Resolve(target);
    const std::filesystem::path workPath = Resolve(work);
    Fd old(::open(targetPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!old && errno != ENOENT) ThrowErrno(errno, Folder());
    if (old) {
      struct stat st;
      if (::fstat(old.Get(), &st) != 0) ThrowErrno(errno, Folder());
      if (!S_ISREG(st.st_mode)) throw RunError(kPathFileAccessError);
    }
    // Under the work file's own name: what a cut leaves is the whole new
    // catalogue by the name the recovery knows, or an old leftover it drops.
    // Made fresh, never truncated in place nor opened through a link that
    // someone left at its name.
    Step("open");
    if (::unlink(workPath.c_str()) != 0 && errno != ENOENT) ThrowErrno(errno, Folder());
    Fd out(::open(workPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out) ThrowErrno(errno, Folder());
    struct stat mode;
    if (old && ::fstat(old.Get(), &mode) == 0) ::fchmod(out.Get(), mode.st_mode & 07777);

    // Lines merged so far, counted only for someone watching (as SORT's).
    const bool watched = ProgressWatched();
    uint64_t lines = 0;
    if (watched) Progress(Work::Merging, lines);
    std::string pending;
    auto write = [&](std::string_view bytes) {
      if (watched) {
        for (const char* at = bytes.data(), *end = at + bytes.size();
             (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr;
             ++at)
          ++lines;
        Progress(Work::Merging, lines);
      }
      const bool large = bytes.size() >= (1u << 19);
      if (large || pending.size() + bytes.size() > (1u << 20)) {
        WriteAll(out.Get(), pending, Folder());
        pending.clear();
      }
      if (large) return WriteAll(out.Get(), bytes, Folder());
      pending.append(bytes);
    };
    auto read = [&](std::span<char> into) -> size_t {
      if (!old) return 0;
      for (;;) {
        ssize_t n = ::read(old.Get(), into.data(), into.size());
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) ThrowErrno(errno, Folder());
      }
    };
    Step("write");
    if (!MergeSortedStream(read, sortedNew, write)) {
      // Not a sorted catalogue of whole lines: sorted whole, as SORT does.
      pending.clear();
      if (::ftruncate(out.Get(), 0) != 0 || ::lseek(out.Get(), 0, SEEK_SET) != 0)
        ThrowErrno(errno, Folder());
      std::optional<WholeFile> whole = ReadFile(targetPath, Folder());
      std::string text(whole ? whole->View() : std::string_view());
      whole.reset();
      text += sortedNew;
      SortLines(text, write);
    }
    WriteAll(out.Get(), pending, Folder());
    Step("sync");
    SyncFd(out.Get(), Folder());
    if (::close(out.Release()) != 0) ThrowErrno(errno, Folder());
    Step("rename");
    if (::rename(workPath.c_str(), targetPath.c_str()) != 0) ThrowErrno(errno, Folder());
    SyncFolder(Folder());
  });
}

void Dos::SortAndReplace(std::string_view newLines, std::string_view target, std::string_view work) {
  NoteDoing("writing " + std::string(target));
  Retrying([&] {
    const std::filesystem::path targetPath = Resolve(target);
    std::optional<WholeFile> old = ReadFile(targetPath, Folder());
    std::string text(old ? old->View() : std::string_view());
    old.reset();
    // As "SORT < new >> target" then "SORT < target > work": the new lines
    // sorted go after the old ones, even onto a last line without its end.
    SortLines(newLines, [&](std::string_view bytes) { text.append(bytes); });
    std::string sorted;
    SortLines(text, [&](std::string_view bytes) { sorted.append(bytes); });
    // Under the work file's own name and made fresh, as the catalogue's merge.
    const std::filesystem::path workPath = Resolve(work);
    Step("open");
    if (::unlink(workPath.c_str()) != 0 && errno != ENOENT) ThrowErrno(errno, Folder());
    Fd out(::open(workPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out) ThrowErrno(errno, Folder());
    struct stat mode;
    if (::stat(targetPath.c_str(), &mode) == 0) ::fchmod(out.Get(), mode.st_mode & 07777);
    Step("write");
    WriteAll(out.Get(), sorted, Folder());
    Step("sync");
    SyncFd(out.Get(), Folder());
    if (::close(out.Release()) != 0) ThrowErrno(errno, Folder());
    Step("rename");
    if (::rename(workPath.c_str(), targetPath.c_str()) != 0) ThrowErrno(errno, Folder());
    SyncFolder(Folder());
  });
}

void Dos::Replace(std::string_view from, std::string_view to) {
  Retrying([&] {
    const std::filesystem::path a = Resolve(from), b = Resolve(to);
    struct stat st;
    if (::lstat(a.c_str(), &st) != 0) ThrowErrno(errno, Folder());
    if (!S_ISREG(st.st_mode)) throw RunError(kPathFileAccessError);
    Step("rename");
    if (::rename(a.c_str(), b.c_str()) != 0) ThrowErrno(errno, Folder());
    SyncFolder(Folder());
  });
}

std::optional<Listing> Dos::TryDir(std::string_view place, std::string_view pattern) const {
  // Drive and pattern are one path to DOS: nothing goes between them.
  const std::string text = Trimmed(std::string(place) + std::string(pattern));
  std::optional<Place> where = FindPlace(text, Folder(), [this] { return FindMedia(); });
  KeepDirTrouble({});
  if (!where) return std::nullopt;
  where->allFolders = where->allFolders && ReadsAllFolders();
  std::string trouble;
  auto listing = ReadListing(*where, [this](uint64_t files) { Progress(Work::ReadingDisk, files); }, &trouble);
  KeepDirTrouble(std::move(trouble));
  return listing;
}

Listing Dos::Dir(std::string_view place, std::string_view pattern) const {
  NoteDoing("reading " + std::string(place));
  return Retrying([&] {
    std::optional<Listing> listing = TryDir(place, pattern);
    if (!listing) throw RunError(kInputPastEnd);
    return std::move(*listing);
  });
}

void Dos::RunDir(std::string_view place, std::string_view output) {
  Retrying([&] {
    std::optional<Listing> listing = TryDir(place, "");
    Replacement out(Folder(), Resolve(output));
    // A place that cannot be read leaves an empty listing, as DOS's is when
    // the drive is not ready: reading it runs past its end.
    if (listing) out.Write(FormatListing(*listing));
    out.Commit();
  });
}

void Dos::RunRen(std::string_view from, std::string_view to) {
  // DOS REN refuses when the source is missing or the target exists, and
  // says so on the screen only; other failures are real ones.
  Retrying([&] { RenameIfFree(from, to); });
}



}  // namespace dos
