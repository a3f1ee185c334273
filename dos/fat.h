#pragma once
// What a FAT file system keeps on the disk, read from its bytes: the boot
// sector's geometry, a directory entry's own 8.3 name and attributes, the
// free clusters of the allocation table, the serial number's text. No I/O.
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct FatGeometry {
  uint32_t sectorSize = 0;
  uint32_t sectorsPerCluster = 0;
  uint32_t firstFatSector = 0;
  uint32_t fatSectors = 0;
  // The first sector after the allocation tables: the root folder of FAT12
  // and FAT16, the first cluster of FAT32.
  uint32_t firstDataSector = 0;
  uint32_t firstClusterSector = 0;  // where cluster 2, the first of the data, begins
  uint32_t clusterCount = 0;
  uint64_t totalSectors = 0;
  uint32_t rootSectors = 0;  // FAT12 and FAT16's root folder region; 0 on FAT32
  uint32_t rootCluster = 0;  // FAT32's root folder; 0 where it has a region of its own
  int fatBits = 0;  // 12, 16 or 32, from the count of clusters as FAT has it
};

// The geometry of a boot sector (its first 512 bytes or more), or nullopt
// when the fields cannot describe a FAT file system.
std::optional<FatGeometry> ReadBootSector(std::string_view sector);

enum FatAttribute : uint8_t {
  kFatReadOnly = 0x01,
  kFatHidden = 0x02,
  kFatSystem = 0x04,
  kFatVolumeLabel = 0x08,
  kFatDirectory = 0x10,
};

struct FatEntry {
  std::string shortName;  // "BASE.EXT" or "BASE", as stored (upper case)
  uint8_t attributes = 0;
  uint32_t firstCluster = 0;
  uint32_t size = 0;
  uint16_t date = 0, time = 0;  // of the last change, as DOS keeps them
};

// A 32-byte short directory entry; nullopt for a free, deleted or long-name
// entry.
std::optional<FatEntry> ReadDirEntry(std::string_view entry);

// The files and folders a folder's bytes hold: its short entries up to the
// end mark, less deleted ones, long-name parts, "." and "..".
size_t CountFolderEntries(std::string_view folder);

// The short names (as FatEntry has them) of a folder's entries whose long
// names stand by FAT's rules: each long-name entry carries the checksum of
// its short entry's name, their sequence numbers run down unbroken from the
// one marked last to 1, and the chain ends at its short entry. Any other
// entry shows its short name alone, as DOS shows every entry.
std::set<std::string> ShortNamesWithLongNames(std::string_view folder);

// The clusters of a chain from `first`, in order; empty when the chain is
// not sound (as FolderChainIsSound).
std::vector<uint32_t> FolderChain(const FatGeometry& g, std::string_view fat, uint32_t first);

// DOS dates and times of day as the local times they stand for; 0 when the
// date is none (month or day 0). The start of each hour is asked of the
// time zone once: it answers with a look at the system's zone each time,
// which would cost a folder's listing more than all its reading.
class DosClock {
 public:
  std::time_t ToTime(uint16_t date, uint16_t time);

 private:
  std::map<uint32_t, std::time_t> hours_;
};

// Where cluster `cluster` begins on the disk; nullopt for no cluster of it.
std::optional<uint64_t> ClusterOffset(const FatGeometry& g, uint32_t cluster);

// Where the short entry of the file system's entry number `inum` lies: entry
// numbers count 32-byte slots from the first data sector, starting at 3.
uint64_t DirEntryOffset(const FatGeometry& g, uint64_t inum);

// The free clusters of a copy of the allocation table.
uint64_t FreeClusters(const FatGeometry& g, std::string_view fat);

// True when the chain of a folder from `first` ends as FAT ends a chain,
// within the 65,536 entries a FAT folder may hold: never a loop, a free or
// bad cluster, or a cluster the disk does not have.
bool FolderChainIsSound(const FatGeometry& g, std::string_view fat, uint32_t first);

// "1A2B-3C4D", the serial number as DIR shows it, as a number.
std::optional<uint32_t> SerialFromText(std::string_view text);

}  // namespace dos
