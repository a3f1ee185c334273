// The catalogue lines of a disk, made from its listing's entries, are the
// lines the catalogue files have always had of it: those that DIR's text,
// read back by the reading rule, gave. Every kind of disk the tests make is
// read both ways, and the catalogue files an add leaves are compared whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "catalogue/lines.h"
#include "catalogue/read_volume.h"
#include "catalogue/reading_rule.h"
#include "dos/dir.h"
#include "dos/sort.h"
#include "support/case_name.h"
#include "support/fat_image.h"
#include "support/gif_header.h"
#include "support/hostile_disk.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

// A disk made in the folder; gives the drive path that names it.
struct Disk {
  const char* name;
  std::function<std::string(const TempFolder&)> make;
};

// Only the length matters to a listing, so the file is made empty and resized. Even 12345678901
// bytes need no content written.
void Sized(const TempFolder& folder, const std::string& name, uintmax_t size) {
  folder.Write(name, "");
  std::filesystem::resize_file(folder.Path() / name, size);
}

// Builds a FAT image of the given width and label, with a PHOTOS folder of long names, real GIF
// headers, a 1234567-byte file, a non-picture .gif and a .TXT the *.GIF pattern skips. It returns
// the drive path into that folder.
std::string WithImage(const TempFolder& folder, int fatBits, const std::string& label) {
  testsupport::FatImage image(folder.Path() / "floppies/DISK.IMG", fatBits, label);
  image.Folder("PHOTOS")
      .CopyBytes("PHOTOS/Beach at noon.GIF", testsupport::GifOf(1024, 768, 3000))
      .CopyBytes("PHOTOS/Beach at night.GIF", testsupport::GifOf(640, 480, 1500))
      .CopyBytes("PHOTOS/BIG.GIF", std::string(1234567, 'G'))
      .CopyBytes("PHOTOS/notes.gif", "not a picture")
      .CopyBytes("PHOTOS/TEXT.TXT", "not listed");
  // A failed build shows here, rather than as a disk that lists nothing.
  EXPECT_TRUE(image.Ok());
  return "floppies/DISK.IMG/PHOTOS/";
}

// Each disk covers one case: sizes at the unit boundaries, odd long names, a comma in the path,
// quotes and commas (hostile), no pictures, and the three FAT widths with and without a label.
const Disk kDisks[] = {
    {"folder of sizes",
     [](const TempFolder& f) {
       // The sizes are the boundaries checked in the line tests, plus zero and one over 10 GB.
       // ZEBRA and APE are written out of name order.
       for (auto [name, size] : {std::pair<const char*, uintmax_t>{"SMALL.GIF", 999}, {"ONEK.GIF", 1000},
                                 {"ALMOST.GIF", 999999}, {"BIG.GIF", 1234567}, {"EMPTY.GIF", 0},
                                 {"HUGE.GIF", 12345678901ull}, {"ZEBRA.GIF", 5000}, {"APE.GIF", 7000}})
         Sized(f, std::string("disks/HOLIDAY/") + name, size);
       f.Write("disks/HOLIDAY/NOTES.TXT", "not a picture");
       return std::string("disks/HOLIDAY/");
     }},
    {"folder of long names",
     [](const TempFolder& f) {
       // These names include two that differ only in case, several dots, a one-letter base and
       // non-ASCII bytes.
       for (const char* name : {"Beach at noon.gif", "Beach at night.gif", "a.b.c.gif", "x.gif", "Same.GIF",
                                "same.gif", "caf\xc3\xa9.gif"})
         f.Write(std::string("disks/long names/") + name, std::string(1500, 'G'));
       return std::string("disks/long names/");
     }},
    {"comma in the folder", [](const TempFolder& f) {
       f.Write("pics, 1998/SUNSET.GIF", std::string(2000, 'x'));
       return std::string("pics, 1998/");
     }},
    {"hostile folder", [](const TempFolder& f) {
       testsupport::MakeHostileDisk(f.Path() / "disks" / "my \"disk\", 1");
       return std::string("disks/my \"disk\", 1/");
     }},
    {"folder without pictures", [](const TempFolder& f) {
       f.Write("disks/EMPTY/README.TXT", "nothing");
       return std::string("disks/EMPTY/");
     }},
    {"fat12 image with a label", [](const TempFolder& f) { return WithImage(f, 12, "HOLIDAY"); }},
    {"fat16 image without a label", [](const TempFolder& f) { return WithImage(f, 16, ""); }},
    {"fat32 image", [](const TempFolder& f) { return WithImage(f, 32, "BIG DISK"); }},
};

// What the catalogue files got of a listing through DIR's text: the items
// read back, the label line's and each entry line's columns taken, and a
// double quote in the lines made harmless.
struct ThroughText {
  // name is the volume name taken from the label item, and lines holds one catalogue line per
  // entry, both already through Unquoted.
  std::string name;
  std::vector<std::string> lines;
};

// Each quote becomes one underscore, so line widths are kept.
std::string Unquoted(std::string text) {
  std::replace(text.begin(), text.end(), '"', '_');
  return text;
}

// Formats the listing as DIR text and reads every item back. Item 1 is the label line, entries
// start at item 5, and the last two items are not entries. With fewer than seven items there is no
// entry, so the result stays empty. For example, three entries give ten items, and i runs 5, 6 and
// 7.
ThroughText ReadBack(const dos::Listing& listing) {
  const std::string text = dos::FormatListing(listing);
  TextSource source(text);
  std::vector<std::string> items;
  while (!source.AtEnd()) items.push_back(ReadItemFrom(source));
  ThroughText out;
  if (items.size() < 7) return out;
  out.name = Unquoted(VolumeNameFromLabelLine(items[1]));
  // Each line uses the name that Unquoted has already changed, as the catalogue file would get it.
  for (size_t i = 5; i + 2 < items.size(); ++i) out.lines.push_back(Unquoted(CatalogueLineFromEntry(items[i], out.name)));
  return out;
}

// Lines of a file, sorted as SORT sorts them.
std::string SortedFile(const std::vector<std::string>& texts) {
  std::string sorted;
  // The quoted file text goes to dos::SortLines, and its sorted bytes are appended as they reach
  // the callback.
  dos::SortLines(Quoted(texts), [&](std::string_view bytes) { sorted.append(bytes); });
  return sorted;
}

class SameLines : public testing::TestWithParam<Disk> {};

// The direct path, from the listing's fields through ListedVolumeName and ListedCatalogueLine,
// must give exactly what the text path gave.
TEST_P(SameLines, TheEntriesGiveTheLinesDirsTextGave) {
  TempFolder folder;
  const std::string drive = GetParam().make(folder);
  Session s(folder.Path());
  const dos::Listing listing = s.dos.Dir(drive, "*.GIF");
  const ThroughText before = ReadBack(listing);
  // This assertion stops the test before the loop can index before.lines past its end.
  ASSERT_EQ(before.lines.size(), listing.entries.size());

  const std::string name = ListedVolumeName(listing);
  EXPECT_EQ(name, before.name);
  for (size_t i = 0; i < listing.entries.size(); ++i)
    EXPECT_EQ(ListedCatalogueLine(listing.entries[i], name), before.lines[i]) << listing.entries[i].shortName;
}

TEST_P(SameLines, AnAddLeavesTheCatalogueFilesDirsTextGave) {
  TempFolder folder;
  const std::string drive = GetParam().make(folder);
  const std::vector<std::string> cat{CatalogueLine("AUTUMN", 123000, "FAMILY"), CatalogueLine("ZULU", 99, "FAMILY")};
  // The header line of 26 blanks comes first, as in a real volume file.
  const std::vector<std::string> vol{std::string(26, ' '), VolumeLine("FAMILY", 123, 2)};
  folder.Write("GIF.CAT", Quoted(cat));
  folder.Write("GIF.VOL", Quoted(vol));
  Session s(folder.Path());
  const ThroughText before = ReadBack(s.dos.Dir(drive, "*.GIF"));

  AddVolumeView quiet;
  // A plain AddVolumeView is enough, since only the files are compared.
  ASSERT_EQ(ReadVolumeFromDrive(s.files, drive, "*.GIF", quiet).result, AddResult::Added);

  std::vector<std::string> wholeCat = cat;
  wholeCat.insert(wholeCat.end(), before.lines.begin(), before.lines.end());
  int64_t k = 0;
  // The volume's k total is the sum of the k shown on each line, not the bytes divided by 1000:
  // 345678 and 5000 bytes give 345 + 5 = 350.
  for (const std::string& line : before.lines) k += KValue(line);
  std::vector<std::string> wholeVol = vol;
  wholeVol.push_back(VolumeLine(before.name, k, static_cast<int64_t>(before.lines.size())));
  // Both files must be the old lines plus the new ones, sorted as SORT sorts them.
  EXPECT_EQ(folder.Read("GIF.CAT"), SortedFile(wholeCat));
  EXPECT_EQ(folder.Read("GIF.VOL"), SortedFile(wholeVol));
  EXPECT_TRUE(s.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryDisk, SameLines, testing::ValuesIn(kDisks), testsupport::ByName());

// Turns each *.GIF entry straight into its catalogue line, without going through DIR's text.
std::vector<std::string> LinesOf(Session& s, const std::string& drive) {
  const dos::Listing listing = s.dos.Dir(drive, "*.GIF");
  std::vector<std::string> lines;
  for (const auto& e : listing.entries) lines.push_back(ListedCatalogueLine(e, ListedVolumeName(listing)));
  return lines;
}

TEST(ListingTest, EntriesBecomeCatalogueLines) {
  TempFolder folder;
  for (auto [name, size] : {std::pair<const char*, uintmax_t>{"SMALL.GIF", 999}, {"ONEK.GIF", 1000},
                            {"ALMOST.GIF", 999999}, {"BIG.GIF", 1234567}})
    Sized(folder, std::string("disks/holiday/") + name, size);
  folder.Write("disks/holiday/NOTES.TXT", "not a picture");
  Session session(folder.Path());
  // The lowercase folder name gives the volume name HOLIDAY. The lines come in name order, not the
  // order the files were written. 999 bytes show as "   k".
  EXPECT_EQ(LinesOf(session, "disks/holiday/"),
            (std::vector<std::string>{"ALMOST    999k  HOLIDAY    ", "BIG       1.2M  HOLIDAY    ",
                                      "ONEK        1k  HOLIDAY    ", "SMALL        k  HOLIDAY    "}));
}

// A comma in a label would have split DIR's label line in two.
TEST(ListingTest, CommasInTheFolderOrLabelKeepTheVolumeName) {
  TempFolder folder;
  folder.Write("pics, 1998/SUNSET.GIF", std::string(2000, 'x'));
  Session session(folder.Path());
  // The comma becomes an underscore, so "pics, 1998" gives "PICS_ 1998 " padded to 11, and 2000
  // bytes show as 2k.
  EXPECT_EQ(LinesOf(session, "pics, 1998/"), std::vector<std::string>{"SUNSET      2k  PICS_ 1998 "});
}

}  // namespace
}  // namespace catalogue
