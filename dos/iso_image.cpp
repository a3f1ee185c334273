#include "dos/iso_image.h"

#include <cdio/iso9660.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>

#include "dos/drives.h"
#include "dos/names.h"

namespace dos {
namespace {

constexpr uint64_t kBlock = ISO_BLOCKSIZE;

using Iso = std::unique_ptr<iso9660_t, bool (*)(iso9660_t*)>;
using FileList = std::unique_ptr<CdioISO9660FileList_t, void (*)(CdioISO9660FileList_t*)>;

uint32_t Le32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// One record of a folder as the disc keeps it.
struct Record {
  uint32_t lsn = 0;
  uint32_t size = 0;
  bool folder = false;
  std::string name;  // the primary name, "SUNSET_O.GIF;1"; "\0" and "\1" for . and ..
};

struct Stat {
  Record record;
  std::string shownName;  // Rock Ridge's where the disc has it, else the primary one
  std::time_t modified = 0;
};

// Local times of the records' dates: the start of each hour is asked of the
// time zone once, as the FAT reader does, for mktime looks at the zone each
// time it is called.
class HourClock {
 public:
  std::time_t ToTime(std::tm tm) {
    const int64_t key = ((int64_t{tm.tm_year} * 12 + tm.tm_mon) * 31 + tm.tm_mday) * 24 + tm.tm_hour;
    auto [at, fresh] = hours_.try_emplace(key, 0);
    if (fresh) {
      std::tm hour = tm;
      hour.tm_min = hour.tm_sec = 0;
      hour.tm_isdst = -1;
      at->second = std::mktime(&hour);
    }
    return at->second + tm.tm_min * 60 + tm.tm_sec;
  }

 private:
  std::map<int64_t, std::time_t> hours_;
};

class Disc {
 public:
  Disc(iso9660_t* iso, uint64_t imageSize) : iso_(iso), imageSize_(imageSize) {}
  mutable HourClock clock;

  bool Inside(uint32_t lsn, uint64_t size) const { return uint64_t{lsn} * kBlock + size <= imageSize_; }

  // The records of the folder at `lsn`, in the order the disc keeps them;
  // nullopt when they cannot be read whole.
  std::optional<std::vector<Record>> Records(uint32_t lsn, uint32_t size) const {
    if (!Inside(lsn, size) || size == 0) return std::nullopt;
    const uint64_t blocks = (size + kBlock - 1) / kBlock;
    std::string bytes(blocks * kBlock, '\0');
    if (iso9660_iso_seek_read(iso_, bytes.data(), lsn, static_cast<long>(blocks)) !=
        static_cast<long>(bytes.size()))
      return std::nullopt;
    std::vector<Record> records;
    for (uint64_t block = 0; block < blocks; ++block) {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + block * kBlock;
      for (size_t at = 0; at < kBlock;) {
        const size_t length = b[at];
        if (length == 0) break;  // the rest of the block is unused
        if (length < 34 || at + length > kBlock || 33 + size_t{b[at + 32]} > length) return std::nullopt;
        Record r;
        r.lsn = Le32(b + at + 2);
        r.size = Le32(b + at + 10);
        r.folder = (b[at + 25] & 0x02) != 0;
        r.name.assign(reinterpret_cast<const char*>(b + at + 33), b[at + 32]);
        records.push_back(std::move(r));
        at += length;
      }
    }
    return records;
  }

  // What libiso9660 makes of the folder at `path`, paired record for record
  // with what the disc keeps there: the library shows Rock Ridge's names
  // where the disc has them and the primary ones are lost to it.
  std::optional<std::vector<Stat>> Folder(const std::string& path, uint32_t lsn, uint32_t size) const {
    auto records = Records(lsn, size);
    if (!records) return std::nullopt;
    FileList list(iso9660_ifs_readdir(iso_, path.c_str()), iso9660_filelist_free);
    if (!list) return std::nullopt;
    std::vector<Stat> stats;
    CdioListNode_t* node;
    size_t i = 0;
    _CDIO_LIST_FOREACH(node, list.get()) {
      const auto* st = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(node));
      if (!st || i >= records->size()) return std::nullopt;
      const Record& r = (*records)[i++];
      if (static_cast<uint32_t>(st->lsn) != r.lsn || st->size != r.size) return std::nullopt;
      Stat s;
      s.record = r;
      s.shownName = st->filename;
      s.modified = clock.ToTime(st->tm);
      stats.push_back(std::move(s));
    }
    if (i != records->size()) return std::nullopt;
    return stats;
  }

 private:
  iso9660_t* iso_;
  uint64_t imageSize_;
};

bool IsDot(const Record& r) { return r.name.size() == 1 && (r.name[0] == '\0' || r.name[0] == '\1'); }

// Joliet's whole names of the files, by where their bytes lie: a file of
// the primary tree and of Joliet's share them. Places that more than one file
// shares (empty files) name none.
struct JolietName {
  std::string name;
  std::string folder;  // "\\Summer 2024"
};
using JolietNames = std::map<std::pair<uint32_t, uint32_t>, std::optional<JolietName>>;

bool ReadJoliet(iso9660_t* iso, const std::string& path, const std::string& folder, int depth,
                std::set<uint32_t>& seen, JolietNames& names) {
  FileList list(iso9660_ifs_readdir(iso, path.c_str()), iso9660_filelist_free);
  if (!list) return false;
  CdioListNode_t* node;
  _CDIO_LIST_FOREACH(node, list.get()) {
    const auto* st = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(node));
    const std::string_view name = st->filename;
    if (name == "." || name == "..") continue;
    if (st->type == iso9660_stat_s::_STAT_DIR) {
      if (depth >= kMaxFolderDepth || !seen.insert(static_cast<uint32_t>(st->lsn)).second) return false;
      if (!ReadJoliet(iso, path + std::string(name) + "/", folder + (folder.size() > 1 ? "\\" : "") + std::string(name),
                      depth + 1, seen, names))
        return false;
      continue;
    }
    auto [at, fresh] = names.try_emplace({static_cast<uint32_t>(st->lsn), st->size}, JolietName{std::string(name), folder});
    if (!fresh) at->second.reset();
  }
  return true;
}

}  // namespace

std::string IsoNameWithoutVersion(std::string_view isoName) {
  std::string name(isoName.substr(0, isoName.find(';')));
  if (name.ends_with('.')) name.pop_back();
  return name;
}

std::optional<Listing> ReadIsoFiles(const std::filesystem::path& path, const std::vector<std::string>& steps,
                                    const std::function<void(uint64_t files)>& looked, bool allFolders) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  uint64_t imageSize = static_cast<uint64_t>(st.st_size);
  if (S_ISBLK(st.st_mode)) {
    // A drive's size is its medium's, which the primary descriptor gives.
    imageSize = UINT64_MAX;
  }
  // Rock Ridge's names where the disc has them, else the primary ones.
  // Shared with the readers of the listing's files.
  std::shared_ptr<iso9660_t> primary(iso9660_open_ext(path.c_str(), ISO_EXTENSION_ROCK_RIDGE), iso9660_close);
  if (!primary) return std::nullopt;
  iso9660_pvd_t pvd;
  if (!iso9660_ifs_read_pvd(primary.get(), &pvd)) return std::nullopt;
  unsigned char descriptor[ISO_BLOCKSIZE];
  if (iso9660_iso_seek_read(primary.get(), descriptor, ISO_PVD_SECTOR, 1) != ISO_BLOCKSIZE) return std::nullopt;
  const uint32_t volumeBlocks = Le32(descriptor + 80);
  if (S_ISBLK(st.st_mode)) imageSize = uint64_t{volumeBlocks} * kBlock;
  // An image cut short has lost the files at its end.
  if (uint64_t{volumeBlocks} * kBlock > imageSize) return std::nullopt;
  Disc disc(primary.get(), imageSize);
  // The pictures' first bytes straight from the image: through the library
  // each would cost a block's read.
  struct Fd {
    int fd;
    ~Fd() {
      if (fd >= 0) ::close(fd);
    }
  } image{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};

  JolietNames joliet;
  Iso withJoliet(iso9660_open_ext(path.c_str(), ISO_EXTENSION_JOLIET_LEVEL1 | ISO_EXTENSION_JOLIET_LEVEL2 |
                                                    ISO_EXTENSION_JOLIET_LEVEL3),
                 iso9660_close);
  if (withJoliet && iso9660_ifs_get_joliet_level(withJoliet.get()) > 0) {
    std::set<uint32_t> seen;
    if (!ReadJoliet(withJoliet.get(), "/", "\\", 0, seen, joliet)) return std::nullopt;
  }

  std::vector<std::string> wanted;
  for (const std::string& s : steps)
    if (!s.empty() && s != ".") wanted.push_back(s);
  // A folder's whole name in Joliet, from where its first file's bytes lie.
  auto JolietFolderName = [&](const Record& folder) -> std::string {
    if (joliet.empty()) return {};
    auto records = disc.Records(folder.lsn, folder.size);
    if (!records) return {};
    for (const Record& r : *records) {
      if (r.folder) continue;
      auto j = joliet.find({r.lsn, r.size});
      if (j == joliet.end() || !j->second) continue;
      const std::string& path = j->second->folder;
      return path.substr(path.rfind('\\') + 1);
    }
    return {};
  };
  Listing l;
  std::set<uint32_t> folders;
  // `text` is the folder's whole path as a DOS path, `path` the one the
  // library is given; `take` whether its files are listed (the folders
  // above the one asked for are only passed through).
  std::function<bool(const std::string&, const std::string&, uint32_t, uint32_t, size_t, int)> walk =
      [&](const std::string& libraryPath, const std::string& text, uint32_t lsn, uint32_t size, size_t step,
          int depth) {
        if (!folders.insert(lsn).second) return false;
        auto stats = disc.Folder(libraryPath, lsn, size);
        if (!stats) return false;
        const bool listed = step >= wanted.size();
        std::vector<const Stat*> files;
        std::vector<std::string> plain;
        for (const Stat& s : *stats) {
          if (IsDot(s.record)) continue;
          if (s.record.folder) {
            if (!disc.Inside(s.record.lsn, s.record.size)) return false;
            continue;
          }
          if (!disc.Inside(s.record.lsn, s.record.size)) return false;
          files.push_back(&s);
          plain.push_back(IsoNameWithoutVersion(s.record.name));
        }
        if (listed) {
          // Level-1 names are 8.3 already; a longer one is shortened as
          // long-name FAT shortens one, over the folder.
          const std::vector<std::string> shorts = ShortNames(plain);
          // The folder's whole name is Joliet's where its files are there.
          std::string folderText = text;
          for (const Stat* s : files) {
            if (auto j = joliet.find({s->record.lsn, s->record.size}); j != joliet.end() && j->second) {
              folderText = j->second->folder;
              break;
            }
          }
          for (size_t i = 0; i < files.size(); ++i) {
            const Stat& s = *files[i];
            if (looked) looked(l.entries.size() + 1);
            Listing::Entry e;
            e.shortName = shorts[i];
            e.size = s.record.size;
            e.modified = s.modified;
            e.folder = folderText;
            e.longName = s.shownName == s.record.name ? plain[i] : s.shownName;
            if (auto j = joliet.find({s.record.lsn, s.record.size}); j != joliet.end() && j->second) {
              e.longName = j->second->name;
            }
            e.read = [primary, lsn = s.record.lsn, size = uint64_t{s.record.size}](uint64_t offset, size_t count) {
              std::string bytes;
              if (offset >= size) return bytes;
              count = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
              const uint64_t first = offset / kBlock, last = (offset + count + kBlock - 1) / kBlock;
              std::string blocks((last - first) * kBlock, '\0');
              const long want = static_cast<long>(last - first);
              if (want == 0 || iso9660_iso_seek_read(primary.get(), blocks.data(), static_cast<lsn_t>(lsn + first), want) !=
                                   static_cast<long>(blocks.size()))
                return bytes;
              return blocks.substr(offset - first * kBlock, count);
            };
            if (s.record.size > 0 && image.fd >= 0) {
              char head[kHeadBytes];
              const ssize_t got = ::pread(image.fd, head, std::min<size_t>(s.record.size, kHeadBytes),
                                          static_cast<off_t>(uint64_t{s.record.lsn} * kBlock));
              if (got > 0) e.head.assign(head, static_cast<size_t>(got));
            }
            l.entries.push_back(std::move(e));
          }
        }
        for (const Stat& s : *stats) {
          if (IsDot(s.record) || !s.record.folder) continue;
          const std::string plainName = IsoNameWithoutVersion(s.record.name);
          if (!listed) {
            const std::string& want = wanted[step];
            if (!EqualNoCase(want, s.shownName) && !EqualNoCase(want, plainName) &&
                !EqualNoCase(want, JolietFolderName(s.record))) continue;
          } else if (!allFolders) {
            continue;
          }
          if (depth >= kMaxFolderDepth) return false;
          const std::string below = text + (text.size() > 1 ? "\\" : "") + s.shownName;
          if (!walk(libraryPath + s.shownName + "/", below, s.record.lsn, s.record.size, step + 1, depth + 1))
            return false;
          if (!listed) return true;
        }
        return listed;
      };
  // The root folder's record lies in the primary descriptor.
  const uint32_t rootLsn = Le32(descriptor + 156 + 2), rootSize = Le32(descriptor + 156 + 10);
  if (!walk("/", "\\", rootLsn, rootSize, 0, 0)) return std::nullopt;

  // The primary descriptor's volume identifier, whatever name Joliet gives
  // the disc; the serial number as DOS's CD-ROM extensions made it, the sums
  // of the descriptor's bytes by their place in each four.
  if (char* volume = iso9660_get_volume_id(&pvd)) {
    l.label = volume;
    std::free(volume);
  }
  uint8_t sum[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < ISO_BLOCKSIZE; ++i) sum[i % 4] = static_cast<uint8_t>(sum[i % 4] + descriptor[i]);
  l.serial = uint32_t{sum[3]} << 24 | uint32_t{sum[2]} << 16 | uint32_t{sum[1]} << 8 | sum[0];
  l.label = LabelText(l.label.empty() ? path.stem().string() : l.label);
  return l;
}

}  // namespace dos
