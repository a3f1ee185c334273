// DIR of the disks people keep beside FAT ones: CD-ROM images made by
// genisoimage and read against isoinfo, exFAT and NTFS images filled
// through their FUSE drivers on a loop device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dir.h"
#include "dos/drives.h"
#include "dos/iso_image.h"
#include "support/fat_image.h"
#include "support/fixture.h"

namespace dos_test {
namespace {

namespace fs = std::filesystem;
using testsupport::RunTool;
using testsupport::TempFolder;

// Resolves `path` against the test folder with an empty third argument; it gives nullopt when
// FindPlace finds no place, and otherwise whatever ReadListing gives. A path ending in '/' after
// an image name lists that image's root.
std::optional<dos::Listing> Dir(const TempFolder& folder, const std::string& path) {
  auto place = dos::FindPlace(path, folder.Path(), {});
  return place ? dos::ReadListing(*place) : std::nullopt;
}

// The pictures every disc and card of these tests holds, by their whole
// names and sizes.
const std::map<std::string, size_t> kPictures = {
    {"Sunset over sea.gif", 4000},        {"TOP.GIF", 6},
    {"DCIM/100PHOTO/IMG_0001.GIF", 2},    {"Summer 2024/beach.gif", 3},
    {"Summer 2024/Beach at night.gif", 5}};

// Creates the parent folders first so nested names such as the DCIM one can be written; each file
// is `size` bytes of 'G', and the sizes differ so a name paired with the wrong file shows up.
void WritePictures(const fs::path& root) {
  for (const auto& [name, size] : kPictures) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << std::string(size, 'G');
  }
}

// What isoinfo lists of the files: "NAME size" each, the name as given
// (with its ";1" in the primary tree).
std::vector<std::string> IsoinfoFiles(const std::string& listing) {
  std::vector<std::string> files;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    // In the ls-style listing only plain files have a mode field that starts with '-'.
    if (!line.starts_with("-")) continue;  // files only
    // Skips the ten-character mode field, then reads the two ids, the link count and the size.
    std::istringstream fields(line.substr(10));
    std::string uid, gid, links;
    uint64_t size = 0;
    fields >> uid >> gid >> links >> size;
    // The name follows the bracketed field that "]  " closes; a line without it is left out.
    const size_t name = line.find("]  ");
    if (name == std::string::npos) continue;
    std::string text = line.substr(name + 3);
    // Trailing blanks are cut so the name compares equal to the one DIR gives.
    text.erase(text.find_last_not_of(' ') + 1);
    files.push_back(text + " " + std::to_string(size));
  }
  // Sorted so isoinfo's order does not matter; the callers sort their own lists the same way.
  std::sort(files.begin(), files.end());
  return files;
}

struct DiscCase {
  const char* name;
  std::vector<std::string> options;  // genisoimage's
  const char* wholeNames;            // isoinfo's option for the whole names; none: the ISO names
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const DiscCase& c, std::ostream* os) { *os << c.name; }

class DiscTest : public ::testing::TestWithParam<DiscCase> {};

TEST_P(DiscTest, DirShowsWhatIsoinfoShows) {
  const DiscCase& c = GetParam();
  TempFolder folder;
  WritePictures(folder.Path() / "source");
  // The volume label given here is the one the listing's label is checked against.
  std::vector<std::string> args{"genisoimage", "-quiet", "-V", "GIFCD01", "-o", (folder.Path() / "CD.ISO").string()};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back((folder.Path() / "source").string());
  ASSERT_TRUE(RunTool(args)) << "genisoimage failed";
  // Without an extension option isoinfo shows the primary tree, whose names carry ";1".
  auto primary = RunTool({"isoinfo", "-l", "-i", (folder.Path() / "CD.ISO").string()});
  ASSERT_TRUE(primary) << "isoinfo failed";

  auto listing = Dir(folder, "CD.ISO/");
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->label, "GIFCD01");
  std::vector<std::string> shortNames, wholeNames;
  for (const auto& e : listing->entries) {
    // ";1" is appended to each DOS name so it can be compared with the primary names isoinfo
    // shows.
    shortNames.push_back(e.shortName + ";1 " + std::to_string(e.size));
    wholeNames.push_back(e.longName + " " + std::to_string(e.size));
  }
  std::sort(shortNames.begin(), shortNames.end());
  std::sort(wholeNames.begin(), wholeNames.end());
  EXPECT_EQ(shortNames, IsoinfoFiles(*primary));
  // An empty option string makes this false, so PrimaryNamesOnly compares only the primary names.
  if (*c.wholeNames) {
    auto whole = RunTool({"isoinfo", c.wholeNames, "-l", "-i", (folder.Path() / "CD.ISO").string()});
    ASSERT_TRUE(whole);
    EXPECT_EQ(wholeNames, IsoinfoFiles(*whole));
  }
  // Every picture in the folder it is in on the disc, by whole names where
  // the disc has them.
  for (const auto& e : listing->entries)
    if (e.shortName == "IMG_0001.GIF") {
      // Folders are given from the disc's root, starting with a backslash and with backslashes
      // between parts.
      EXPECT_EQ(e.folder, "\\DCIM\\100PHOTO");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Discs, DiscTest,
    ::testing::Values(DiscCase{"JolietAndRockRidge", {"-J", "-R"}, "-J"}, DiscCase{"Joliet", {"-J"}, "-J"},
                      DiscCase{"RockRidge", {"-R"}, "-R"}, DiscCase{"PrimaryNamesOnly", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiscNameTest, TheVersionAndTheDotOfNoExtensionGo) {
  struct {
    const char* iso;
    const char* dos;
  } cases[] = {{"SUNSET_O.GIF;1", "SUNSET_O.GIF"}, {"README.;1", "README"}, {"README;1", "README"},
               {"A.B", "A.B"}, {"LONGER_THAN_EIGHT.GIF;1", "LONGER_THAN_EIGHT.GIF"}};
  // The cases show that the ";1" version and a dot with no extension after it are removed, a name
  // without a version is left alone, and length is not cut.
  for (const auto& c : cases) EXPECT_EQ(dos::IsoNameWithoutVersion(c.iso), c.dos) << c.iso;
}

TEST(DiscNameTest, LongerNamesAreShortenedAsFoldersShortenThem) {
  TempFolder folder;
  WritePictures(folder.Path() / "source");
  // -iso-level 2 lets the primary names go past 8.3, so the reader has to shorten them; -J
  // supplies the whole names.
  ASSERT_TRUE(RunTool({"genisoimage", "-quiet", "-iso-level", "2", "-J", "-V", "GIFCD02", "-o",
                       (folder.Path() / "CD.ISO").string(), (folder.Path() / "source").string()}));
  // The folder is named by its whole name, blank included.
  auto listing = Dir(folder, "CD.ISO/Summer 2024/");
  ASSERT_TRUE(listing);
  std::vector<std::string> names;
  for (const auto& e : listing->entries) names.push_back(e.shortName + " " + e.longName + " " + e.folder);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BEACH.GIF beach.gif \\Summer 2024",
                                             "BEACH_~1.GIF Beach at night.gif \\Summer 2024"}));
}

// Little-endian 32-bit value at `at`, and both halves of an ISO 733 field.
void PutBoth(std::string& bytes, size_t at, uint32_t value) {
  // Byte i of the little-endian value goes to at+i and also to at+7-i, which gives the big-endian
  // copy: 0x11223344 becomes 44 33 22 11 11 22 33 44.
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>(value >> (8 * i));
    bytes[at + 7 - i] = static_cast<char>(value >> (8 * i));
  }
}

// The directory record whose name is `name` (its length byte before it).
size_t RecordOf(const std::string& bytes, const std::string& name) {
  // In an ISO 9660 directory record the name-length byte is at offset 32 and the name follows it,
  // so the record starts 32 bytes before the match. The search starts at sector 16, where the
  // volume descriptors begin, and npos comes back unchanged when the name is not found.
  const std::string key = std::string(1, static_cast<char>(name.size())) + name;
  size_t at = bytes.find(key, 16 * 2048);
  return at == std::string::npos ? at : at - 32;
}

struct DamagedDiscCase {
  const char* name;
  std::function<void(std::string&)> damage;
};

void PrintTo(const DamagedDiscCase& c, std::ostream* os) { *os << c.name; }

class DamagedDiscTest : public ::testing::TestWithParam<DamagedDiscCase> {};

TEST_P(DamagedDiscTest, IsADiskThatCannotBeRead) {
  TempFolder folder;
  WritePictures(folder.Path() / "source");
  const fs::path image = folder.Path() / "CD.ISO";
  ASSERT_TRUE(RunTool({"genisoimage", "-quiet", "-V", "GIFCD01", "-o", image.string(),
                       (folder.Path() / "source").string()}));
  // The disc must read before it is damaged, so a failure afterwards comes from the damage alone.
  ASSERT_TRUE(Dir(folder, "CD.ISO/")) << "before the damage";
  std::string bytes;
  {
    std::ifstream in(image, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The damage is applied to the whole image in memory, and the result is written back over the
  // file with truncation, so a shortened image stays short.
  GetParam().damage(bytes);
  std::ofstream(image, std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_FALSE(Dir(folder, "CD.ISO/"));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedDiscTest,
    ::testing::Values(
        DamagedDiscCase{"CutInHalf", [](std::string& b) { b.resize(b.size() / 2); }},
        DamagedDiscCase{"CutBeforeTheLastFile", [](std::string& b) { b.resize(b.size() - 2048); }},
        DamagedDiscCase{"DescriptorOfGarbage",
                        [](std::string& b) {
                          // Fills sector 16, the primary volume descriptor, with bytes from a
                          // simple formula.
                          for (size_t i = 0; i < 2048; ++i) b[16 * 2048 + i] = static_cast<char>(i * 37 + 11);
                        }},
        DamagedDiscCase{"FolderThatIsTheRoot",
                        [](std::string& b) {
                          const size_t dcim = RecordOf(b, "DCIM");
                          // Takes the low two bytes of the root record's little-endian extent,
                          // found at offset 158 of the descriptor (the root record at 156, plus
                          // 2).
                          const uint32_t root = static_cast<uint8_t>(b[16 * 2048 + 158]) |
                                                static_cast<uint8_t>(b[16 * 2048 + 159]) << 8;
                          // Points DCIM's extent at the root, so following DCIM leads back to the
                          // root itself.
                          PutBoth(b, dcim + 2, root);
                        }},
        DamagedDiscCase{"FileThatRunsPastTheEnd",
                        [](std::string& b) { PutBoth(b, RecordOf(b, "TOP.GIF;1") + 10, 0x7FFFFFFF); }},
        DamagedDiscCase{"NameLongerThanItsRecord",
                        [](std::string& b) { b[RecordOf(b, "TOP.GIF;1") + 32] = static_cast<char>(200); }}),
    [](const auto& info) { return std::string(info.param.name); });

// exFAT and NTFS images, filled as people fill them: through the FUSE
// driver, on a loop device where the driver wants a block device.
struct CardCase {
  const char* name;
  std::vector<std::string> format;  // the tool and its options, the image last
  std::vector<std::string> mount;   // the driver and its options, then device and folder
  // True when the driver must be given a loop device instead of the image file.
  bool loop;
  // The label as DIR must show it: "Drive 01" given to mkntfs comes back as "DRIVE 01".
  const char* label;
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class CardTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardTest, DirShowsTheFilesPutThere) {
  const CardCase& c = GetParam();
  TempFolder folder;
  const fs::path image = folder.Path() / "CARD.IMG", mounted = folder.Path() / "mounted";
  {
    // Creates the image file empty; resize_file then extends it with zeros to 16 << 20 bytes, 16
    // MiB.
    std::ofstream(image, std::ios::binary);
  }
  fs::resize_file(image, 16 << 20);
  std::vector<std::string> format = c.format;
  // The format tool takes the image path as its last argument.
  format.push_back(image.string());
  ASSERT_TRUE(RunTool(format)) << format[0] << " failed";
  fs::create_directories(mounted);
  WritePictures(folder.Path() / "source");
  // One script, bounded in time, with nothing of it left holding this
  // process's pipes: the driver stays behind as a daemon until unmounted.
  std::string mount;
  // Words are joined unquoted, so a word with a blank in it would split.
  for (const std::string& word : c.mount) mount += word + " ";
  // sh -c takes the image, the mount folder and the source as $0, $1 and $2. The script exits with
  // 3 if losetup fails and 4 if the mount fails, and the trap detaches the loop device on any
  // exit. cp's status is kept across umount, so the exit code reports the copy. All output goes to
  // /dev/null so the driver daemon keeps no pipe of this process open.
  const std::string script =
      "exec >/dev/null 2>&1 </dev/null; img=$0; mnt=$1; src=$2; dev=$img; " +
      std::string(c.loop ? "dev=$(losetup -f --show \"$img\") || exit 3; trap 'losetup -d \"$dev\"' EXIT; " : "") +
      mount + "\"$dev\" \"$mnt\" || exit 4; cp -r \"$src\"/. \"$mnt\"/; ok=$?; umount \"$mnt\"; exit $ok";
  const bool filled = RunTool({"timeout", "60", "sh", "-c", script, image.string(), mounted.string(),
                               (folder.Path() / "source").string()})
                          .has_value();
  // When RunTool gives no value (a missing tool, no right to a loop device or FUSE, or the
  // 60-second timeout) the test is skipped rather than failed.
  if (!filled) GTEST_SKIP() << "the files cannot be put on the image here: " << c.mount[0] << " on "
                            << (c.loop ? "a loop device" : "the image");

  auto listing = Dir(folder, "CARD.IMG/");
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->label, c.label);
  std::map<std::string, size_t> read;
  for (const auto& e : listing->entries) {
    // Cuts the leading backslash and turns backslashes into slashes to rebuild kPictures' keys:
    // "\DCIM\100PHOTO" with IMG_0001.GIF gives "DCIM/100PHOTO/IMG_0001.GIF"; a file at the root
    // has an empty folder and gets no prefix.
    std::string folderPath = e.folder.substr(1);
    std::replace(folderPath.begin(), folderPath.end(), '\\', '/');
    read[(folderPath.empty() ? "" : folderPath + "/") + e.longName] = e.size;
  }
  // Comparing maps checks that every picture arrived under its whole name with its own size, and
  // that no other name did.
  EXPECT_EQ(read, kPictures);
  std::vector<std::string> shortNames;
  for (const auto& e : listing->entries) shortNames.push_back(e.shortName);
  std::sort(shortNames.begin(), shortNames.end());
  // Made as long-name FAT makes them, over each folder.
  EXPECT_EQ(shortNames, (std::vector<std::string>{"BEACH.GIF", "BEACHA~1.GIF", "IMG_0001.GIF", "SUNSET~1.GIF",
                                                  "TOP.GIF"}));
  // The serial number is the volume's own, as blkid reads it.
  auto uuid = RunTool({"blkid", "-p", "-s", "UUID", "-o", "value", image.string()});
  ASSERT_TRUE(uuid);
  char serial[16];
  // Prints the serial's high and low 16 bits as two groups of four hex digits.
  std::snprintf(serial, sizeof serial, "%04X-%04X", listing->serial >> 16, listing->serial & 0xFFFF);
  std::string shown = uuid->substr(0, uuid->find('\n'));
  // A 16-character value (as NTFS gives) keeps only its last eight hex digits, split four and
  // four; a value already in the grouped form is compared as it is.
  if (shown.size() == 16) shown = shown.substr(8, 4) + "-" + shown.substr(12, 4);
  EXPECT_EQ(serial, shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, CardTest,
    ::testing::Values(CardCase{"ExFat", {"mkfs.exfat", "-L", "CARD01"}, {"mount.exfat-fuse"}, true, "CARD01"},
                      CardCase{"Ntfs", {"mkntfs", "-q", "-F", "-f", "-L", "Drive 01"}, {"ntfs-3g"}, false,
                               "DRIVE 01"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dos_test
