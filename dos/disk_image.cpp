#include "dos/disk_image.h"

#include <tsk/libtsk.h>

#include <algorithm>
#include <memory>
#include <set>

#include "dos/drives.h"
#include "dos/fat.h"
#include "dos/iso_image.h"
#include "dos/names.h"
#include "dos/volume_id.h"

namespace dos {
namespace {

using Image = std::unique_ptr<TSK_IMG_INFO, void (*)(TSK_IMG_INFO*)>;
using FileSystem = std::unique_ptr<TSK_FS_INFO, void (*)(TSK_FS_INFO*)>;
using Folder = std::unique_ptr<TSK_FS_DIR, void (*)(TSK_FS_DIR*)>;

// A file system larger than this keeps its count of free clusters to itself:
// reading a whole table of that size for one summary line costs too much.
constexpr uint64_t kMaxTableBytes = 64ull << 20;

std::optional<std::string> ReadBytes(TSK_FS_INFO* fs, uint64_t offset, size_t length) {
  std::string bytes(length, '\0');
  if (tsk_fs_read(fs, static_cast<TSK_OFF_T>(offset), bytes.data(), length) !=
      static_cast<ssize_t>(length))
    return std::nullopt;
  return bytes;
}

// The Sleuth Kit shows bytes outside ASCII as '^'; the short entry keeps the
// disk's own code page.
bool SameShortName(std::string_view own, std::string_view shown) {
  if (own.size() != shown.size()) return false;
  for (size_t i = 0; i < own.size(); ++i) {
    if (static_cast<unsigned char>(own[i]) >= 0x80 || shown[i] == '^') continue;
    if (UpperAscii(own[i]) != UpperAscii(shown[i])) return false;
  }
  return true;
}

class ImageReader {
 public:
  ImageReader(TSK_FS_INFO* fs, const FatGeometry& g) : fs_(fs), g_(g) {}

  // The entry's short directory entry, checked against what the Sleuth Kit
  // made of it, so that a name can never be paired with another's facts.
  std::optional<FatEntry> OwnEntry(const TSK_FS_NAME& name) const {
    auto raw = ReadBytes(fs_, DirEntryOffset(g_, name.meta_addr), 32);
    if (!raw) return std::nullopt;
    auto entry = ReadDirEntry(*raw);
    if (!entry) return std::nullopt;
    // The Sleuth Kit names the label entry in words of its own.
    if (entry->attributes & kFatVolumeLabel) return entry;
    std::string_view shown = name.shrt_name && name.shrt_name[0] ? name.shrt_name : name.name;
    if (!SameShortName(entry->shortName, shown)) return std::nullopt;
    return entry;
  }

  Folder Open(TSK_INUM_T inum) const {
    return Folder(tsk_fs_dir_open_meta(fs_, inum), tsk_fs_dir_close);
  }

 private:
  TSK_FS_INFO* fs_;
  FatGeometry g_;
};

// An image and a file system on it, kept open as long as a reader of the
// listing's files may need them.
struct OpenDisk {
  std::shared_ptr<TSK_IMG_INFO> img;
  FileSystem fs{nullptr, tsk_fs_close};
  ~OpenDisk() { fs.reset(); }
};

ByteReader ImageFileReader(std::shared_ptr<OpenDisk> disk, TSK_INUM_T inum) {
  return [disk = std::move(disk), inum](uint64_t offset, size_t count) {
    std::string bytes;
    using File = std::unique_ptr<TSK_FS_FILE, void (*)(TSK_FS_FILE*)>;
    File file(tsk_fs_file_open_meta(disk->fs.get(), nullptr, inum), tsk_fs_file_close);
    if (!file) return bytes;
    bytes.resize(count);
    ssize_t got = tsk_fs_file_read(file.get(), static_cast<TSK_OFF_T>(offset), bytes.data(), count,
                                   TSK_FS_FILE_READ_FLAG_NONE);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
  };
}

std::shared_ptr<OpenDisk> OpenFileSystem(const std::shared_ptr<TSK_IMG_INFO>& img, uint64_t offset,
                                         TSK_FS_TYPE_ENUM type) {
  tsk_error_reset();
  auto disk = std::make_shared<OpenDisk>();
  disk->img = img;
  disk->fs.reset(tsk_fs_open_img(img.get(), static_cast<TSK_OFF_T>(offset), type));
  return disk->fs ? disk : nullptr;
}

// The bytes of a folder: the root region of FAT12 and FAT16 (`first` 0), or
// the clusters of a sound chain.
std::optional<std::string> FolderBytes(TSK_FS_INFO* fs, const FatGeometry& g, std::string_view fat,
                                       uint32_t first) {
  if (first == 0)
    return ReadBytes(fs, uint64_t{g.firstDataSector} * g.sectorSize, uint64_t{g.rootSectors} * g.sectorSize);
  std::string bytes;
  const uint64_t clusterBytes = uint64_t{g.sectorsPerCluster} * g.sectorSize;
  for (uint32_t c : FolderChain(g, fat, first)) {
    uint64_t sector = uint64_t{g.firstDataSector} + g.rootSectors + uint64_t{c - 2} * g.sectorsPerCluster;
    auto cluster = ReadBytes(fs, sector * g.sectorSize, clusterBytes);
    if (!cluster) return std::nullopt;
    bytes += *cluster;
  }
  return bytes;
}

bool IsAllocated(const TSK_FS_NAME& n) { return (n.flags & TSK_FS_NAME_FLAG_ALLOC) != 0; }

// The Sleuth Kit gives "." and ".." the numbers of the folders they stand
// for, not of their own entries.
bool IsDotEntry(const TSK_FS_NAME& n) {
  return std::string_view(n.name) == "." || std::string_view(n.name) == "..";
}

// The part of an image that holds one file system: the whole image, or a
// partition of it.
struct Extent {
  uint64_t offset = 0;
  uint64_t length = 0;
};

// The FAT file system of `at`, read as ReadImageFiles says.
std::optional<Listing> ReadFatFiles(const std::shared_ptr<TSK_IMG_INFO>& img, Extent at,
                                    const std::filesystem::path& path, const std::vector<std::string>& folderSteps,
                                    const std::function<void(uint64_t files)>& looked, bool allFolders) {
  std::shared_ptr<OpenDisk> disk = OpenFileSystem(img, at.offset, TSK_FS_TYPE_FAT_DETECT);
  if (!disk) return std::nullopt;
  FileSystem& fs = disk->fs;
  auto boot = ReadBytes(fs.get(), 0, 512);
  std::optional<FatGeometry> g = boot ? ReadBootSector(*boot) : std::nullopt;
  // The entry numbers are the Sleuth Kit's count of slots from the first data
  // sector; a boot sector it read otherwise (a backup one) would misplace them.
  const int bits = fs->ftype == TSK_FS_TYPE_FAT12 ? 12 : fs->ftype == TSK_FS_TYPE_FAT16 ? 16 : 32;
  if (!g || g->sectorSize != fs->block_size || g->fatBits != bits) return std::nullopt;
  // An image cut short has lost files whose entries may still be there.
  if (at.length < g->totalSectors * g->sectorSize) return std::nullopt;
  ImageReader reader(fs.get(), *g);

  // The allocation table, for bytes free and for the chains of the folders
  // read: a broken chain is a damaged disk, and the bound of a sound chain
  // is what keeps the reading of a damaged one short.
  std::optional<std::string> fat;
  uint64_t tableBytes = (uint64_t{g->clusterCount} + 2) * g->fatBits / 8 + 1;
  if (tableBytes <= kMaxTableBytes) {
    tableBytes = std::min<uint64_t>(tableBytes, uint64_t{g->fatSectors} * g->sectorSize);
    fat = ReadBytes(fs.get(), uint64_t{g->firstFatSector} * g->sectorSize, tableBytes);
    if (!fat) return std::nullopt;
  }
  auto soundChain = [&](uint32_t first) { return !fat || FolderChainIsSound(*g, *fat, first); };
  if (g->rootCluster != 0 && !soundChain(g->rootCluster)) return std::nullopt;

  std::string folderText = "\\";
  uint32_t folderCluster = g->rootCluster;  // 0: the root region of FAT12 and FAT16
  Folder dir = reader.Open(fs->root_inum);
  for (const std::string& step : folderSteps) {
    if (!dir) return std::nullopt;
    if (step.empty() || step == ".") continue;
    std::optional<TSK_INUM_T> next;
    std::string found;
    for (size_t i = 0; i < tsk_fs_dir_getsize(dir.get()) && !next; ++i) {
      const TSK_FS_NAME* name = tsk_fs_dir_get_name(dir.get(), i);
      if (!name || !IsAllocated(*name) || name->type != TSK_FS_NAME_TYPE_DIR) continue;
      const TSK_FS_NAME& n = *name;
      bool named = EqualNoCase(n.name, step) || (n.shrt_name && EqualNoCase(n.shrt_name, step));
      // "." and ".." are entries of every folder but never above the root.
      if (!named || IsDotEntry(n)) continue;
      auto own = reader.OwnEntry(n);
      if (own && (own->attributes & kFatDirectory)) {
        if (!soundChain(own->firstCluster)) return std::nullopt;
        folderCluster = own->firstCluster;
        next = n.meta_addr;
        found = n.name;
      }
    }
    if (!next) return std::nullopt;
    dir = reader.Open(*next);
    folderText += (folderText.size() > 1 ? "\\" : "") + found;
  }
  if (!dir) return std::nullopt;

  Listing l;
  DosClock clock;
  std::set<uint32_t> folders{folderCluster};
  // One folder's files, and those of every visible folder below it when the
  // read takes them all; false when any part of it cannot be read.
  std::function<bool(TSK_FS_DIR*, uint32_t, const std::string&, int)> walk =
      [&](TSK_FS_DIR* here, uint32_t cluster, const std::string& text, int depth) {
        // The folder's own bytes: its entries are counted, and its long names
        // judged by FAT's rules (the Sleuth Kit takes a long name that a
        // deleted slot cut off, or one of another entry's checksum).
        std::optional<std::string> folderBytes;
        if (fat) {
          folderBytes = FolderBytes(fs.get(), *g, *fat, cluster);
          if (!folderBytes) return false;
        }
        const std::set<std::string> longNamed =
            folderBytes ? ShortNamesWithLongNames(*folderBytes) : std::set<std::string>{};
        size_t listed = 0;  // entries of the folder, files or not
        // Size and time come from the entry itself: the Sleuth Kit's own
        // reading of each file's details costs ten times the rest of the listing.
        for (size_t i = 0; i < tsk_fs_dir_getsize(here); ++i) {
          const TSK_FS_NAME* name = tsk_fs_dir_get_name(here, i);
          if (!name) return false;
          const TSK_FS_NAME& n = *name;
          // Deleted entries, and the Sleuth Kit's own views of the disk ($FAT1...).
          if (!IsAllocated(n)) continue;
          if (n.type != TSK_FS_NAME_TYPE_REG && n.type != TSK_FS_NAME_TYPE_DIR) continue;
          if (IsDotEntry(n)) continue;
          ++listed;
          auto own = reader.OwnEntry(n);
          if (!own) return false;
          if (own->attributes & (kFatHidden | kFatSystem | kFatVolumeLabel)) continue;
          if (own->attributes & kFatDirectory) {
            if (!allFolders) continue;
            // A folder that is its own forebear, or lies nowhere, is a damaged
            // disk: reading on would go round for ever or read the root again.
            if (depth >= kMaxFolderDepth || own->firstCluster < 2 || !soundChain(own->firstCluster) ||
                !folders.insert(own->firstCluster).second)
              return false;
            Folder below = reader.Open(n.meta_addr);
            if (!below || !walk(below.get(), own->firstCluster,
                                text + (text.size() > 1 ? "\\" : "") + n.name, depth + 1))
              return false;
            continue;
          }
          if (looked) looked(l.entries.size() + 1);
          Listing::Entry e;
          e.shortName = own->shortName;
          e.size = own->size;
          e.modified = clock.ToTime(own->date, own->time);
          e.longName = n.name;
          // A long name that does not stand: the short name alone, as the
          // Sleuth Kit shows an entry without one.
          if (folderBytes && n.shrt_name && n.shrt_name[0] && !longNamed.count(own->shortName))
            e.longName = n.shrt_name;
          e.folder = text;
          e.attributes = own->attributes;
          e.read = ImageFileReader(disk, n.meta_addr);
          // A picture's header lies at the start of its first cluster.
          if (auto at = ClusterOffset(*g, own->firstCluster); at && own->size > 0)
            e.head = ReadBytes(fs.get(), *at, std::min<size_t>(own->size, kHeadBytes)).value_or("");
          l.entries.push_back(std::move(e));
        }
        // The Sleuth Kit passes over entries it finds odd (a blank inside an
        // 8.3 name, all dates zero) without a word: a listing without them
        // would be a disk read in part.
        if (folderBytes && CountFolderEntries(*folderBytes) != listed) return false;
        return true;
      };
  if (!walk(dir.get(), folderCluster, folderText, 0)) return std::nullopt;
  if (fat) l.bytesFree = FreeClusters(*g, *fat) * g->sectorsPerCluster * g->sectorSize;

  std::optional<VolumeId> id = ProbeVolumeId(path, at.offset, at.length);
  if (id) {
    l.label = id->label;
    l.serial = id->serial.value_or(0);
  }
  // A disk without a label is known by its image's name, as a folder is.
  l.label = LabelText(l.label.empty() ? path.stem().string() : l.label);
  return l;
}

// --- exFAT and NTFS -----------------------------------------------------

using File = std::unique_ptr<TSK_FS_FILE, void (*)(TSK_FS_FILE*)>;

// What the Sleuth Kit shows of a file system's own workings as if they were
// files, and the folders Windows keeps to itself; no picture of the user's.
bool IsSystemEntry(const TSK_FS_INFO& fs, std::string_view name, bool root) {
  if (!root) return false;
  if (TSK_FS_TYPE_ISNTFS(fs.ftype))
    return name.starts_with('$') || name == "System Volume Information";
  return name == "$ALLOC_BITMAP" || name == "$UPCASE_TABLE" || name.ends_with(" (Volume Label Entry)") ||
         name == "System Volume Information";
}

// The DOS name NTFS keeps beside a long one: another of the file's names,
// itself a valid 8.3 name in upper case. A long name that is a valid 8.3
// name in upper case is its own.
std::optional<std::string> KeptDosName(const TSK_FS_FILE& f) {
  const std::string_view own = f.name->name;
  if (auto canonical = CanonicalDosName(own); canonical && *canonical == own) return std::string(own);
  if (!f.meta) return std::nullopt;
  for (const TSK_FS_META_NAME_LIST* n = f.meta->name2; n; n = n->next) {
    std::string_view other = n->name;
    if (other == own) continue;
    if (auto canonical = CanonicalDosName(other); canonical && *canonical == other) return std::string(other);
  }
  return std::nullopt;
}

// A file system that keeps long names first (exFAT, NTFS), read through the
// Sleuth Kit: sizes and times from each file's own record, 8.3 names the
// volume's where it keeps them, else made over each folder by the rule of
// long-name FAT (ShortNames).
std::optional<Listing> ReadLongNameFiles(const std::shared_ptr<TSK_IMG_INFO>& img, Extent at,
                                         const std::filesystem::path& path,
                                         const std::vector<std::string>& folderSteps,
                                         const std::function<void(uint64_t files)>& looked, bool allFolders) {
  std::shared_ptr<OpenDisk> disk;
  for (TSK_FS_TYPE_ENUM type : {TSK_FS_TYPE_EXFAT, TSK_FS_TYPE_NTFS_DETECT})
    if ((disk = OpenFileSystem(img, at.offset, type))) break;
  if (!disk) return std::nullopt;
  FileSystem& fs = disk->fs;
  // A file system larger than its part of the image has lost files.
  if (uint64_t{fs->block_count} * fs->block_size > at.length) return std::nullopt;
  auto open = [&](TSK_INUM_T inum) { return Folder(tsk_fs_dir_open_meta(fs.get(), inum), tsk_fs_dir_close); };
  auto isDot = [](std::string_view n) { return n == "." || n == ".."; };

  std::string folderText = "\\";
  TSK_INUM_T inum = fs->root_inum;
  for (const std::string& step : folderSteps) {
    if (step.empty() || step == ".") continue;
    Folder dir = open(inum);
    if (!dir) return std::nullopt;
    std::optional<TSK_INUM_T> next;
    for (size_t i = 0; i < tsk_fs_dir_getsize(dir.get()) && !next; ++i) {
      const TSK_FS_NAME* n = tsk_fs_dir_get_name(dir.get(), i);
      if (!n || !IsAllocated(*n) || n->type != TSK_FS_NAME_TYPE_DIR || isDot(n->name)) continue;
      if (!EqualNoCase(n->name, step)) continue;
      next = n->meta_addr;
      folderText += (folderText.size() > 1 ? "\\" : "") + std::string(n->name);
    }
    if (!next) return std::nullopt;
    inum = *next;
  }

  Listing l;
  std::set<TSK_INUM_T> folders{inum};
  std::function<bool(TSK_INUM_T, const std::string&, int)> walk = [&](TSK_INUM_T here, const std::string& text,
                                                                       int depth) {
    Folder dir = open(here);
    if (!dir) return false;
    struct Named {
      File file;
      std::optional<std::string> dosName;
    };
    std::vector<Named> files;
    std::vector<std::pair<TSK_INUM_T, std::string>> below;
    for (size_t i = 0; i < tsk_fs_dir_getsize(dir.get()); ++i) {
      File f(tsk_fs_dir_get(dir.get(), i), tsk_fs_file_close);
      if (!f || !f->name) return false;
      const TSK_FS_NAME& n = *f->name;
      if (!IsAllocated(n) || isDot(n.name)) continue;
      if (n.type != TSK_FS_NAME_TYPE_REG && n.type != TSK_FS_NAME_TYPE_DIR) continue;
      if (IsSystemEntry(*fs, n.name, here == fs->root_inum)) continue;
      // Dot files are Linux's hidden ones, as on any other disk.
      if (n.name[0] == '.') continue;
      if (n.type == TSK_FS_NAME_TYPE_DIR) {
        if (!allFolders) continue;
        if (depth >= kMaxFolderDepth || !folders.insert(n.meta_addr).second) return false;
        below.emplace_back(n.meta_addr, n.name);
        continue;
      }
      if (!f->meta) return false;
      std::optional<std::string> kept = TSK_FS_TYPE_ISNTFS(fs->ftype) ? KeptDosName(*f) : std::nullopt;
      files.push_back({std::move(f), std::move(kept)});
    }
    std::vector<std::string> longNames;
    for (const Named& n : files) longNames.emplace_back(n.file->name->name);
    const std::vector<std::string> made = ShortNames(longNames);
    for (size_t i = 0; i < files.size(); ++i) {
      TSK_FS_FILE* f = files[i].file.get();
      if (looked) looked(l.entries.size() + 1);
      Listing::Entry e;
      e.shortName = files[i].dosName.value_or(made[i]);
      e.size = f->meta->size > 0 ? static_cast<uint64_t>(f->meta->size) : 0;
      e.modified = f->meta->mtime;
      e.longName = longNames[i];
      e.folder = text;
      e.read = ImageFileReader(disk, f->name->meta_addr);
      if (e.size > 0) {
        char head[kHeadBytes];
        ssize_t got = tsk_fs_file_read(f, 0, head, std::min<size_t>(e.size, kHeadBytes), TSK_FS_FILE_READ_FLAG_NONE);
        if (got > 0) e.head.assign(head, static_cast<size_t>(got));
      }
      l.entries.push_back(std::move(e));
    }
    for (const auto& [folder, name] : below)
      if (!walk(folder, text + (text.size() > 1 ? "\\" : "") + name, depth + 1)) return false;
    return true;
  };
  if (!walk(inum, folderText, 0)) return std::nullopt;
  l.bytesFree = 0;
  if (std::optional<VolumeId> id = ProbeVolumeId(path, at.offset, at.length)) {
    l.label = id->label;
    l.serial = id->serial.value_or(0);
  }
  l.label = LabelText(l.label.empty() ? path.stem().string() : l.label);
  return l;
}

// Any file system the program reads, in `at`.
std::optional<Listing> ReadFilesAt(const std::shared_ptr<TSK_IMG_INFO>& img, Extent at, const std::filesystem::path& path,
                                   const std::vector<std::string>& folderSteps,
                                   const std::function<void(uint64_t files)>& looked, bool allFolders) {
  if (auto l = ReadFatFiles(img, at, path, folderSteps, looked, allFolders)) return l;
  return ReadLongNameFiles(img, at, path, folderSteps, looked, allFolders);
}

struct Partition {
  int number = 0;  // as fdisk numbers it
  std::string kind;
  Extent extent;
};

// The partitions of the image's table, in fdisk's order: MBR slots 1 to 4,
// then the logical partitions from 5 in the order of their chain; GPT
// entries by their place in the table. Empty when it has no table.
std::vector<Partition> Partitions(TSK_IMG_INFO* img) {
  tsk_error_reset();
  std::unique_ptr<TSK_VS_INFO, void (*)(TSK_VS_INFO*)> vs(tsk_vs_open(img, 0, TSK_VS_TYPE_DETECT),
                                                         tsk_vs_close);
  std::vector<Partition> parts;
  if (!vs) return parts;
  const bool mbr = vs->vstype == TSK_VS_TYPE_DOS;
  for (TSK_PNUM_T i = 0; i < vs->part_count; ++i) {
    const TSK_VS_PART_INFO* part = tsk_vs_part_get(vs.get(), i);
    if (!part || !(part->flags & TSK_VS_PART_FLAG_ALLOC)) continue;
    Partition p;
    if (mbr) p.number = part->table_num == 0 ? part->slot_num + 1 : 4 + part->table_num;
    else p.number = part->slot_num + 1;
    p.kind = part->desc ? part->desc : "";
    p.extent = {uint64_t{part->start} * vs->block_size, uint64_t{part->len} * vs->block_size};
    parts.push_back(std::move(p));
  }
  std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  return parts;
}

}  // namespace

std::optional<Listing> ReadImageFiles(const std::filesystem::path& path,
                                      const std::vector<std::string>& folderSteps,
                                      const std::function<void(uint64_t files)>& looked, bool allFolders,
                                      int partition, std::string* trouble) {
  tsk_error_reset();
  std::shared_ptr<TSK_IMG_INFO> img(tsk_img_open_utf8_sing(path.c_str(), TSK_IMG_TYPE_RAW, 0), tsk_img_close);
  if (!img || img->size <= 0) return std::nullopt;
  const Extent whole{0, static_cast<uint64_t>(img->size)};
  if (partition == 0) {
    // A CD-ROM says so at the start of its volume descriptors; asked first,
    // its reading spares the other file systems' look for themselves.
    char magic[5] = {};
    if (tsk_img_read(img.get(), 16 * 2048 + 1, magic, sizeof magic) == sizeof magic &&
        std::string_view(magic, sizeof magic) == "CD001")
      return ReadIsoFiles(path, folderSteps, looked, allFolders);
    if (auto l = ReadFilesAt(img, whole, path, folderSteps, looked, allFolders)) return l;
  }
  std::vector<Partition> parts = Partitions(img.get());
  std::string found;
  for (const Partition& p : parts) {
    if (partition != 0 && p.number != partition) continue;
    // A partition that runs past the image's end is cut off: a disk read in part.
    if (p.extent.offset + p.extent.length > whole.length) continue;
    if (auto l = ReadFilesAt(img, p.extent, path, folderSteps, looked, allFolders)) return l;
  }
  if (trouble && !parts.empty()) {
    for (const Partition& p : parts) {
      if (!found.empty()) found += ", ";
      found += std::to_string(p.number) + " " + p.kind;
    }
    *trouble = (partition != 0 ? "partition " + std::to_string(partition) + " holds no disk that can be read"
                               : std::string("no partition holds a disk that can be read")) +
               "; partitions: " + found;
  }
  return std::nullopt;
}

}  // namespace dos
