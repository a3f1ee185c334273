// The pure readings under the disk code: boot sectors, directory entries,
// allocation chains, serial texts, the kernel's vfat records, mountinfo, and
// what an entry of a folder is.
#include "dos/fat.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "dos/folder_files.h"
#include "dos/vfat.h"

namespace dos_test {
namespace {

// Stores a 16-bit value little-endian at `at`; b must hold at least at + 2 bytes.
void Put16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
// Stores 32 bits as two 16-bit halves, the low half first, as FAT does.
void Put32(std::string& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A boot sector as mkfs.fat writes a 1.44 MB floppy's.
std::string FloppyBootSector() {
  // Fields left at zero, such as the media byte and signature, must not stop ReadBootSector, since
  // the test below expects it to succeed.
  std::string s(512, '\0');
  // Bytes per sector at 11, sectors per cluster at 13, reserved sectors at 14 and FAT copies at
  // 16.
  Put16(s, 11, 512);
  s[13] = 1;
  Put16(s, 14, 1);
  s[16] = 2;
  // Root entries at 17, the 16-bit total sector count at 19, and sectors per FAT at 22.
  Put16(s, 17, 224);
  Put16(s, 19, 2880);
  Put16(s, 22, 9);
  return s;
}

TEST(FatBootSectorTest, AFloppysGeometry) {
  // The 12-bit type follows from the cluster count, which is well below 4085.
  auto g = dos::ReadBootSector(FloppyBootSector());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->fatBits, 12);
  EXPECT_EQ(g->firstFatSector, 1u);
  EXPECT_EQ(g->firstDataSector, 19u);         // 1 + 2 x 9
  EXPECT_EQ(g->clusterCount, 2880u - 19 - 14);  // 224 entries take 14 sectors
  EXPECT_EQ(g->totalSectors, 2880u);
  // FAT12 has a fixed root area, so there is no root cluster.
  EXPECT_EQ(g->rootCluster, 0u);
}

TEST(FatBootSectorTest, TheTypeFollowsTheClusterCountAtItsEdges) {
  struct Case {
    uint32_t clusters;
    int bits;
  };
  // 4084 and 4085, then 65524 and 65525, are the edges of the FAT standard's cluster counts. One
  // more cluster on either edge changes the type.
  for (Case c : {Case{4084, 12}, Case{4085, 16}, Case{65524, 16}, Case{65525, 32}}) {
    std::string s(512, '\0');
    Put16(s, 11, 512);
    s[13] = 1;
    // With 32 reserved sectors and one table, and no root entries since offset 17 stays zero, the
    // data starts at sector 632.
    Put16(s, 14, 32);
    s[16] = 1;
    Put32(s, 36, 600);  // FAT size in the 32-bit field
    // The total is reserved plus table plus data sectors, and with one sector a cluster the data
    // sectors equal c.clusters. For 4084, that gives 32 + 600 + 4084 = 4716 sectors.
    Put32(s, 32, 32 + 600 + c.clusters);
    // Root cluster 2 at offset 44, which the reader is expected to keep only for FAT32.
    Put32(s, 44, 2);
    auto g = dos::ReadBootSector(s);
    ASSERT_TRUE(g) << c.clusters;
    EXPECT_EQ(g->clusterCount, c.clusters);
    EXPECT_EQ(g->fatBits, c.bits) << c.clusters;
    EXPECT_EQ(g->rootCluster, c.bits == 32 ? 2u : 0u);
  }
}

TEST(FatBootSectorTest, FieldsThatDescribeNoFatAreRefused) {
  struct Case {
    const char* what;
    size_t at;
    int width;
    uint32_t value;
  };
  for (Case c : {Case{"sector size 0", 11, 16, 0}, Case{"sector size 1000", 11, 16, 1000},
                 Case{"sector size 8192", 11, 16, 8192}, Case{"3 sectors a cluster", 13, 8, 3},
                 Case{"no reserved sector", 14, 16, 0}, Case{"no table", 16, 8, 0},
                 Case{"table of no sectors", 22, 16, 0}, Case{"data past the end", 19, 16, 30}}) {
    // Each case changes one field of the otherwise good floppy sector, so the refusal can only
    // come from that field.
    std::string s = FloppyBootSector();
    if (c.width == 8) s[c.at] = static_cast<char>(c.value);
    else Put16(s, c.at, c.value);
    EXPECT_FALSE(dos::ReadBootSector(s)) << c.what;
  }
  // A sector one byte short is refused whatever it holds.
  EXPECT_FALSE(dos::ReadBootSector(FloppyBootSector().substr(0, 511)));
}

// Builds a 32-byte short entry: 11 name bytes, the attribute at 11, the high cluster half at 20
// and the low half at 26. Every other byte is zero.
std::string DirEntry(const char name11[12], uint8_t attributes, uint32_t cluster = 0) {
  std::string e(32, '\0');
  std::memcpy(e.data(), name11, 11);
  e[11] = static_cast<char>(attributes);
  Put16(e, 20, cluster >> 16);
  Put16(e, 26, cluster & 0xFFFF);
  return e;
}

TEST(FatDirEntryTest, NamesAsStored) {
  struct Case {
    const char* raw;
    const char* name;
  };
  for (Case c : {Case{"SUNSET  GIF", "SUNSET.GIF"}, Case{"README     ", "README"},
                 Case{"BEACHA~1GIF", "BEACHA~1.GIF"}, Case{"A B     C  ", "A B.C"},
                 Case{"\x05" "BC     GIF", "\xE5" "BC.GIF"}}) {
    // 0x12345 needs both halves: 0x0001 at offset 20 and 0x2345 at offset 26.
    std::string bytes = DirEntry(c.raw, 0x20, 0x12345);
    Put32(bytes, 28, 2999550);
    Put16(bytes, 22, 0x6000);
    Put16(bytes, 24, 0x24E5);
    auto e = dos::ReadDirEntry(bytes);
    ASSERT_TRUE(e) << c.raw;
    EXPECT_EQ(e->shortName, c.name);
    EXPECT_EQ(e->firstCluster, 0x12345u);
    EXPECT_EQ(e->size, 2999550u);
    EXPECT_EQ(e->time, 0x6000);
    EXPECT_EQ(e->date, 0x24E5);
  }
  // Refused in turn: a first byte of 0xE5 (deleted), an all-zero entry (free), the long-name
  // attribute 0x0F, and a 31-byte entry.
  EXPECT_FALSE(dos::ReadDirEntry(DirEntry("\xE5UNSET  GIF", 0x20))) << "deleted";
  EXPECT_FALSE(dos::ReadDirEntry(std::string(32, '\0'))) << "free";
  EXPECT_FALSE(dos::ReadDirEntry(DirEntry("ABCDEFGHIJK", 0x0F))) << "long-name part";
  EXPECT_FALSE(dos::ReadDirEntry(DirEntry("SUNSET  GIF", 0x20).substr(0, 31)));
}

TEST(FatDirEntryTest, AFolderCountsItsEntriesUpToTheEndMark) {
  const std::string folder = DirEntry(".          ", 0x10) + DirEntry("..         ", 0x10) +
                             DirEntry("\x41" "B\0C\0D\0\0\0\0", 0x0F) +  // a long-name part
                             DirEntry("ABCD    GIF", 0x20) + DirEntry("\xE5" "ONE    GIF", 0x20) +
                             DirEntry("PHOTOS     ", 0x10) + DirEntry("LABEL      ", 0x08) +
                             DirEntry(".HIDDEN    ", 0x22) +  // a name that starts with a dot
                             std::string(32, '\0') + DirEntry("AFTER   GIF", 0x20);
  // The mix holds dot entries, a long-name part, a file, a deleted file, a folder, a label, a
  // hidden dot-named entry, the zero end mark and a file after it.
  EXPECT_EQ(dos::CountFolderEntries(folder), 4u);
  // Cut after four entries and half of the fifth. Of '.', '..', the long-name part and ABCD.GIF
  // only one counts, and the partial 16 bytes add nothing.
  EXPECT_EQ(dos::CountFolderEntries(folder.substr(0, 32 * 4 + 16)), 1u) << "a part entry is none";
  EXPECT_EQ(dos::CountFolderEntries(""), 0u);
}

TEST(FatDirEntryTest, EntryNumbersCountSlotsFromTheFirstDataSector) {
  auto g = dos::ReadBootSector(FloppyBootSector());
  ASSERT_TRUE(g);
  // Slot 3 starts sector 19, and each slot after it is 32 bytes on, so slot 3 + 16 starts sector
  // 20.
  EXPECT_EQ(dos::DirEntryOffset(*g, 3), 19u * 512);
  EXPECT_EQ(dos::DirEntryOffset(*g, 4), 19u * 512 + 32);
  EXPECT_EQ(dos::DirEntryOffset(*g, 3 + 16), 20u * 512);
}

// A FAT12 table: 12-bit values packed two to three bytes.
std::string Fat12(const std::vector<uint32_t>& values) {
  // Holds 1.5 bytes for each value, rounded up, plus one byte of spare, so the two-byte read for
  // the last value stays inside. For 10 values that is 16 bytes, and value 9 reads bytes 13 and
  // 14.
  std::string t((values.size() * 3 + 1) / 2 + 1, '\0');
  for (size_t c = 0; c < values.size(); ++c) {
    // The same packing as SetCluster in the disk tests: odd clusters take the top 12 bits of their
    // byte pair.
    size_t at = c + c / 2;
    uint32_t old = static_cast<uint8_t>(t[at]) | static_cast<uint8_t>(t[at + 1]) << 8;
    uint32_t v = (c & 1) ? (old & 0x000F) | values[c] << 4 : (old & 0xF000) | values[c];
    Put16(t, at, v);
  }
  return t;
}

TEST(FatChainTest, FolderChains) {
  dos::FatGeometry g;
  g.sectorSize = 512;
  g.sectorsPerCluster = 1;
  g.clusterCount = 8;  // clusters 2..9
  g.fatBits = 12;
  //                          0      1      2  3      4  5  6      7      8      9
  std::string fat = Fat12({0xFF0, 0xFFF, 3, 0xFFF, 4, 0, 0x005, 0xFF7, 0x00A, 0xFF8});
  struct Case {
    uint32_t first;
    bool sound;
    const char* what;
  };
  for (Case c : {Case{2, true, "two clusters to an end mark"}, Case{9, true, "one cluster"},
                 Case{4, false, "a cluster pointing at itself"},
                 Case{6, false, "into a free cluster"}, Case{7, false, "a bad cluster"},
                 Case{8, false, "past the disk's clusters"}, Case{0, false, "no cluster"},
                 Case{1, false, "a reserved cluster"}, Case{10, false, "beyond the disk"}})
    EXPECT_EQ(dos::FolderChainIsSound(g, fat, c.first), c.sound) << c.what;
  // Cluster 5 is the only entry with the value 0.
  EXPECT_EQ(dos::FreeClusters(g, fat), 1u);
  EXPECT_EQ(dos::FolderChain(g, fat, 2), (std::vector<uint32_t>{2, 3}));
  // A chain that is not sound yields no clusters at all, not the part before the fault.
  EXPECT_TRUE(dos::FolderChain(g, fat, 6).empty());
}

TEST(FatChainTest, ALongLoopEndsWithinTheLargestFolder) {
  dos::FatGeometry g;
  g.sectorSize = 512;
  g.sectorsPerCluster = 1;
  g.clusterCount = 10000;
  g.fatBits = 16;
  // Two bytes per entry for clusters 0 to 10001.
  std::string fat((g.clusterCount + 2) * 2, '\0');
  // Each cluster points to the next, and the last points back to 2: a loop through all 10000
  // clusters with no end mark.
  for (uint32_t c = 2; c < g.clusterCount + 2; ++c) Put16(fat, c * 2, c + 1 < g.clusterCount + 2 ? c + 1 : 2);
  EXPECT_FALSE(dos::FolderChainIsSound(g, fat, 2));
  // The chain now runs from 2 to 4100, 4099 clusters, at 16 entries a 512-byte cluster. That makes
  // 65584 entries, more than 65536.
  Put16(fat, 4100 * 2, 0xFFFF);  // 4099 clusters: more than 65,536 entries hold
  EXPECT_FALSE(dos::FolderChainIsSound(g, fat, 2));
  // 2 to 4097 is 4096 clusters × 16 = 65536 entries, exactly the limit, so the chain is accepted.
  Put16(fat, 4097 * 2, 0xFFFF);  // 4096 clusters of 16 entries: the most there may be
  EXPECT_TRUE(dos::FolderChainIsSound(g, fat, 2));
}

TEST(FatTimeTest, DosDatesAndTimesAreLocalTimes) {
  struct Case {
    uint16_t date, time;
    int year, month, day, hour, minute, second;
  };
  dos::DosClock clock;
  // 1998-07-05 12:00:00, 2003-12-31 00:05:58, and the last minute of the hour
  // of the first (from the hour's start asked before).
  for (Case c : {Case{(18 << 9) | (7 << 5) | 5, 12 << 11, 1998, 7, 5, 12, 0, 0},
                 Case{(23 << 9) | (12 << 5) | 31, (5 << 5) | 29, 2003, 12, 31, 0, 5, 58},
                 Case{(18 << 9) | (7 << 5) | 5, (12 << 11) | (59 << 5) | 1, 1998, 7, 5, 12, 59, 2}}) {
    std::time_t t = clock.ToTime(c.date, c.time);
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_EQ(tm.tm_year + 1900, c.year);
    EXPECT_EQ(tm.tm_mon + 1, c.month);
    EXPECT_EQ(tm.tm_mday, c.day);
    EXPECT_EQ(tm.tm_hour, c.hour);
    EXPECT_EQ(tm.tm_min, c.minute);
    EXPECT_EQ(tm.tm_sec, c.second);
  }
  // A zero date, month 13 or day 0 gives 0 rather than a time.
  EXPECT_EQ(clock.ToTime(0, 0), 0) << "no date";
  EXPECT_EQ(clock.ToTime((18 << 9) | (13 << 5) | 5, 0), 0) << "month 13";
  EXPECT_EQ(clock.ToTime((18 << 9) | (7 << 5), 0), 0) << "day 0";
}

TEST(FatSerialTest, TheTextDirShows) {
  // Four hex digits, a dash, four hex digits, in either case. The halves become the high and low
  // 16 bits.
  EXPECT_EQ(dos::SerialFromText("1A2B-3C4D"), 0x1A2B3C4Du);
  EXPECT_EQ(dos::SerialFromText("1a2b-3c4d"), 0x1A2B3C4Du);
  EXPECT_EQ(dos::SerialFromText("0000-0000"), 0u);
  // Refused: no dash, one digit short, one digit over, a non-hex G, an underscore for the dash,
  // and longer dashed text.
  for (const char* bad : {"", "1A2B3C4D", "1A2B-3C4", "1A2B-3C4DE", "1A2G-3C4D", "1A2B_3C4D",
                          "550e8400-e29b-41d4-a716-446655440000"})
    EXPECT_FALSE(dos::SerialFromText(bad)) << bad;
}

// The kernel's records as VFAT_IOCTL_READDIR_BOTH fills them: the short
// name, then the long one with length 0 when there is none.
__fat_dirent Record(const std::string& name, size_t length) {
  // Copies at most d_name's size and stores the length separately. That length, not a NUL, bounds
  // the name the reader takes.
  __fat_dirent d{};
  std::memcpy(d.d_name, name.data(), std::min(name.size(), sizeof d.d_name));
  d.d_reclen = static_cast<unsigned short>(length);
  return d;
}

TEST(VfatRecordsTest, NamesAndShortNames) {
  // Records come in pairs: the short name, then the long one.
  std::vector<__fat_dirent> records{
      Record(".", 1), Record("", 0),
      Record("..", 2), Record("", 0),
      Record("BEACHA~1.GIF", 12), Record("Beach at night.GIF", 18),
      Record("BEACHA~2.GIF", 12), Record("Beach at noon.GIF", 17),
      Record("moon.gif", 8), Record("", 0),  // lower case kept in the case bits
      Record("CAF\xc3\x89.GIF", 9), Record("caf\xc3\xa9.gif", 9),
      Record("LONGER~1.GIF", 5), Record("trailing bytes", 8),  // lengths bound the names
  };
  std::vector<dos::VfatName> names = dos::VfatNames(records);
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& n : names) got.emplace_back(n.name, n.shortName);
  // A long name of length 0 leaves the short text as the name, upper-cased as the short name.
  // Short bytes outside ASCII come out as _, and lengths cut "LONGER~1.GIF" to "LONGE" and
  // "trailing bytes" to "trailing".
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                     {"Beach at night.GIF", "BEACHA~1.GIF"},
                     {"Beach at noon.GIF", "BEACHA~2.GIF"},
                     {"moon.gif", "MOON.GIF"},
                     {"caf\xc3\xa9.gif", "CAF_.GIF"},
                     {"trailing", "LONGE"}}));
  // Three records are the dot pair and half of another pair; the dot pair is dropped and the half
  // gives nothing.
  EXPECT_TRUE(dos::VfatNames(std::span(records).first(3)).empty()) << "a half pair is no entry";
}

TEST(VfatRecordsTest, AFolderOfAnotherFileSystemIsNoFatFolder) {
  std::vector<dos::VfatName> names;
  // /proc reads as a folder of another file system. A folder that does not exist is a failure, not
  // "not FAT".
  EXPECT_EQ(dos::ReadVfatNames("/proc", names), dos::VfatRead::kNotFat);
  EXPECT_EQ(dos::ReadVfatNames("/nonexistent-folder", names), dos::VfatRead::kFailed);
  EXPECT_FALSE(dos::ReadVfatSerial("/proc"));
}

TEST(EntryKindTest, WhatStatSays) {
  struct Case {
    const char* what;
    int statError;
    mode_t statMode;
    int lstatError;
    mode_t lstatMode;
    dos::EntryKind kind;
  };
  using K = dos::EntryKind;
  // stat's result decides first: a regular file, including through a link, is a file, and any
  // other type is left out. When stat fails but lstat sees a link, the dangling link or loop is
  // left out, except for EACCES. Anything else that fails is unreadable.
  for (Case c : {Case{"a regular file", 0, S_IFREG, 0, 0, K::kFile},
                 Case{"a link to a file", 0, S_IFREG, 0, 0, K::kFile},
                 Case{"a folder", 0, S_IFDIR, 0, 0, K::kLeftOut},
                 Case{"a FIFO", 0, S_IFIFO, 0, 0, K::kLeftOut},
                 Case{"a socket", 0, S_IFSOCK, 0, 0, K::kLeftOut},
                 Case{"a link that leads nowhere", ENOENT, 0, 0, S_IFLNK, K::kLeftOut},
                 Case{"a loop of links", ELOOP, 0, 0, S_IFLNK, K::kLeftOut},
                 Case{"gone since the folder was read", ENOENT, 0, ENOENT, 0, K::kUnreadable},
                 Case{"search refused (a folder of mode 444)", EACCES, 0, EACCES, 0, K::kUnreadable},
                 Case{"a link into a folder we may not search", EACCES, 0, 0, S_IFLNK, K::kUnreadable},
                 Case{"an I/O error", EIO, 0, EIO, 0, K::kUnreadable},
                 Case{"a disk pulled out", ENODEV, 0, ENODEV, 0, K::kUnreadable}})
    EXPECT_EQ(dos::KindOfEntry(c.statError, c.statMode, c.lstatError, c.lstatMode), c.kind) << c.what;
}

TEST(MountsTest, TypeAndSourceFollowTheOptionalFields) {
  // Fields after " - " give type and source, whatever the number of optional fields before it.
  // "\040" is decoded to a blank in both the mount point and the source.
  auto mounts = dos::Mounts(
      "22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 8:17 / /media/ann/USB-STICK rw,nosuid shared:5 master:2 - vfat /dev/sdb1 rw\n"
      "42 22 8:49 / /run/media/ann/MY\\040DISK rw - vfat /dev/disk\\040x rw\n"
      "43 22 0:5 / /proc rw - proc proc rw\n"
      "44 22 8:1 / /cut\n");
  ASSERT_EQ(mounts.size(), 5u);
  EXPECT_EQ(mounts[1].point, "/media/ann/USB-STICK");
  EXPECT_EQ(mounts[1].type, "vfat");
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  EXPECT_EQ(mounts[2].point, "/run/media/ann/MY DISK");
  EXPECT_EQ(mounts[2].source, "/dev/disk x");
  EXPECT_EQ(mounts[3].type, "proc");
  // A line cut before the separator still yields a mount, with an empty type and source.
  EXPECT_EQ(mounts[4].type, "");
  EXPECT_EQ(mounts[4].source, "");
}

}  // namespace
}  // namespace dos_test
