/*
 * Tests DIR at three levels. FormatListing must lay out the listing text DOS writes. LabelText,
 * UnescapeUdev, MountPoints and RemovableMedia must turn mount and label data into drive labels
 * and media. DIR through RunCommand, and the typed Dir and TryDir, must read real folders built by
 * the DirCommandTest fixture. The media finder set by the fixture returns the media member, so a
 * test sets it to choose what drives A: and B: read. Tests that need file modes to bind fork a
 * child that gives up root before reading, and report the outcome through the exit status.
 */
#include "dos/dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "dos_fixture.h"
#include "support/case_name.h"

namespace dos_test {
namespace {

// Lines as the catalogue reads them: split at CR LF, leading blanks off.
std::vector<std::string> Lines(const std::string& text) {
  // A last piece without CR LF fails the test and is dropped rather than returned as a line.
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

std::string NoLeadingBlanks(const std::string& s) {
  // A line of blanks only gives "".
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b);
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // -1 lets mktime decide on daylight saving, so the wall-clock hour given is the one kept.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Only the short name, size and modification time are set; every other field keeps its default.
dos::Listing::Entry Entry(const char* shortName, uint64_t size, std::time_t modified) {
  dos::Listing::Entry e;
  e.shortName = shortName;
  e.size = size;
  e.modified = modified;
  return e;
}

// One listing exercises every line of the layout. The serial is shown as two groups of four hex
// digits joined by a hyphen. An entry is the name padded to eight, a blank, the extension in
// three, then the size right-aligned, the date as mm-dd-yy and the time with a or p. Five past
// midnight gives 12:05a. The totals line sums 345678 + 7 = 345685.
TEST(DirFormatTest, TheWholeListingLayout) {
  dos::Listing l;
  l.letter = 'A';
  l.label = "HOLIDAY";
  l.serial = 0x1A2B3C4D;
  l.directory = "A:\\";
  l.entries = {Entry("SUNSET.GIF", 345678, LocalTime(1998, 7, 5, 12, 0)),
               Entry("README", 7, LocalTime(2003, 12, 31, 0, 5))};
  l.bytesFree = 1213952;
  EXPECT_EQ(dos::FormatListing(l),
            "\r\n"
            " Volume in drive A is HOLIDAY\r\n"
            " Volume Serial Number is 1A2B-3C4D\r\n"
            " Directory of A:\\\r\n"
            "\r\n"
            "SUNSET   GIF    345678 07-05-98  12:00p\r\n"
            "README               7 12-31-03  12:05a\r\n"
            "        2 file(s)         345685 bytes\r\n"
            "                        1213952 bytes free\r\n");
}

struct SizeCase {
  uint64_t size;
  // For 1234567 the size field of columns 13-22 is "   1234567", so these characters are "234".
  const char* kValue;  // characters 17-19 of the entry line
  // When set, this text is compared in place of the size's own decimal digits.
  const char* sizeField = nullptr;  // characters 13-22, when not the size itself
};

class DirSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DirSizeTest, SizeEndsAtColumnTwentyTwo) {
  dos::Listing l;
  l.label = "X";
  l.entries = {Entry("SUNSET.GIF", GetParam().size, 0)};
  auto lines = Lines(dos::FormatListing(l));
  // A blank line, three header lines, a blank line, the one entry and the two totals lines make 8.
  ASSERT_EQ(lines.size(), 8u);
  const std::string& entry = lines[5];
  std::string digits =
      GetParam().sizeField ? GetParam().sizeField : std::to_string(GetParam().size);
  // Ten digits end at column 22; more start at 13 and push the date right.
  const size_t end = std::max<size_t>(22, 12 + digits.size());
  EXPECT_EQ(entry.substr(end - digits.size(), digits.size()), digits) << entry;
  // The character at index end is the column after the last digit, and it must be a blank.
  EXPECT_EQ(entry[end], ' ');
  EXPECT_EQ(entry.substr(16, 3), GetParam().kValue) << entry;
  // Sizes never carry thousands separators.
  EXPECT_EQ(entry.find(','), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DirSizeTest,
                         ::testing::Values(SizeCase{0, "   "}, SizeCase{999, "   "},
                                           SizeCase{1000, "  1"}, SizeCase{999999, "999"},
                                           SizeCase{1234567, "234"}, SizeCase{9999999999, "999"},
                                           SizeCase{10000500000, "050"}, SizeCase{123456789012, "567"}),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param.size); });

// Line breaks inside the label or the folder are never written as they are. The listing with no
// entries keeps its 7 lines.
TEST(DirFormatTest, LineBreaksInTextCannotAddLines) {
  dos::Listing l;
  l.label = "A\r\nB";
  l.directory = "/tmp/x\ny";
  EXPECT_EQ(Lines(dos::FormatListing(l)).size(), 7u);
}

struct LabelCase {
  const char* raw;
  const char* label;
};

class LabelTest : public ::testing::TestWithParam<LabelCase> {};

// The label is upper-cased, and . , " and * each become _. It is cut to eleven characters, and
// leading blanks are dropped while inner ones stay. A two-byte character outside ASCII becomes one
// _. An empty or all-blank label is NO_NAME.
TEST_P(LabelTest, AsDosShowsIt) { EXPECT_EQ(dos::LabelText(GetParam().raw), GetParam().label); }

INSTANTIATE_TEST_SUITE_P(Labels, LabelTest,
                         ::testing::Values(LabelCase{"holiday", "HOLIDAY"},
                                           LabelCase{"My Disk", "MY DISK"},
                                           LabelCase{"a.b,c\"d*e", "A_B_C_D_E"},
                                           LabelCase{"summer-holiday-2024", "SUMMER-HOLI"},
                                           LabelCase{"caf\xc3\xa9 bar", "CAF_ BAR"},
                                           LabelCase{" lead", "LEAD"}, LabelCase{"  two  blanks", "TWO  BLANKS"},
                                           LabelCase{"", "NO_NAME"}, LabelCase{"   ", "NO_NAME"}),
                         [](const auto& info) { return testsupport::Spelled(info.param.raw); });

// Each \x followed by two hex digits becomes that character. An incomplete \x at the end is kept
// as it stands.
TEST(LabelTest, UdevEscapesAreUndone) {
  EXPECT_EQ(dos::UnescapeUdev("MY\\x20DISK"), "MY DISK");
  EXPECT_EQ(dos::UnescapeUdev("A\\x2fB\\x"), "A/B\\x");
  EXPECT_EQ(dos::UnescapeUdev("PLAIN"), "PLAIN");
}

// MountPoints takes the mount point from each line and turns \040 into a blank. RemovableMedia
// keeps places under /media/<user>, /run/media/<user> and those directly under /media, leaving out
// other users' media and other mounts. Later lines come first.
TEST(MediaTest, RemovableMediaAreTheAutomountedOnesNewestFirst) {
  const char* mountinfo =
      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "40 22 8:17 / /media/ann/CAMERA rw - vfat /dev/sdb1 rw\n"
      "41 22 8:33 / /home/ann/data rw - ext4 /dev/sdc1 rw\n"
      "42 22 8:49 / /run/media/ann/MY\\040DISK rw - vfat /dev/sdd1 rw\n"
      "43 22 8:65 / /media/OTHER rw - vfat /dev/sde1 rw\n"
      "44 22 8:81 / /media/bob/THEIRS rw - vfat /dev/sdf1 rw\n";
  auto mounts = dos::MountPoints(mountinfo);
  ASSERT_EQ(mounts.size(), 6u);
  EXPECT_EQ(mounts[3], "/run/media/ann/MY DISK");
  EXPECT_EQ(dos::RemovableMedia(mounts, "ann"),
            (std::vector<std::filesystem::path>{"/media/OTHER", "/run/media/ann/MY DISK",
                                                "/media/ann/CAMERA"}));
}

// DIR through the command interpreter on real folders.
class DirCommandTest : public DosTest {
 protected:
  // One disk folder holds cases DIR must tell apart: names in either case, a long name, a file of
  // another extension, a hidden file, a file in a folder below, and a folder and a broken link
  // both named like GIFs.
  DirCommandTest() {
    folder.Write("disks/Holiday/sunset.gif", std::string(345678, 'x'));
    folder.Write("disks/Holiday/MOON.GIF", std::string(1000, 'x'));
    folder.Write("disks/Holiday/Long Name Photo.Gif", "x");
    folder.Write("disks/Holiday/notes.txt", "x");
    folder.Write("disks/Holiday/.hidden.gif", "x");
    folder.Write("disks/Holiday/Pics/deep.gif", "x");
    std::filesystem::create_directory(folder.Path() / "disks/Holiday/folder.gif");
    std::filesystem::create_symlink("/nonexistent", folder.Path() / "disks/Holiday/broken.gif");
    // The finder is read when a command runs, so each test may set media after construction.
    dos.SetMediaFinder([this] { return media; });
  }
  // Runs the line and returns the lines written to TEMPDIR.
  std::vector<std::string> Listing(const std::string& line) {
    dos.RunCommand(line);
    return Lines(folder.Read("TEMPDIR"));
  }
  // The entry lines' names and extensions (characters 1-12).
  std::vector<std::string> Entries(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    // Entry lines start after the five header lines and stop before the two totals lines.
    for (size_t i = 5; i + 2 < lines.size(); ++i) names.push_back(lines[i].substr(0, 12));
    return names;
  }
  std::vector<std::filesystem::path> media;
};

// Only regular files are listed, including deep.gif from Pics below. The hidden file, the folder
// and the broken link are left out, and the long name becomes LONGNA~1. The label is the folder's
// name; substr(21) skips "Volume in drive C is ".
TEST_F(DirCommandTest, ListsTheMatchingRegularFilesInNameOrder) {
  auto lines = Listing("DIR disks/Holiday/*.GIF > TempDir");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(NoLeadingBlanks(lines[1]).substr(21), "HOLIDAY");
  EXPECT_EQ(Entries(lines),
            (std::vector<std::string>{"DEEP     GIF", "LONGNA~1 GIF", "MOON     GIF", "SUNSET   GIF"}));
  EXPECT_EQ(NoLeadingBlanks(lines[lines.size() - 2]).substr(0, 9), "4 file(s)");
  EXPECT_TRUE(errors.empty());
}

// letter is the drive letter the header must show for the line.
struct PlaceCase {
  const char* what;
  const char* line;
  char letter;
  std::vector<std::string> entries;
};

class DirPlaceTest : public DirCommandTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(DirPlaceTest, FindsThePlace) {
  // A: reads the first medium and B: the second, while other places read as drive C.
  media = {folder.Path() / "disks/Holiday", folder.Path() / "disks"};
  auto lines = Listing(GetParam().line);
  ASSERT_GE(lines.size(), 5u) << GetParam().what;
  EXPECT_EQ(NoLeadingBlanks(lines[1]).substr(0, 21),
            std::string("Volume in drive ") + GetParam().letter + " is ")
      << GetParam().what;
  EXPECT_EQ(Entries(lines), GetParam().entries) << GetParam().what;
}

// Patterns match in any case, an empty pattern lists every file, and a DOS path on a floppy finds
// Pics under any spelling. Listing the catalogue folder takes none of the files in the folders
// below it.
INSTANTIATE_TEST_SUITE_P(
    Places, DirPlaceTest,
    ::testing::Values(
        PlaceCase{"pattern in lower case", "dir disks/Holiday/*.gif > tempdir", 'C',
                  {"DEEP     GIF", "LONGNA~1 GIF", "MOON     GIF", "SUNSET   GIF"}},
        PlaceCase{"a narrower pattern", "DIR disks/Holiday/S*.GIF > TempDir", 'C', {"SUNSET   GIF"}},
        PlaceCase{"no pattern means all", "DIR disks/Holiday/ > TempDir", 'C',
                  {"DEEP     GIF", "LONGNA~1 GIF", "MOON     GIF", "NOTES    TXT", "SUNSET   GIF"}},
        PlaceCase{"the floppy letter", "DIR A:*.GIF > TempDir", 'A',
                  {"DEEP     GIF", "LONGNA~1 GIF", "MOON     GIF", "SUNSET   GIF"}},
        PlaceCase{"the second floppy letter, lower case", "DIR b:m*.* > TempDir", 'B',
                  {"MOON     GIF"}},
        PlaceCase{"a DOS path on the floppy in any case", "DIR A:\\pics\\*.GIF > TempDir", 'A',
                  {"DEEP     GIF"}},
        PlaceCase{"the catalogue folder", "DIR *.* > TempDir", 'C', {}}),
                         testsupport::ByName());

// The absolute path depends on the test's folder.
TEST_F(DirCommandTest, AnAbsolutePathWithBlanks) {
  folder.Write("my disk/MOON.GIF", "x");
  // The label comes from the last folder of the path, blank kept: "my disk" gives "MY DISK".
  auto lines = Listing("DIR " + (folder.Path() / "my disk").string() + "/*.GIF > TempDir");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(NoLeadingBlanks(lines[1]), "Volume in drive C is MY DISK");
  EXPECT_EQ(Entries(lines), std::vector<std::string>{"MOON     GIF"});
}

TEST_F(DirCommandTest, TheCatalogueFolderListingShowsGifCat) {
  // DIR with no place lists the catalogue folder itself.
  folder.Write("gif.cat", "\"x\"\r\n");
  dos.RunCommand("DIR > TEMP.DIR");
  auto lines = Lines(folder.Read("TEMP.DIR"));
  EXPECT_EQ(Entries(lines), std::vector<std::string>{"GIF      CAT"});
}

TEST_F(DirCommandTest, AnotherDirReplacesTheOldListing) {
  Listing("DIR disks/Holiday/*.GIF > TempDir");
  // The output's name in another case still names the same file, so one TEMPDIR remains, holding
  // only the second listing.
  auto lines = Listing("DIR disks/Holiday/M*.GIF > tempdir");
  EXPECT_EQ(Entries(lines), std::vector<std::string>{"MOON     GIF"});
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"TEMPDIR", "disks"}));
}

// The typed listing: every fact of each file, and its bytes when asked.
TEST_F(DirCommandTest, ATypedListingHoldsEachFilesFactsAndBytes) {
  ::chmod((folder.Path() / "disks/Holiday/MOON.GIF").c_str(), 0444);
  // Dir gives the listing as data, and writes no file.
  const dos::Listing listing = dos.Dir("disks/Holiday/", "*.GIF");
  ASSERT_EQ(listing.entries.size(), 4u);
  const struct {
    const char* shortName;
    const char* longName;
    uint64_t size;
    uint8_t attributes;
    std::string bytes;
    const char* folder;
  } expected[] = {
      {"DEEP.GIF", "deep.gif", 1, dos::kArchive, "x", "\\Pics"},  // in the folder below
      {"LONGNA~1.GIF", "Long Name Photo.Gif", 1, dos::kArchive, "x", "\\"},
      {"MOON.GIF", "MOON.GIF", 1000, dos::kArchive | dos::kReadOnly, std::string(1000, 'x'), "\\"},
      {"SUNSET.GIF", "sunset.gif", 345678, dos::kArchive, std::string(345678, 'x'), "\\"},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const dos::Listing::Entry& e = listing.entries[i];
    SCOPED_TRACE(e.shortName);
    EXPECT_EQ(e.shortName, expected[i].shortName);
    EXPECT_EQ(e.longName, expected[i].longName);
    EXPECT_EQ(e.size, expected[i].size);
    EXPECT_EQ(e.attributes, expected[i].attributes);
    EXPECT_EQ(e.folder, expected[i].folder);
    ASSERT_TRUE(e.read);
    // read takes an offset and a count; asking for more than the file holds gives the whole file.
    EXPECT_EQ(e.read(0, 400000), expected[i].bytes);
    // Reading at the end of the file gives nothing.
    EXPECT_EQ(e.read(e.size, 10), "");
  }
  // Nothing was written to list them.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"disks"});
  EXPECT_TRUE(errors.empty());
}

// A place that cannot be read now is error 62, as a listing of a drive that
// is not ready runs short; a handler that returns has it looked at again.
TEST_F(DirCommandTest, ATypedListingOfAPlaceThatCannotBeReadIsErrorSixtyTwo) {
  // The places are a missing folder, A: with no medium, a file taken as a folder, and a pattern
  // with two dots.
  const std::pair<const char*, const char*> places[] = {
      {"missing/", "*.GIF"}, {"A:", "*.GIF"}, {"disks/Holiday/sunset.gif/", "*.GIF"}, {"disks/Holiday/", "A.B.C"}};
  for (const auto& [place, pattern] : places) {
    SCOPED_TRACE(place);
    errors.clear();
    EXPECT_THROW(dos.Dir(place, pattern), Unwound);
    // Each place reports kInputPastEnd once and throws Unwound, while TryDir gives no listing
    // instead.
    EXPECT_EQ(errors, std::vector<int>{dos::kInputPastEnd});
    EXPECT_FALSE(dos.TryDir(place, pattern));
  }
  int asked = 0;
  // A handler that returns makes the place be looked at again. This one puts a medium in, so the
  // second look reads it after one call.
  dos::Dos retrying = dos.WithHandler([&](int) {
    ++asked;
    media = {folder.Path() / "disks/Holiday"};  // the disk is in now
  });
  EXPECT_EQ(retrying.Dir("A:", "*.GIF").entries.size(), 4u);
  EXPECT_EQ(asked, 1);
}

class DirNotReadyTest : public DirCommandTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DirNotReadyTest, GivesAListingShorterThanItsHeader) {
  // Through a command, a place that cannot be read gives a listing shorter than its five header
  // lines and reports no error.
  auto lines = Listing(GetParam());
  EXPECT_LT(lines.size(), 5u) << GetParam();
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Places, DirNotReadyTest,
                         ::testing::Values("DIR missing/*.GIF > TempDir",
                                           "DIR A:*.GIF > TempDir",  // no medium
                                           "DIR C:*.GIF > TempDir", "DIR Z:\\*.GIF > TempDir",
                                           "DIR disks/Holiday/sunset.gif/*.GIF > TempDir",
                                           "DIR disks/Holiday/*.GIF;X > TempDir",
                                           "DIR disks/Holiday/A.B.C > TempDir"),
                         [](const auto& info) { return testsupport::Words(info.param); });

// A path on a floppy may not leave the medium through .., and a missing folder on it reads as not
// ready; . stays where it is.
TEST_F(DirCommandTest, TheFloppyCannotClimbAboveTheMedium) {
  media = {folder.Path() / "disks/Holiday/Pics"};
  EXPECT_LT(Listing("DIR A:\\..\\*.GIF > TempDir").size(), 5u);
  EXPECT_LT(Listing("DIR A:\\NOPE\\*.GIF > TempDir").size(), 5u);
  EXPECT_EQ(Entries(Listing("DIR A:\\.\\*.GIF > TempDir")), std::vector<std::string>{"DEEP     GIF"});
}

}  // namespace
}  // namespace dos_test

namespace dos_test {
namespace {

// A disk is known by its own label, whichever of its folders is read.
TEST_F(DirCommandTest, AFloppyFolderShowsTheMediumsLabel) {
  // The label comes from the medium, so a folder below it still shows HOLIDAY.
  media = {folder.Path() / "disks/Holiday"};
  for (const char* line : {"DIR A:*.GIF > TempDir", "DIR A:\\Pics\\*.GIF > TempDir"}) {
    auto lines = Listing(line);
    ASSERT_GE(lines.size(), 5u) << line;
    EXPECT_EQ(NoLeadingBlanks(lines[1]).substr(21), "HOLIDAY") << line;
  }
}

}  // namespace
}  // namespace dos_test

namespace dos_test {
namespace {

// A folder that may be listed but not searched: every name is there, no
// file's size is. Such a disk is not read at all rather than read as empty.
TEST_F(DirCommandTest, AFolderListedButNotSearchedIsNotRead) {
  ::chmod(folder.Path().c_str(), 0755);
  ::chmod((folder.Path() / "disks").c_str(), 0755);
  ::chmod((folder.Path() / "disks/Holiday").c_str(), 0444);
  // Permissions do not bind root: the read runs as nobody then.
  pid_t pid = ::fork();
  // The child gives up root, since modes do not bind root. Exit 2 means it could not do so, 3
  // means no place was found, 1 means a listing was made, and 0 means none was.
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    // Mode 0444 lets the names be read but not the files' sizes. A disk read that way must give no
    // listing at all rather than an empty one.
    auto place = dos::FindPlace("disks/Holiday/*.GIF", folder.Path(), {});
    ::_exit(!place ? 3 : dos::ReadListing(*place) ? 1 : 0);
  }
  // The mode is put back after the child ends, so the temporary folder can be removed.
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::chmod((folder.Path() / "disks/Holiday").c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  // Exit 0 is the only pass; any other code names what went wrong.
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a listing was made of a folder whose files cannot be read";
}

// What is no regular file stays out of the listing and does not stop it.
TEST_F(DirCommandTest, NoRegularFilesAreLeftOutWithoutFailing) {
  ::mkfifo((folder.Path() / "disks/Holiday/pipe.gif").c_str(), 0644);
  // A link to itself is left out like the pipe, without stopping the listing.
  std::filesystem::create_symlink("loop.gif", folder.Path() / "disks/Holiday/loop.gif");
  // A link to a regular file is listed under the link's own name.
  std::filesystem::create_symlink("sunset.gif", folder.Path() / "disks/Holiday/link.gif");
  auto lines = Listing("DIR disks/Holiday/*.GIF > TempDir");
  EXPECT_EQ(Entries(lines), (std::vector<std::string>{"DEEP     GIF", "LINK     GIF", "LONGNA~1 GIF",
                                                      "MOON     GIF", "SUNSET   GIF"}));
}

// A read takes the folder it is given and the folders below it: each as
// itself, never through a link, never a hidden one, never one of another
// disk, and no deeper than the bound.
struct FolderWalkCase {
  const char* name;
  // Builds the files of the case in the test's folder.
  std::function<void(testsupport::TempFolder&)> make;
  // Passed to SetReadAllFolders; false reads only the folder given.
  bool allFolders = true;
  // Each listed file as "folder name", or none when the disk is not read.
  std::optional<std::vector<std::string>> files;
};

// gtest prints the case by its name rather than by its bytes.
void PrintTo(const FolderWalkCase& c, std::ostream* os) { *os << c.name; }

class FolderWalkTest : public DosTest, public ::testing::WithParamInterface<FolderWalkCase> {};

// Nested(2) gives "disk/D0/D1".
std::string Nested(int depth) {
  std::string path = "disk";
  for (int i = 0; i < depth; ++i) path += "/D" + std::to_string(i);
  return path;
}

TEST_P(FolderWalkTest, ReadsTheFoldersBelow) {
  const FolderWalkCase& c = GetParam();
  c.make(folder);
  dos.SetReadAllFolders(c.allFolders);
  // The command and TryDir read the same place, so the text and the data can be checked against
  // each other.
  dos.RunCommand("DIR disk/*.GIF > TempDir");
  const std::optional<dos::Listing> listing = dos.TryDir("disk/", "*.GIF");
  ASSERT_EQ(listing.has_value(), c.files.has_value());
  if (!listing) return;
  std::vector<std::string> files;
  for (const auto& e : listing->entries) files.push_back(e.folder + " " + e.longName);
  EXPECT_EQ(files, *c.files);
  // The text lists them all, from one header and one pair of summary lines.
  EXPECT_EQ(Lines(folder.Read("TEMPDIR")).size(), 5 + c.files->size() + 2);
}

// Entries are ordered by file name, and files with the same name by folder, whatever order they
// were written in. Links to folders, including one that leads back up, are not followed. Hidden
// folders are skipped. A folder deeper than kMaxFolderDepth leaves the whole disk unread.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderWalkTest,
    ::testing::Values(
        FolderWalkCase{"CameraCard",
                       [](testsupport::TempFolder& f) {
                         f.Write("disk/DCIM/100PHOTO/IMG_0002.GIF", "x");
                         f.Write("disk/DCIM/100PHOTO/IMG_0001.GIF", "x");
                         f.Write("disk/DCIM/101PHOTO/IMG_0001.GIF", "x");
                         f.Write("disk/TOP.GIF", "x");
                       },
                       true,
                       std::vector<std::string>{"\\DCIM\\100PHOTO IMG_0001.GIF", "\\DCIM\\101PHOTO IMG_0001.GIF",
                                                "\\DCIM\\100PHOTO IMG_0002.GIF", "\\ TOP.GIF"}},
        FolderWalkCase{"OneFolderAsDirReadIt",
                       [](testsupport::TempFolder& f) {
                         f.Write("disk/Holiday/sea.gif", "x");
                         f.Write("disk/TOP.GIF", "x");
                       },
                       false, std::vector<std::string>{"\\ TOP.GIF"}},
        FolderWalkCase{"LinkToAFolderIsNotFollowed",
                       [](testsupport::TempFolder& f) {
                         f.Write("elsewhere/far.gif", "x");
                         f.Write("disk/TOP.GIF", "x");
                         std::filesystem::create_directory_symlink("../elsewhere", f.Path() / "disk/Away");
                         std::filesystem::create_directory_symlink("..", f.Path() / "disk/Up");
                       },
                       true, std::vector<std::string>{"\\ TOP.GIF"}},
        FolderWalkCase{"HiddenFolderIsNotRead",
                       [](testsupport::TempFolder& f) {
                         f.Write("disk/.thumbnails/small.gif", "x");
                         f.Write("disk/Shown/big.gif", "x");
                       },
                       true, std::vector<std::string>{"\\Shown big.gif"}},
        FolderWalkCase{"AsDeepAsTheBound",
                       [](testsupport::TempFolder& f) { f.Write(Nested(dos::kMaxFolderDepth) + "/deep.gif", "x"); },
                       true,
                       std::vector<std::string>{
                           [] {
                             // substr(4) drops "disk", leaving the folders below it, such as
                             // "/D0/D1", before the slashes become backslashes.
                             std::string folder = Nested(dos::kMaxFolderDepth).substr(4);
                             std::replace(folder.begin(), folder.end(), '/', '\\');
                             return folder + " deep.gif";
                           }()}},
        FolderWalkCase{"DeeperThanTheBoundIsNotRead",
                       [](testsupport::TempFolder& f) {
                         // One level past the bound gives no listing at all, not a listing cut
                         // short.
                         f.Write(Nested(dos::kMaxFolderDepth + 1) + "/deep.gif", "x");
                       },
                       true, std::nullopt}),
    testsupport::ByName());

// A folder below that cannot be listed leaves the disk unread, as the
// folder given would.
TEST_F(DirCommandTest, AFolderBelowThatCannotBeListedFailsTheRead) {
  ::chmod(folder.Path().c_str(), 0755);
  ::chmod((folder.Path() / "disks").c_str(), 0755);
  ::chmod((folder.Path() / "disks/Holiday/Pics").c_str(), 0);
  // Pics gets mode 0, while the folder given can still be read.
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    for (bool all : {false, true}) {
      auto place = dos::FindPlace("disks/Holiday/*.GIF", folder.Path(), {});
      if (!place) ::_exit(3);
      place->allFolders = all;
      // Alone, the folder given reads; with the folders below, it may not.
      if (dos::ReadListing(*place).has_value() != !all) ::_exit(all ? 1 : 4);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::chmod((folder.Path() / "disks/Holiday/Pics").c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a disk was read without a folder of it; 4: nor without it";
}

}  // namespace
}  // namespace dos_test
