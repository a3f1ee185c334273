/*
 * Decodes a FAT volume's on-disk structures from bytes the caller has already read. ReadBootSector
 * turns a boot sector into a FatGeometry, which ClusterOffset, DirEntryOffset, FreeClusters and
 * FolderChain then use to place clusters and to walk a copy of the allocation table. ReadDirEntry,
 * CountFolderEntries and ShortNamesWithLongNames read folder bytes 32 at a time; the last matches
 * long-name chains to their short entry by checksum. Multi-byte fields are little-endian and read
 * through U16 and U32, and only DosClock keeps state between calls.
 */
#include "dos/fat.h"

#include <algorithm>
#include <cctype>

namespace dos {
namespace {

// Each byte goes through uint8_t first, so a char above 0x7F is not sign-extended; the caller
// keeps at+1 inside `b`.
uint32_t U16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

// Bytes 78 56 34 12 give 0x12345678.
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Zero fails, so a sectors-per-cluster byte of 0 is rejected in ReadBootSector.
bool PowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

std::optional<FatGeometry> ReadBootSector(std::string_view s) {
  if (s.size() < 512) return std::nullopt;
  FatGeometry g;
  g.sectorSize = U16(s, 11);
  g.sectorsPerCluster = static_cast<uint8_t>(s[13]);
  uint32_t reserved = U16(s, 14);
  uint32_t fats = static_cast<uint8_t>(s[16]);
  uint32_t rootEntries = U16(s, 17);
  // A 16-bit count of 0 means the 32-bit field holds it; the table size at 22 falls back to offset
  // 36 the same way.
  uint32_t total = U16(s, 19) != 0 ? U16(s, 19) : U32(s, 32);
  g.fatSectors = U16(s, 22) != 0 ? U16(s, 22) : U32(s, 36);
  // Both divisors used below, sectorSize and sectorsPerCluster, are proven nonzero here.
  if (g.sectorSize < 512 || g.sectorSize > 4096 || !PowerOfTwo(g.sectorSize) ||
      !PowerOfTwo(g.sectorsPerCluster) || reserved == 0 || fats == 0 || g.fatSectors == 0)
    return std::nullopt;
  g.firstFatSector = reserved;
  // Done in 64 bits: up to 255 tables of up to 2^32-1 sectors each stay below 2^40.
  uint64_t data = uint64_t{reserved} + uint64_t{fats} * g.fatSectors;
  // Rounded up to whole sectors: 512 entries of 32 bytes at 512-byte sectors give 32; a root entry
  // count of 0 gives 0.
  uint64_t rootSectors = (uint64_t{rootEntries} * 32 + g.sectorSize - 1) / g.sectorSize;
  // At least one sector must follow the metadata, so the subtraction below cannot underflow and
  // every sum fits the 32-bit casts, since total itself is 32-bit.
  if (data + rootSectors >= total) return std::nullopt;
  g.firstDataSector = static_cast<uint32_t>(data);
  g.firstClusterSector = static_cast<uint32_t>(data + rootSectors);
  // Sectors that do not fill a cluster are dropped: 1001 data sectors at 4 per cluster give 250
  // clusters.
  g.clusterCount = static_cast<uint32_t>((total - data - rootSectors) / g.sectorsPerCluster);
  // The type is the count of clusters, never the label in the boot sector.
  g.fatBits = g.clusterCount < 4085 ? 12 : g.clusterCount < 65525 ? 16 : 32;
  g.totalSectors = total;
  g.rootSectors = static_cast<uint32_t>(rootSectors);
  // Offset 44 is read only for FAT32; elsewhere rootCluster stays 0.
  if (g.fatBits == 32) g.rootCluster = U32(s, 44);
  return g;
}

std::optional<FatEntry> ReadDirEntry(std::string_view e) {
  if (e.size() < 32) return std::nullopt;
  auto first = static_cast<uint8_t>(e[0]);
  uint8_t attributes = static_cast<uint8_t>(e[11]);
  // First byte 0x00 ends the folder and 0xE5 marks a deleted slot; the four low attribute bits all
  // set mark a long-name part.
  if (first == 0x00 || first == 0xE5 || (attributes & 0x0F) == 0x0F) return std::nullopt;
  // Fields are space-padded; an all-space field becomes empty.
  auto trimmed = [](std::string_view field) {
    size_t end = field.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1));
  };
  FatEntry out;
  out.shortName = trimmed(e.substr(0, 8));
  // 0x05 stands for a first byte of 0xE5, which marks a free slot.
  if (first == 0x05) out.shortName[0] = static_cast<char>(0xE5);
  std::string ext = trimmed(e.substr(8, 3));
  // An empty extension adds no dot, so "README" stays "README".
  if (!ext.empty()) out.shortName += "." + ext;
  out.attributes = attributes;
  // The high 16 bits of the first cluster lie at offset 20, the low 16 at 26.
  out.firstCluster = U16(e, 26) | U16(e, 20) << 16;
  out.size = U32(e, 28);
  out.date = static_cast<uint16_t>(U16(e, 24));
  out.time = static_cast<uint16_t>(U16(e, 22));
  return out;
}

std::time_t DosClock::ToTime(uint16_t date, uint16_t time) {
  // Date bits: 9-15 years since 1980, 5-8 month, 0-4 day; time bits: 11-15 hour, 5-10 minute, 0-4
  // two-second units.
  const int month = date >> 5 & 15, day = date & 31, hour = time >> 11;
  if (month < 1 || month > 12 || day == 0) return 0;
  // The key puts the hour in the low 5 bits under the date, so each calendar hour goes to mktime
  // once and is then served from hours_.
  auto [at, fresh] = hours_.try_emplace(uint32_t{date} << 5 | static_cast<uint32_t>(hour));
  if (fresh) {
    std::tm tm{};
    tm.tm_year = 80 + (date >> 9);
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    // -1 lets mktime decide whether daylight time applies at that hour.
    tm.tm_isdst = -1;
    at->second = std::mktime(&tm);
  }
  // Time 0x7BDE is hour 15, minute 30, 30 two-second units, so 1860 seconds are added to the
  // cached start of 15:00.
  return at->second + (time >> 5 & 63) * 60 + (time & 31) * 2;
}

std::optional<uint64_t> ClusterOffset(const FatGeometry& g, uint32_t cluster) {
  // Clusters 0 and 1 hold no data; testing cluster < 2 first keeps cluster - 2 from wrapping.
  if (cluster < 2 || cluster - 2 >= g.clusterCount) return std::nullopt;
  // Cluster 5 with clusters starting at sector 100, 4 sectors per cluster and 512-byte sectors
  // begins at (100 + 12) * 512 = 57344.
  return (uint64_t{g.firstClusterSector} + uint64_t{cluster - 2} * g.sectorsPerCluster) * g.sectorSize;
}

uint64_t DirEntryOffset(const FatGeometry& g, uint64_t inum) {
  const uint64_t perSector = g.sectorSize / 32;
  // At 512-byte sectors there are 16 slots a sector: inum 3 is slot 0 of firstDataSector, inum 19
  // slot 0 of the next sector.
  return ((inum - 3) / perSector + g.firstDataSector) * g.sectorSize + (inum - 3) % perSector * 32;
}

namespace {

// The table's value for cluster `c`; nullopt past the table's end.
std::optional<uint32_t> FatValue(const FatGeometry& g, std::string_view fat, uint64_t c) {
  // FAT12 packs two entries in three bytes: entry c starts at byte c + c/2, an odd entry in the
  // high 12 bits of that word, an even one in the low 12; c = 3 reads byte 4 and shifts right by
  // 4.
  if (g.fatBits == 12) {
    size_t at = c + c / 2;
    if (at + 1 >= fat.size()) return std::nullopt;
    uint32_t v = U16(fat, at);
    return (c & 1) ? v >> 4 : v & 0xFFF;
  }
  if (g.fatBits == 16) {
    if (c * 2 + 1 >= fat.size()) return std::nullopt;
    return U16(fat, c * 2);
  }
  if (c * 4 + 3 >= fat.size()) return std::nullopt;
  // The top four bits of a FAT32 entry are not part of the cluster number.
  return U32(fat, c * 4) & 0x0FFFFFFF;
}

}  // namespace

uint64_t FreeClusters(const FatGeometry& g, std::string_view fat) {
  uint64_t free = 0;
  // Data clusters run 2 through clusterCount + 1; a table shorter than that ends the count early
  // instead of failing.
  for (uint64_t c = 2; c < uint64_t{g.clusterCount} + 2; ++c) {
    std::optional<uint32_t> v = FatValue(g, fat, c);
    if (!v) break;
    if (*v == 0) ++free;
  }
  return free;
}

std::vector<uint32_t> FolderChain(const FatGeometry& g, std::string_view fat, uint32_t first) {
  // Values at or above these end a chain; any other value is taken as the next cluster and must
  // pass the range check on the next pass, so a free entry of 0 makes the chain unsound.
  const uint32_t endMarks = g.fatBits == 12 ? 0xFF8 : g.fatBits == 16 ? 0xFFF8 : 0x0FFFFFF8;
  const uint64_t clusterBytes = uint64_t{g.sectorSize} * g.sectorsPerCluster;
  // The step limit is the clusters that 65,536 entries of 32 bytes fill, so a loop cannot run
  // forever: 2 MiB at 2048-byte clusters allows 1024.
  const uint64_t maxClusters = std::max<uint64_t>(1, (65536 * 32 + clusterBytes - 1) / clusterBytes);
  std::vector<uint32_t> chain;
  uint64_t c = first;
  while (chain.size() < maxClusters) {
    // Every failure returns an empty vector, never the part walked so far.
    if (c < 2 || c >= uint64_t{g.clusterCount} + 2) return {};
    std::optional<uint32_t> next = FatValue(g, fat, c);
    if (!next) return {};
    chain.push_back(static_cast<uint32_t>(c));
    if (*next >= endMarks) return chain;
    c = *next;
  }
  return {};
}

bool FolderChainIsSound(const FatGeometry& g, std::string_view fat, uint32_t first) {
  return !FolderChain(g, fat, first).empty();
}

size_t CountFolderEntries(std::string_view folder) {
  size_t count = 0;
  // A trailing piece shorter than 32 bytes is ignored.
  for (size_t at = 0; at + 32 <= folder.size(); at += 32) {
    auto first = static_cast<uint8_t>(folder[at]);
    if (first == 0x00) break;
    // Deleted slots and long-name parts are skipped without ending the count.
    if (first == 0xE5 || (static_cast<uint8_t>(folder[at + 11]) & 0x3F) == 0x0F) continue;
    // "." and ".." are known by the space after them; a dot followed by anything else counts.
    if (first == '.' && (folder[at + 1] == ' ' || (folder[at + 1] == '.' && folder[at + 2] == ' ')))
      continue;
    ++count;
  }
  return count;
}

namespace {

// The checksum of an 11-byte short name that its long-name entries carry.
uint8_t ShortNameChecksum(std::string_view name11) {
  uint8_t sum = 0;
  // Rotates the sum right one bit and adds the next byte, modulo 256, over all 11 bytes (base
  // padded to 8, extension to 3).
  for (char c : name11) sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + static_cast<uint8_t>(c));
  return sum;
}

}  // namespace

std::set<std::string> ShortNamesWithLongNames(std::string_view folder) {
  constexpr uint8_t kLastPart = 0x40;
  constexpr int kMostParts = 20;  // 255 characters, 13 to a part
  std::set<std::string> names;
  int next = 0;  // the sequence number the next long-name entry must have; 0: none expected
  bool chain = false;
  uint8_t checksum = 0;
  for (size_t at = 0; at + 32 <= folder.size(); at += 32) {
    const std::string_view e = folder.substr(at, 32);
    const auto first = static_cast<uint8_t>(e[0]);
    if (first == 0x00) break;
    if (first == 0xE5) {  // a deleted slot cuts any chain it stands in
      chain = false;
      continue;
    }
    if ((static_cast<uint8_t>(e[11]) & 0x3F) == 0x0F) {
      // The low six bits are the sequence number; 0x40 marks the part stored first, which carries
      // the highest number.
      const int number = first & 0x3F;
      if (first & kLastPart) {
        // Each last-marked part starts a new chain and drops any in progress; later parts must
        // repeat its checksum at byte 13. Parts 0x43, 0x02, 0x01 take next from 2 down to 0.
        chain = number >= 1 && number <= kMostParts && e[12] == 0;
        checksum = static_cast<uint8_t>(e[13]);
        next = number - 1;
      } else if (chain && number == next && next >= 1 && static_cast<uint8_t>(e[13]) == checksum &&
                 e[12] == 0) {
        --next;
      } else {
        chain = false;
      }
      continue;
    }
    // A chain counts only after part 1 has been seen (next == 0) and when the short name's
    // checksum matches.
    if (chain && next == 0 && ShortNameChecksum(e.substr(0, 11)) == checksum)
      if (auto entry = ReadDirEntry(e)) names.insert(entry->shortName);
    // Any short entry ends the chain, matched or not.
    chain = false;
  }
  return names;
}

std::optional<uint32_t> SerialFromText(std::string_view t) {
  // Four hex digits, a dash, four more, in either case.
  if (t.size() != 9 || t[4] != '-') return std::nullopt;
  uint32_t v = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i == 4) continue;
    char c = t[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // OR-ing 0x20 lowers a letter, so 'A' and 'a' both give 10; "1A2B-3C4D" gives 0x1A2B3C4D.
    v = v << 4 | static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                                  : (c | 0x20) - 'a' + 10);
  }
  return v;
}

}  // namespace dos
