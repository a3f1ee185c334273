#include "dos/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "dos/names.h"
#include "dos/vfat.h"

namespace dos {
namespace {

// Every name of the folder with its short name; false when the folder
// cannot be read to its end.
bool FolderNames(const std::filesystem::path& folder, std::vector<VfatName>& names) {
  switch (ReadVfatNames(folder, names)) {
    case VfatRead::kRead:
      // DIR leaves hidden files out; on FAT the dot files are Linux's hidden ones too.
      std::erase_if(names, [](const VfatName& n) { return n.name.starts_with('.'); });
      return true;
    case VfatRead::kFailed:
      return false;
    case VfatRead::kNotFat:
      break;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> longNames;
  for (;;) {
    errno = 0;
    dirent* e = ::readdir(dir);
    if (!e) break;
    std::string_view n(e->d_name);
    // Dot files are Linux's hidden files; DIR leaves hidden files out.
    if (!n.starts_with('.')) longNames.emplace_back(n);
  }
  int err = errno;
  ::closedir(dir);
  if (err != 0) return false;
  // Short names are made over the whole folder so a file's name does not
  // depend on the pattern asked for.
  std::vector<std::string> shorts = ShortNames(longNames);
  names.clear();
  for (size_t i = 0; i < longNames.size(); ++i) names.push_back({longNames[i], shorts[i]});
  return true;
}

}  // namespace

EntryKind KindOfEntry(int statError, mode_t statMode, int lstatError, mode_t lstatMode) {
  if (statError == 0) return S_ISREG(statMode) ? EntryKind::kFile : EntryKind::kLeftOut;
  // A link whose target is missing or a loop of links is no file; a name
  // that is itself gone was a file that vanished while the disk was read.
  bool brokenLink = (statError == ENOENT || statError == ELOOP || statError == ENOTDIR) &&
                    lstatError == 0 && S_ISLNK(lstatMode);
  return brokenLink ? EntryKind::kLeftOut : EntryKind::kUnreadable;
}

namespace {

// The first bytes of a file, for the picture's size; a file that cannot be
// read still lists (DIR shows what it cannot open), with nothing of it.
std::string FileHead(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  char buf[kHeadBytes];
  ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  ::close(fd);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The bytes of a file of a mounted disk, opened afresh for each read.
ByteReader FileReader(std::filesystem::path path) {
  return [path = std::move(path)](uint64_t offset, size_t count) {
    std::string bytes;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return bytes;
    bytes.resize(count);
    size_t got = 0;
    while (got < count) {
      ssize_t n = ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
  };
}

}  // namespace

namespace {

struct FolderWalk {
  std::string_view pattern;
  bool allFolders;
  const std::function<void(uint64_t files)>& looked;
  dev_t device;
  Listing& listing;
  uint64_t seen = 0;
};

// One folder's files into the walk's listing, and every folder below it
// when the walk takes them all; false when any part cannot be read.
bool WalkFolder(FolderWalk& walk, const std::filesystem::path& folder, const std::string& volumeFolder,
                int depth) {
  std::vector<VfatName> names;
  if (!FolderNames(folder, names)) return false;
  for (const VfatName& n : names) {
    if (walk.looked) walk.looked(++walk.seen);
    const std::filesystem::path path = folder / n.name;
    struct stat st {}, lst {};
    // The name itself first: a folder is gone into only as itself, never
    // through a link, so a link can make no loop of the walk.
    int lstatError = ::lstat(path.c_str(), &lst) == 0 ? 0 : errno;
    if (lstatError == 0 && S_ISDIR(lst.st_mode)) {
      // Another file system mounted inside is another disk.
      if (!walk.allFolders || lst.st_dev != walk.device) continue;
      if (depth >= kMaxFolderDepth) return false;
      std::string below = volumeFolder + (volumeFolder.ends_with('\\') ? "" : "\\") + n.name;
      if (!WalkFolder(walk, path, below, depth + 1)) return false;
      continue;
    }
    if (!MatchesPattern(walk.pattern, n.shortName)) continue;
    int statError = 0;
    if (lstatError == 0 && !S_ISLNK(lst.st_mode)) {
      st = lst;
    } else {
      statError = ::stat(path.c_str(), &st) == 0 ? 0 : errno;
    }
    switch (KindOfEntry(statError, st.st_mode, lstatError, lst.st_mode)) {
      case EntryKind::kUnreadable:
        return false;
      case EntryKind::kLeftOut:
        continue;
      case EntryKind::kFile:
        break;
    }
    Listing::Entry e;
    e.shortName = n.shortName;
    e.size = static_cast<uint64_t>(st.st_size);
    e.modified = st.st_mtime;
    e.longName = n.name;
    e.folder = volumeFolder;
    e.head = FileHead(path);
    if (!(st.st_mode & S_IWUSR)) e.attributes |= kReadOnly;
    e.read = FileReader(path);
    walk.listing.entries.push_back(std::move(e));
  }
  return true;
}

}  // namespace

std::optional<Listing> ReadFolderFiles(const std::filesystem::path& folder,
                                       std::string_view pattern, const std::string& volumeFolder,
                                       const std::function<void(uint64_t files)>& looked, bool allFolders) {
  Listing l;
  struct stat top {};
  if (::stat(folder.c_str(), &top) != 0) return std::nullopt;
  struct statvfs vfs;
  if (::statvfs(folder.c_str(), &vfs) == 0) {
    l.bytesFree = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    l.serial = static_cast<uint32_t>(vfs.f_fsid);
  }
  FolderWalk walk{pattern, allFolders, looked, top.st_dev, l};
  if (!WalkFolder(walk, folder, volumeFolder, 0)) return std::nullopt;
  return l;
}

}  // namespace dos
