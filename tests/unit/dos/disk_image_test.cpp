// DIR of FAT disk images, made by mkfs.fat and mtools, checked against what
// mtools' own mdir reads on the same image.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dos/dir.h"
#include "dos/drives.h"
#include "support/fat_image.h"
#include "support/fixture.h"

namespace dos_test {
namespace {

namespace fs = std::filesystem;
using testsupport::FatImage;
using testsupport::MdirListing;
using testsupport::TempFolder;

// Resolves `path` against the test folder with default options and reads the place found. A path
// that names nothing, or a disk that cannot be read, comes back as nullopt. The tests use that
// nullopt as their sign of "no disk".
std::optional<dos::Listing> Dir(const TempFolder& folder, const std::string& path) {
  auto place = dos::FindPlace(path, folder.Path(), {});
  return place ? dos::ReadListing(*place) : std::nullopt;
}

// Splits the 32-bit serial into two halves of four upper-case hex digits with a dash, the form
// mdir prints. For example, 0x1A2B3C4D gives 1A2B and 3C4D, so "1A2B-3C4D". A serial of 1 gives
// "0000-0001" because %04X pads each half.
std::string SerialText(uint32_t serial) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X-%04X", serial >> 16, serial & 0xFFFF);
  return buf;
}

struct OracleCase {
  const char* name;
  // Given to FatImage as the FAT width: 12, 16 or 32.
  int fatBits;
  // The volume label passed to mkfs.fat; the empty text is used for images made without one.
  const char* label;
  // Runs the mtools steps that fill the new image before it is read.
  std::function<void(FatImage&)> fill;
  const char* folder = "";  // inside the image, as DIR is given it and as mdir is
};

// A case is shown by its name: its bytes hold addresses that change each run.
void PrintTo(const OracleCase& c, std::ostream* os) { *os << c.name; }

// Each parameter gets its own fixture object, so each case builds its image in a fresh TempFolder.
class ImageOracleTest : public ::testing::TestWithParam<OracleCase> {
 protected:
  TempFolder folder;
};

// Builds one image, lists it with mdir and with DIR, and compares the files, label, serial and
// free bytes. mdir's reading is taken as the reference.
TEST_P(ImageOracleTest, DirShowsWhatMdirShows) {
  const OracleCase& c = GetParam();
  FatImage image(folder.Path() / "floppies/DISK07.IMG", c.fatBits, c.label, "1A2B3C4D");
  c.fill(image);
  // Checked after fill, so that a failed tool step stops the case before anything is compared.
  ASSERT_TRUE(image.Ok()) << "mkfs.fat or mtools failed";
  // A read takes the folders below the one it is given, as mdir -/ does.
  MdirListing mdir = testsupport::ParseMdir(image.MdirTree(std::string("/") + c.folder));
  // A serial that came back empty is taken as mdir output that could not be parsed. The plain mdir
  // output is printed to show it.
  ASSERT_FALSE(mdir.serial.empty()) << image.Mdir();

  auto listing = Dir(folder, std::string("floppies/DISK07.IMG/") + c.folder + (*c.folder ? "/" : "") + "*.*");
  ASSERT_TRUE(listing);
  std::vector<std::string> ours;
  for (const auto& e : listing->entries) {
    char stamp[32];
    std::tm tm{};
    // Converted with the local time zone, so the stamp reads the same clock time that mdir prints.
    localtime_r(&e.modified, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &tm);
    // Each line takes the form "SHORTNAME size YYYY-MM-DD HH:MM". It must match the lines
    // ParseMdir puts in mdir.files, because the two vectors are compared whole, order included.
    ours.push_back(e.shortName + " " + std::to_string(e.size) + " " + stamp);
  }
  // A copy is sorted so that mdir's listing order does not matter; DIR's order must already be
  // sorted.
  std::vector<std::string> theirs = mdir.files;
  std::sort(theirs.begin(), theirs.end());
  EXPECT_EQ(ours, theirs);  // ours are in name order already
  // When mdir shows no label, DIR is expected to name the disk after its image file, without the
  // extension.
  EXPECT_EQ(listing->label, mdir.label.empty() ? "DISK07" : mdir.label);
  EXPECT_EQ(SerialText(listing->serial), mdir.serial);
  // The free space must agree to the byte, so DIR must count free clusters as mdir does.
  EXPECT_EQ(listing->bytesFree, mdir.bytesFree);
}

// The last argument names each test after its case. gtest needs these names to be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Images, ImageOracleTest,
    ::testing::Values(
        OracleCase{"LongNamesAlikeInEightThreeNoonFirst", 12, "HOLIDAY",
                   [](FatImage& i) { i.Copy("Beach at noon.GIF", 2000).Copy("Beach at night.GIF", 3000); }},
        OracleCase{"LongNamesAlikeInEightThreeNightFirst", 12, "HOLIDAY",
                   [](FatImage& i) { i.Copy("Beach at night.GIF", 3000).Copy("Beach at noon.GIF", 2000); }},
        OracleCase{"LowerCaseNamesWithoutLongNames", 12, "",
                   [](FatImage& i) { i.Copy("moon.gif", 10).Copy("SUN.gif", 20).Copy("tree.GIF", 30); }},
        OracleCase{"DeletedFile", 12, "HOLIDAY",
                   [](FatImage& i) { i.Copy("GONE.GIF", 700).Copy("KEPT.GIF", 800).Delete("GONE.GIF"); }},
        OracleCase{"FolderIsNoFile", 12, "HOLIDAY",
                   [](FatImage& i) { i.Folder("PHOTOS").Copy("PHOTOS/deep.gif", 5).Copy("TOP.GIF", 6); }},
        OracleCase{"CameraCardFoldersBelow", 16, "CAMERA",
                   [](FatImage& i) {
                     // The folders are made parent first; each Folder call needs the one above it
                     // to exist.
                     i.Folder("DCIM").Folder("DCIM/100PHOTO").Folder("DCIM/101PHOTO");
                     // Both subfolders hold a file named IMG_0001.GIF, so a listing of the folders
                     // below must keep equal short names apart by folder.
                     i.Copy("DCIM/100PHOTO/IMG_0001.GIF", 700).Copy("DCIM/100PHOTO/IMG_0002.GIF", 800);
                     i.Copy("DCIM/101PHOTO/IMG_0001.GIF", 900).Copy("DCIM/101PHOTO/Long name.gif", 5);
                   }},
        OracleCase{"FoldersBelowASubfolder", 32, "STICK",
                   [](FatImage& i) {
                     // Makes a folder two levels deep; the case lists Holiday, which must include
                     // Day one below it, as mdir -/ does.
                     i.Folder("Holiday").Folder("Holiday/Day one").Copy("Holiday/Day one/sea.gif", 70);
                     i.Copy("Holiday/x.gif", 1).Copy("TOP.GIF", 6);
                   },
                   "Holiday"},
        OracleCase{"InsideASubfolderByItsLongName", 12, "HOLIDAY",
                   [](FatImage& i) {
                     // The folder has only a long name with a blank, and DIR is given that long
                     // name as its path.
                     i.Folder("My Photos").Copy("My Photos/Beach at noon.gif", 5).Copy("TOP.GIF", 6);
                   },
                   "My Photos"},
        OracleCase{"HiddenAndSystemFilesAreNotListed", 12, "HOLIDAY",
                   [](FatImage& i) {
                     // The +h and +s attributes are set after copying. Equality with mdir then
                     // checks that DIR leaves both files out as mdir does.
                     i.Copy("HIDDEN.GIF", 1).Copy("SYSTEM.GIF", 2).Copy("SHOWN.GIF", 3);
                     i.Attribute("+h", "HIDDEN.GIF").Attribute("+s", "SYSTEM.GIF");
                   }},
        OracleCase{"Fat16MegabytePictures", 16, "CAMERA",
                   [](FatImage& i) { i.Copy("DSC00001.JPG", 2999550).Copy("Sunset over the sea.gif", 1000000); }},
        OracleCase{"Fat32", 32, "STICK",
                   [](FatImage& i) { i.Folder("DCIM").Copy("Beach at noon.GIF", 1234).Copy("B.GIF", 0); }},
        OracleCase{"Fat32WithoutLabel", 32, "",
                   [](FatImage& i) { i.Copy("Beach at noon.GIF", 1234); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Where mdir and DIR agree on names, the names must also belong to the right
// files: the pair that shortening makes alike, copied in both orders.
TEST(ImageNamesTest, EachShortNameKeepsItsOwnFileAndLongName) {
  // Both orders are checked, because the order of copying decides which long name gets ~1.
  TempFolder folder;
  for (bool noonFirst : {true, false}) {
    // Each order gets its own image file, so both images sit in the one folder without clashing.
    fs::path path = folder.Path() / (noonFirst ? "A.IMG" : "B.IMG");
    FatImage image(path, 12, "BEACH");
    if (noonFirst) image.Copy("Beach at noon.GIF", 2000).Copy("Beach at night.GIF", 3000);
    else image.Copy("Beach at night.GIF", 3000).Copy("Beach at noon.GIF", 2000);
    ASSERT_TRUE(image.Ok());
    auto listing = Dir(folder, path.filename().string() + "/*.GIF");
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->entries.size(), 2u);
    // first is the long name copied first, which is expected to take BEACHA~1. Sorting by short
    // name puts it at entries[0].
    const auto& first = noonFirst ? "Beach at noon.GIF" : "Beach at night.GIF";
    const auto& second = noonFirst ? "Beach at night.GIF" : "Beach at noon.GIF";
    EXPECT_EQ(listing->entries[0].shortName, "BEACHA~1.GIF");
    EXPECT_EQ(listing->entries[0].longName, first);
    // Sizes follow the long names (noon 2000, night 3000), which shows the short name points to
    // the matching file and not only the matching name.
    EXPECT_EQ(listing->entries[0].size, noonFirst ? 2000u : 3000u);
    EXPECT_EQ(listing->entries[1].shortName, "BEACHA~2.GIF");
    EXPECT_EQ(listing->entries[1].longName, second);
    // The root folder is named by a single backslash.
    EXPECT_EQ(listing->entries[0].folder, "\\");
  }
}

// Each entry reads its own bytes from the image, through its chain of
// clusters, wherever a read starts and however far it goes.
TEST(ImageBytesTest, EachEntryReadsItsOwnFile) {
  TempFolder folder;
  std::string spread, small = "GIF89a tiny";
  // Builds 5000 bytes cycling A to Z, long enough to span several sectors, so a read must follow
  // the cluster chain.
  for (int i = 0; i < 5000; ++i) spread += static_cast<char>('A' + i % 26);
  for (int fatBits : {12, 16, 32}) {
    SCOPED_TRACE(fatBits);
    const fs::path path = folder.Path() / ("D" + std::to_string(fatBits) + ".IMG");
    FatImage image(path, fatBits, "BYTES");
    // Adds a multi-cluster file, an 11-byte file and a zero-byte file, to cover a chain, a single
    // cluster and no cluster at all.
    image.CopyBytes("Spread over clusters.GIF", spread).CopyBytes("SMALL.GIF", small).CopyBytes("EMPTY.GIF", "");
    ASSERT_TRUE(image.Ok());
    std::optional<dos::Listing> listing;
    {
      // The listing's readers outlive the walk that made them.
      listing = Dir(folder, path.filename().string() + "/*.GIF");
    }
    // The listing is used after the block that made it has closed, so entry.read must not depend
    // on anything local to that call.
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->entries.size(), 3u);
    // Entries are in short-name order: EMPTY.GIF, SMALL.GIF, then the spread file's shortened
    // name. Each is paired here with the bytes it must return.
    const struct {
      const dos::Listing::Entry& entry;
      const std::string& bytes;
    } files[] = {{listing->entries[0], std::string()}, {listing->entries[1], small}, {listing->entries[2], spread}};
    for (const auto& [entry, bytes] : files) {
      SCOPED_TRACE(entry.shortName);
      ASSERT_TRUE(entry.read);
      // Asks for 100 bytes beyond the end; the read must stop at the file's size. For the empty
      // file that means "".
      EXPECT_EQ(entry.read(0, bytes.size() + 100), bytes);
      // Only the empty file is skipped; SMALL.GIF holds 11 bytes, so both the 11-byte and
      // 5000-byte files get the checks below.
      if (bytes.size() < 10) continue;
      // A read that starts inside the file. For the 5000-byte file this asks for bytes 4993 to
      // 4997.
      EXPECT_EQ(entry.read(bytes.size() - 7, 5), bytes.substr(bytes.size() - 7, 5));
      // A read that starts exactly at the end returns nothing.
      EXPECT_EQ(entry.read(bytes.size(), 10), "");
      // None of the three files may carry the hidden or system bit, since all were copied plainly.
      EXPECT_EQ(entry.attributes & (dos::kHidden | dos::kSystem), 0);
    }
  }
}

TEST(ImageNamesTest, AFolderIsFoundByItsShortNameInAnyCaseAndNamedByItsLongOne) {
  // "Summer 2024" has a blank and lower case, so mtools gives the folder the shortened name
  // SUMMER~1 alongside its long name.
  TempFolder folder;
  FatImage image(folder.Path() / "disk.ima", 12, "HOLIDAY");
  image.Folder("Summer 2024").Copy("Summer 2024/x.gif", 9);
  ASSERT_TRUE(image.Ok());
  // Three paths to the same folder: the short name in lower case, the long name in upper case, and
  // the long name with no pattern after its slash. Every one must list the same single file.
  for (const char* path : {"disk.ima/summer~1/*.GIF", "disk.ima/SUMMER 2024/*.GIF", "disk.ima/Summer 2024/"}) {
    auto listing = Dir(folder, path);
    ASSERT_TRUE(listing) << path;
    ASSERT_EQ(listing->entries.size(), 1u) << path;
    EXPECT_EQ(listing->entries[0].shortName, "X.GIF") << path;
    EXPECT_EQ(listing->entries[0].longName, "x.gif") << path;
    // The folder is reported by its long name, whichever name the path used to reach it.
    EXPECT_EQ(listing->entries[0].folder, "\\Summer 2024") << path;
    EXPECT_EQ(listing->label, "HOLIDAY") << path;
  }
  // The image file itself is a Linux name: its case counts.
  EXPECT_FALSE(Dir(folder, "DISK.IMA/summer~1/*.GIF"));
}

// A damaged disk gives no listing at all, never part of one.
struct DamageCase {
  // Names the case in test output.
  const char* name;
  int fatBits;
  // Changes the finished image on disk before it is read a second time.
  std::function<void(const fs::path&)> damage;
  // The folder inside the image that DIR lists; left empty, the root folder is listed.
  const char* folder = "";
};

// Opens an existing file for both reading and writing, which overwrites bytes in place without
// truncating. The file keeps its size unless the write runs past the end.
void Patch(const fs::path& p, std::streamoff at, const std::string& bytes) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sets cluster `c`'s value in every copy of the allocation table, placed as
// the image's boot sector says.
void SetCluster(const fs::path& p, int bits, uint32_t c, uint32_t value) {
  // Reads only the first 512 bytes; every field used below lies in the boot sector.
  std::ifstream in(p, std::ios::binary);
  std::string boot(512, '\0');
  in.read(boot.data(), 512);
  // Reads a little-endian 16-bit field of the boot sector.
  auto u16 = [&](size_t at) { return uint32_t{uint8_t(boot[at])} | uint32_t{uint8_t(boot[at + 1])} << 8; };
  // The 16-bit FAT size at offset 22 is used when set. When it is zero, as on FAT32, the 32-bit
  // size at offset 36 is built from its two halves.
  uint32_t fatSectors = u16(22) != 0 ? u16(22) : u16(36) | u16(38) << 16;
  // Byte 16 holds the number of FAT copies; each copy is patched so that no copy still holds the
  // old value.
  for (uint32_t copy = 0; copy < uint8_t(boot[16]); ++copy) {
    // The table starts after the reserved sectors (offset 14), plus one table's size for each
    // earlier copy, counting 512-byte sectors. With 1 reserved sector and 9 sectors per table,
    // copy 1 starts at (1 + 9) × 512 = 5120.
    std::streamoff table = (std::streamoff{u16(14)} + std::streamoff{copy} * fatSectors) * 512;
    if (bits == 32) {
      Patch(p, table + c * 4, {char(value), char(value >> 8), char(value >> 16), char(value >> 24)});
    } else if (bits == 16) {
      Patch(p, table + c * 2, {char(value), char(value >> 8)});
    } else {
      // A FAT12 entry shares a byte with its neighbour. The two bytes are read back from the file
      // first, so the neighbour's half can be kept.
      std::ifstream again(p, std::ios::binary);
      again.seekg(table + c + c / 2);
      char pair[2];
      again.read(pair, 2);
      uint32_t old = uint8_t(pair[0]) | uint32_t{uint8_t(pair[1])} << 8;
      // Cluster c starts at byte c + c/2. An odd c takes the top 12 bits and keeps the low nibble
      // of cluster c − 1. An even c takes the low 12 bits and keeps the top nibble of cluster c +
      // 1. For example, c = 3 sits at byte 4 and is shifted left by 4.
      uint32_t v = (c & 1) ? (old & 0x000F) | value << 4 : (old & 0xF000) | value;
      Patch(p, table + c + c / 2, {char(v), char(v >> 8)});
    }
  }
}

// Gives the first short entry named `name11` (8 + 3, blank-padded) these
// attributes and first cluster.
void PatchEntry(const fs::path& p, const std::string& name11, uint8_t attributes, uint16_t cluster) {
  // Loads the whole image, then takes the first match of the 11 bytes anywhere in it. A test must
  // pick a name that appears first in its directory entry.
  std::string bytes;
  {
    std::ifstream in(p, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t at = bytes.find(name11);
  ASSERT_NE(at, std::string::npos) << name11;
  // Byte 11 of a short entry is its attribute byte; 0x10 marks a folder.
  Patch(p, static_cast<std::streamoff>(at + 11), {static_cast<char>(attributes)});
  // Writes the low 16 bits of the first cluster at offset 26, little-endian. The high half at
  // offset 20 is left unchanged.
  Patch(p, static_cast<std::streamoff>(at + 26), {static_cast<char>(cluster), static_cast<char>(cluster >> 8)});
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedImageTest : public ::testing::TestWithParam<DamageCase> {};

// Builds a sound image, makes sure it reads, applies one kind of damage, and then expects no
// listing at all.
TEST_P(DamagedImageTest, IsADiskThatCannotBeRead) {
  TempFolder folder;
  fs::path path = folder.Path() / "DISK.IMG";
  // PHOTOS is made first, so that it takes the first free cluster: 2 on
  // FAT12 and FAT16, 3 on FAT32 where the root folder has 2.
  FatImage image(path, GetParam().fatBits, "HOLIDAY");
  image.Folder("PHOTOS").Copy("PHOTOS/in.gif", 100).Copy("TOP.GIF", 100);
  ASSERT_TRUE(image.Ok());
  const std::string dir = std::string("DISK.IMG/") + GetParam().folder + "/*.*";
  // Proves the undamaged image reads, so that the later failure can only come from the damage.
  ASSERT_TRUE(Dir(folder, dir)) << "before the damage";
  GetParam().damage(path);
  EXPECT_FALSE(Dir(folder, dir));
}

// The cases cover cut files, a boot sector overwritten by a byte pattern, and a cluster chain that
// loops. They also cover a chain that runs into a free cluster or into 0xFF7 (the FAT12
// bad-cluster mark), an entry turned into a folder that is its own parent or the FAT32 root
// (cluster 2), and a folder whose first cluster is 0.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedImageTest,
    ::testing::Values(
        DamageCase{"Empty", 12, [](const fs::path& p) { fs::resize_file(p, 0); }},
        DamageCase{"CutAfterTheBootSector", 12, [](const fs::path& p) { fs::resize_file(p, 512); }},
        DamageCase{"CutInsideTheData", 12, [](const fs::path& p) { fs::resize_file(p, 40 * 512); }},
        DamageCase{"Fat32CutByOneSector", 32,
                   [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 512); }},
        DamageCase{"BootSectorOfGarbage", 12,
                   [](const fs::path& p) {
                     std::string junk(512, '\0');
                     // Overwrites every byte of the boot sector, so no field keeps the value
                     // mkfs.fat wrote.
                     for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 37 + 11);
                     Patch(p, 0, junk);
                   }},
        DamageCase{"LoopInAFolderChain", 12, [](const fs::path& p) { SetCluster(p, 12, 2, 2); }, "PHOTOS"},
        DamageCase{"Fat16LoopInAFolderChain", 16, [](const fs::path& p) { SetCluster(p, 16, 2, 2); },
                   "PHOTOS"},
        DamageCase{"Fat32LoopInTheRootFolder", 32, [](const fs::path& p) { SetCluster(p, 32, 2, 2); }},
        DamageCase{"Fat32FolderChainIntoAFreeCluster", 32,
                   [](const fs::path& p) { SetCluster(p, 32, 3, 0x100); }, "PHOTOS"},
        DamageCase{"FolderChainIntoABadCluster", 12, [](const fs::path& p) { SetCluster(p, 12, 2, 0xFF7); },
                   "PHOTOS"},
        // A file of PHOTOS made a folder that is PHOTOS itself: a walk of
        // the folders below would go round for ever.
        DamageCase{"FolderThatIsItsOwnForebear", 12,
                   [](const fs::path& p) { PatchEntry(p, "IN      GIF", 0x10, 2); }},
        DamageCase{"Fat32FolderThatIsTheRoot", 32,
                   [](const fs::path& p) { PatchEntry(p, "IN      GIF", 0x10, 2); }},
        DamageCase{"FolderThatLiesNowhere", 16, [](const fs::path& p) { PatchEntry(p, "PHOTOS     ", 0x10, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Replaces the first `from` in the image's bytes.
void ReplaceBytes(const fs::path& p, const std::string& from, const std::string& to) {
  // Loads the whole image into memory so the first match can be found anywhere in it.
  std::string bytes;
  {
    std::ifstream in(p, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  // The tests replace 11 bytes with 11 bytes, which keeps every later byte at its offset. A
  // replacement of a different length would shift the rest of the image.
  bytes.replace(at, from.size(), to);
  // Opening with ofstream truncates the file, and then the whole changed image is written back.
  std::ofstream(p, std::ios::binary) << bytes;
}

// An entry the directory walk passes over, as it does one with a blank
// inside its 8.3 name (old tools wrote such names), would leave the disk
// read in part: it is not read at all.
TEST(ImagePlaceTest, AnEntryTheWalkPassesOverMakesTheDiskUnreadable) {
  TempFolder folder;
  FatImage image(folder.Path() / "DISK.IMG", 12, "HOLIDAY");
  image.Folder("PHOTOS").Copy("PHOTOS/AXB.GIF", 10).Copy("PHOTOS/CD.GIF", 20).Copy("EF.GIF", 30);
  ASSERT_TRUE(image.Ok());
  ASSERT_TRUE(Dir(folder, "DISK.IMG/PHOTOS/*.*"));
  // Puts a blank inside the stored 8.3 name of PHOTOS/AXB.GIF.
  ReplaceBytes(image.Path(), "AXB     GIF", "A B     GIF");
  // The check through mdir shows that the entry is still readable by another tool. This means
  // DIR's refusal comes from its own rule, not from broken bytes.
  EXPECT_EQ(testsupport::ParseMdir(image.Mdir("/PHOTOS")).files.size(), 2u) << "mdir lists both";
  EXPECT_FALSE(Dir(folder, "DISK.IMG/PHOTOS/*.*"));
  // The root and the folders below it are the disk; the root alone is whole.
  EXPECT_FALSE(Dir(folder, "DISK.IMG/*.*"));
  auto place = dos::FindPlace("DISK.IMG/*.*", folder.Path(), {});
  ASSERT_TRUE(place);
  // Turns off the walk into folders below the root, so the damaged PHOTOS folder is never read.
  place->allFolders = false;
  auto root = dos::ReadListing(*place);
  ASSERT_TRUE(root) << "the root folder is whole";
  // PHOTOS itself is not an entry (see FolderIsNoFile), so EF.GIF is the root's only entry.
  EXPECT_EQ(root->entries.size(), 1u);
}

// Not a FAT file system, or a file where a folder is named.
TEST(ImagePlaceTest, AFileThatHoldsNoFatDiskIsNoDisk) {
  TempFolder folder;
  // 4096 bytes of 'x' with no FAT boot sector in them.
  folder.Write("notes.txt", std::string(4096, 'x'));
  EXPECT_FALSE(Dir(folder, "notes.txt/*.*"));
  FatImage image(folder.Path() / "DISK.IMG", 12, "HOLIDAY");
  image.Copy("TOP.GIF", 1);
  ASSERT_TRUE(image.Ok());
  // TOP.GIF exists but is a file, so it cannot be entered as a folder.
  EXPECT_FALSE(Dir(folder, "DISK.IMG/TOP.GIF/*.*"));
  // A folder name that the image does not hold.
  EXPECT_FALSE(Dir(folder, "DISK.IMG/NOPE/*.*"));
}

}  // namespace
}  // namespace dos_test

namespace dos_test {
namespace {

// Images of whole sticks, their partition tables made by sfdisk and FAT
// file systems put in their partitions by mkfs.fat.
struct FatPart {
  // The partition's first sector, where MakeFatAt writes the file system.
  uint64_t start;  // sector
  // The file system's size in kilobytes, as given to mkfs.fat.
  uint64_t kb;
  // Also used as the name of the one file in that file system, LABEL.GIF.
  const char* label;
};

struct PartitionCase {
  const char* name;
  // The input given to sfdisk to write the partition table.
  const char* script;
  std::vector<FatPart> fats;
  const char* path;       // as the drive names it
  // nullptr when the case expects no listing.
  const char* label;      // of the disk read; none when it is not read
  // Zero leaves the image at full size.
  int64_t cutToMb = 0;    // the image cut short after it is made
};

void PrintTo(const PartitionCase& c, std::ostream* os) { *os << c.name; }

class PartitionTest : public ::testing::TestWithParam<PartitionCase> {};

// Two MBR partitions of type 6, each 8192 sectors (4 MiB at 512 bytes a sector), starting at
// sectors 2048 and 10240. The 4096 KB file systems of the cases fill them.
constexpr const char* kTwoMbr = "label: dos\nstart=2048, size=8192, type=6\nstart=10240, size=8192, type=6\n";

TEST_P(PartitionTest, ReadsThePartitionFdiskNumbers) {
  const PartitionCase& c = GetParam();
  TempFolder folder;
  const fs::path image = folder.Path() / "STICK.IMG";
  ASSERT_TRUE(testsupport::MakePartitionedImage(image, 12, c.script)) << "sfdisk failed";
  // Each FAT gets one 700-byte file named after its label, so the listing shows which partition
  // was read.
  for (const FatPart& p : c.fats)
    ASSERT_TRUE(testsupport::MakeFatAt(image, p.start, p.kb, p.label, std::string(p.label) + ".GIF", 700))
        << "mkfs.fat or mcopy failed";
  // Cuts the image to cutToMb MiB. 8 MiB is 16384 sectors, which ends before the second
  // partition's end at 10240 + 8192 = 18432. In the passed-over case, 10 MiB is 20480 sectors,
  // short of the first partition's 2048 + 20000 = 22048.
  if (c.cutToMb) fs::resize_file(image, static_cast<uintmax_t>(c.cutToMb) << 20);
  auto listing = Dir(folder, c.path);
  // A listing must exist exactly when the case names a label.
  ASSERT_EQ(listing.has_value(), c.label != nullptr);
  if (!listing) return;
  EXPECT_EQ(listing->label, c.label);
  ASSERT_EQ(listing->entries.size(), 1u);
  // The file was copied with the label's upper-case name, so its short name needs no shortening.
  EXPECT_EQ(listing->entries[0].shortName, std::string(c.label) + ".GIF");
  EXPECT_EQ(listing->entries[0].size, 700u);
}

// A suffix "@N" picks partition N, and a bare path picks the first partition holding a readable
// FAT. Logical partitions in the extended partition count from 5. A partition that runs past the
// cut end is skipped when none was named, and refused when it was.
INSTANTIATE_TEST_SUITE_P(
    Tables, PartitionTest,
    ::testing::Values(
        PartitionCase{"MbrFirstPartition", kTwoMbr, {{2048, 4096, "FIRST"}, {10240, 4096, "SECOND"}}, "STICK.IMG/",
                      "FIRST"},
        PartitionCase{"MbrChosenByNumber", kTwoMbr, {{2048, 4096, "FIRST"}, {10240, 4096, "SECOND"}},
                      "STICK.IMG@2/*.GIF", "SECOND"},
        PartitionCase{"MbrFirstThatHoldsADisk",
                      "label: dos\nstart=2048, size=8192, type=83\nstart=10240, size=8192, type=6\n",
                      {{10240, 4096, "SECOND"}}, "STICK.IMG/", "SECOND"},
        PartitionCase{"MbrNumberOfNoPartition", kTwoMbr, {{2048, 4096, "FIRST"}}, "STICK.IMG@3/", nullptr},
        PartitionCase{"MbrPartitionWithoutADisk", kTwoMbr, {{2048, 4096, "FIRST"}}, "STICK.IMG@2/", nullptr},
        PartitionCase{"MbrLogicalPartitionIsFive",
                      "label: dos\nstart=2048, size=8192, type=6\nstart=10240, size=14336, type=5\n"
                      "start=12288, size=8192, type=6\n",
                      {{2048, 4096, "FIRST"}, {12288, 4096, "LOGICAL"}}, "STICK.IMG@5/", "LOGICAL"},
        PartitionCase{"GptFirstThatHoldsADisk",
                      "label: gpt\nstart=2048, size=8192, type=L\n"
                      "start=10240, size=8192, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7\n",
                      {{10240, 4096, "SECOND"}}, "STICK.IMG/", "SECOND"},
        PartitionCase{"GptChosenByNumber",
                      "label: gpt\nstart=2048, size=8192, type=L\nstart=10240, size=8192, type=L\n",
                      {{2048, 4096, "FIRST"}, {10240, 4096, "SECOND"}}, "STICK.IMG@2/", "SECOND"},
        PartitionCase{"PartitionPastTheEndIsNotRead", kTwoMbr, {{2048, 4096, "FIRST"}, {10240, 4096, "SECOND"}},
                      "STICK.IMG@2/", nullptr, 8},
        PartitionCase{"PartitionPastTheEndIsPassedOver",
                      "label: dos\nstart=2048, size=20000, type=6\nstart=1024, size=1024, type=6\n",
                      {{1024, 512, "SMALL"}}, "STICK.IMG/", "SMALL", 10}),
    [](const auto& info) { return std::string(info.param.name); });

// A file really named with the partition's suffix is that file.
TEST(PartitionNameTest, AFileNamedWithTheSuffixWins) {
  TempFolder folder;
  ASSERT_TRUE(testsupport::MakePartitionedImage(folder.Path() / "STICK.IMG", 12, kTwoMbr));
  ASSERT_TRUE(testsupport::MakeFatAt(folder.Path() / "STICK.IMG", 10240, 4096, "SECOND"));
  // A real FAT image file whose name ends in "@2", beside STICK.IMG, which does have a second
  // partition.
  FatImage floppy(folder.Path() / "STICK.IMG@2", 12, "FLOPPY");
  ASSERT_TRUE(floppy.Ok());
  auto listing = Dir(folder, "STICK.IMG@2/");
  ASSERT_TRUE(listing);
  // FLOPPY, not SECOND: the existing file is read in preference to partition 2 of STICK.IMG.
  EXPECT_EQ(listing->label, "FLOPPY");
}

TEST(PartitionNameTest, SuffixesReadAsPartitionNumbers) {
  struct Case {
    const char* name;
    std::optional<std::pair<std::string, int>> parts;
  } cases[] = {{"stick.img@2", std::pair<std::string, int>{"stick.img", 2}},
               {"a@b@12", std::pair<std::string, int>{"a@b", 12}},
               {"stick.img@0", std::nullopt},
               {"stick.img@02", std::nullopt},
               {"stick.img@1000", std::nullopt},
               {"stick.img@", std::nullopt},
               {"@2", std::nullopt},
               {"stick.img@2x", std::nullopt}};
  // The split is at the last "@", so "a@b@12" keeps "a@b" as the file. Refused: a number of 0, a
  // leading zero, 1000, no digits, no file name before the "@", and characters after the digits.
  for (const Case& c : cases) EXPECT_EQ(dos::PartitionSuffix(c.name), c.parts) << c.name;
}

// Where no partition can be read, people are told which there are.
TEST(PartitionNameTest, NoPartitionToReadNamesThePartitionsAndTheirKinds) {
  TempFolder folder;
  // Partitions of types 0x83 and 0x07 with no FAT made in either, so no partition can be read.
  ASSERT_TRUE(testsupport::MakePartitionedImage(folder.Path() / "STICK.IMG", 12,
                                                "label: dos\nstart=2048, size=8192, type=83\n"
                                                "start=10240, size=8192, type=7\n"));
  auto place = dos::FindPlace("STICK.IMG/", folder.Path(), {});
  ASSERT_TRUE(place);
  std::string trouble;
  // The third argument receives the reason no listing was made.
  EXPECT_FALSE(dos::ReadListing(*place, {}, &trouble));
  EXPECT_TRUE(trouble.starts_with("no partition holds a disk that can be read; partitions: 1 ")) << trouble;
  // Each partition is named by its number, a description, and its type in parentheses as two hex
  // digits.
  EXPECT_NE(trouble.find("(0x83), 2 "), std::string::npos) << trouble;
  EXPECT_TRUE(trouble.ends_with("(0x07)")) << trouble;
}

}  // namespace
}  // namespace dos_test
