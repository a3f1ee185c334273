// Catalogue lines from a real DIR listing of a folder, read by the reading rule.
#include <gtest/gtest.h>

#include "catalogue/lines.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Session;
using testing_support::TempFolder;

TEST(ListingTest, EntriesBecomeCatalogueLines) {
  const std::pair<const char*, uintmax_t> pictures[] = {
      {"SMALL.GIF", 999}, {"ONEK.GIF", 1000}, {"ALMOST.GIF", 999999}, {"BIG.GIF", 1234567}};
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "disks" / "holiday");
  for (auto [name, size] : pictures) {
    folder.Write(std::string("disks/holiday/") + name, "");
    std::filesystem::resize_file(folder.Path() / "disks" / "holiday" / name, size);
  }
  folder.Write("disks/holiday/NOTES.TXT", "not a picture");

  Session session(folder.Path());
  session.files.RunCommand("DIR disks/holiday/*.GIF > TempDir");
  std::vector<std::string> items = session.Items("tempdir");
  ASSERT_EQ(items.size(), 5u + 4u + 2u);
  const std::string volume = VolumeNameFromLabelLine(items[1]);
  EXPECT_EQ(volume, "HOLIDAY    ");

  std::vector<std::string> lines;
  for (size_t i = 5; i < items.size() - 2; ++i) lines.push_back(CatalogueLineFromEntry(items[i], volume));
  EXPECT_EQ(lines, (std::vector<std::string>{"ALMOST    999k  HOLIDAY    ", "BIG       1.2M  HOLIDAY    ",
                                             "ONEK        1k  HOLIDAY    ", "SMALL        k  HOLIDAY    "}));
}

// Header texts that hold a comma must still read back as one item each, or
// every entry after them shifts by one and a blank line becomes a picture.
TEST(ListingTest, CommasInTheFolderOrLabelKeepTheHeaderAtFiveItems) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "pics, 1998");
  folder.Write("pics, 1998/SUNSET.GIF", std::string(2000, 'x'));

  Session session(folder.Path());
  session.files.RunCommand("DIR pics, 1998/*.GIF > TempDir");
  std::vector<std::string> items = session.Items("tempdir");
  ASSERT_EQ(items.size(), 5u + 1u + 2u);
  const std::string volume = VolumeNameFromLabelLine(items[1]);
  EXPECT_EQ(volume, "PICS_ 1998 ");
  EXPECT_EQ(CatalogueLineFromEntry(items[5], volume), "SUNSET      2k  PICS_ 1998 ");
}

}  // namespace
}  // namespace catalogue
