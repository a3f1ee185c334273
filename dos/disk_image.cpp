#include "dos/disk_image.h"

#include <tsk/libtsk.h>

#include <algorithm>
#include <memory>

#include "dos/drives.h"
#include "dos/fat.h"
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

// The image and its file system, open. The file system goes first.
struct OpenDisk {
  Image img{nullptr, tsk_img_close};
  FileSystem fs{nullptr, tsk_fs_close};
  ~OpenDisk() { fs.reset(); }
};

// The bytes of a file of the image, through its own chain of clusters.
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

bool IsAllocated(const TSK_FS_NAME& n) { return (n.flags & TSK_FS_NAME_FLAG_ALLOC) != 0; }

// The Sleuth Kit gives "." and ".." the numbers of the folders they stand
// for, not of their own entries.
bool IsDotEntry(const TSK_FS_NAME& n) {
  return std::string_view(n.name) == "." || std::string_view(n.name) == "..";
}

}  // namespace

std::optional<Listing> ReadImageFiles(const std::filesystem::path& path,
                                      const std::vector<std::string>& folderSteps,
                                      const std::function<void(uint64_t files)>& looked) {
  tsk_error_reset();
  // Kept open as long as a reader of the listing's files may need it.
  auto disk = std::make_shared<OpenDisk>();
  disk->img.reset(tsk_img_open_utf8_sing(path.c_str(), TSK_IMG_TYPE_RAW, 0));
  Image& img = disk->img;
  if (!img) return std::nullopt;
  disk->fs.reset(tsk_fs_open_img(img.get(), 0, TSK_FS_TYPE_FAT_DETECT));
  FileSystem& fs = disk->fs;
  if (!fs) return std::nullopt;
  auto boot = ReadBytes(fs.get(), 0, 512);
  std::optional<FatGeometry> g = boot ? ReadBootSector(*boot) : std::nullopt;
  // The entry numbers are the Sleuth Kit's count of slots from the first data
  // sector; a boot sector it read otherwise (a backup one) would misplace them.
  const int bits = fs->ftype == TSK_FS_TYPE_FAT12 ? 12 : fs->ftype == TSK_FS_TYPE_FAT16 ? 16 : 32;
  if (!g || g->sectorSize != fs->block_size || g->fatBits != bits) return std::nullopt;
  // An image cut short has lost files whose entries may still be there.
  if (static_cast<uint64_t>(img->size) < g->totalSectors * g->sectorSize) return std::nullopt;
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

  // The folder's own bytes: its entries are counted, and its long names
  // judged by FAT's rules (the Sleuth Kit takes a long name that a deleted
  // slot cut off, or one of another entry's checksum).
  std::optional<std::string> folderBytes;
  if (fat) folderBytes = FolderBytes(fs.get(), *g, *fat, folderCluster);
  const std::set<std::string> longNamed =
      folderBytes ? ShortNamesWithLongNames(*folderBytes) : std::set<std::string>{};

  Listing l;
  DosClock clock;
  size_t listed = 0;  // entries of the folder, files or not
  // Size and time come from the entry itself: the Sleuth Kit's own reading
  // of each file's details costs ten times the rest of the listing.
  for (size_t i = 0; i < tsk_fs_dir_getsize(dir.get()); ++i) {
    const TSK_FS_NAME* name = tsk_fs_dir_get_name(dir.get(), i);
    if (!name) return std::nullopt;
    const TSK_FS_NAME& n = *name;
    // Deleted entries, and the Sleuth Kit's own views of the disk ($FAT1...).
    if (!IsAllocated(n)) continue;
    if (n.type != TSK_FS_NAME_TYPE_REG && n.type != TSK_FS_NAME_TYPE_DIR) continue;
    if (IsDotEntry(n)) continue;
    ++listed;
    auto own = reader.OwnEntry(n);
    if (!own) return std::nullopt;
    if (own->attributes & (kFatHidden | kFatSystem | kFatVolumeLabel | kFatDirectory)) continue;
    if (looked) looked(l.entries.size() + 1);
    Listing::Entry e;
    e.shortName = own->shortName;
    e.size = own->size;
    e.modified = clock.ToTime(own->date, own->time);
    e.longName = n.name;
    // A long name that does not stand: the short name alone, as the Sleuth
    // Kit shows an entry without one.
    if (folderBytes && n.shrt_name && n.shrt_name[0] && !longNamed.count(own->shortName))
      e.longName = n.shrt_name;
    e.folder = folderText;
    e.attributes = own->attributes;
    e.read = ImageFileReader(disk, n.meta_addr);
    // A picture's header lies at the start of its first cluster.
    if (auto at = ClusterOffset(*g, own->firstCluster); at && own->size > 0)
      e.head = ReadBytes(fs.get(), *at, std::min<size_t>(own->size, kHeadBytes)).value_or("");
    l.entries.push_back(std::move(e));
  }

  if (fat) {
    // The Sleuth Kit passes over entries it finds odd (a blank inside an
    // 8.3 name, all dates zero) without a word: a listing without them would
    // be a disk read in part.
    if (!folderBytes || CountFolderEntries(*folderBytes) != listed) return std::nullopt;
    l.bytesFree = FreeClusters(*g, *fat) * g->sectorsPerCluster * g->sectorSize;
  }

  std::optional<VolumeId> id = ProbeVolumeId(path);
  if (id) {
    l.label = id->label;
    l.serial = id->serial.value_or(0);
  }
  // A disk without a label is known by its image's name, as a folder is.
  l.label = LabelText(l.label.empty() ? path.stem().string() : l.label);
  return l;
}

}  // namespace dos
