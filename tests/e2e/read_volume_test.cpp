// Reading a demo disk in the real program in tmux: from the main menu to its
// files on the screen and back, the catalogue files it leaves, and the
// refusal when the same disk is read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "e2e/tmux.h"
#include "support/fat_image.h"
#include "support/fixture.h"

namespace {

// Splits text on CRLF and removes the first and last character of each line, the quotes; a line
// shorter than 2 is kept as it is. A final CRLF leaves no empty entry. For example,
// "\"AB\"\r\n\"C\"\r\n" gives {"AB", "C"}.
std::vector<std::string> QuotedTexts(const std::string& bytes) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    texts.push_back(line.size() >= 2 ? line.substr(1, line.size() - 2) : line);
    at = end + 2;
  }
  return texts;
}

// True if any captured row contains the text anywhere.
bool Has(const std::vector<std::string>& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.find(text) != std::string::npos; });
}

TEST(E2E, ReadADemoDiskSeeItsFilesAndSeeItRefusedTheSecondTime) {
  testsupport::TempFolder folder;
  const std::string demo = (folder.Path() / "demo").string();
  e2e::Run({"sh", PICTDEX_SOURCE_DIR "/demo/make-demo.sh", demo, PICTDEX_BUILD_DIR "/makegif"});
  ASSERT_TRUE(folder.Has("demo/GIF.CFG"));
  // Snapshots of the catalogue and volume list before the read, for the comparisons further down.
  const auto catBefore = QuotedTexts(folder.Read("demo/GIF.CAT"));
  const auto volBefore = QuotedTexts(folder.Read("demo/GIF.VOL"));

  e2e::Tmux tmux("read", demo, {"env", "TERM=xterm-256color", "LC_ALL=C.UTF-8", PICTDEX_BIN});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  tmux.SendKeys({"R"});
  // The read-volume screen shows the drive from the demo's GIF.CFG.
  ASSERT_TRUE(tmux.WaitForText("Default Drive = disks/SUMMER98/"));
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  tmux.SendKeys({"R"});
  ASSERT_TRUE(tmux.WaitForText("For Selection Menu"));
  const auto listed = tmux.Capture();
  EXPECT_TRUE(Has(listed, "* SUMMER98    *"));
  // Sorted by name, whatever the folder's order.
  const char* files[] = {"BEACH", "CASTLE", "HARBOUR", "LIGHTHSE", "PICNIC", "SHELL", "SUNSET"};
  ASSERT_GE(listed.size(), 17u);
  // Rows 10 to 16 (indices 9 to 15) hold the seven files in name order, each after the frame's "║"
  // and five spaces. The space after the name keeps a longer name from matching a shorter one.
  for (int i = 0; i < 7; ++i) EXPECT_NE(listed[9 + i].find(std::string("║     ") + files[i] + " "), std::string::npos) << listed[9 + i];
  EXPECT_TRUE(Has(listed, "Vol # 3"));
  EXPECT_TRUE(Has(listed, "Files # 16"));

  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  // Enter leaves the listing; the test waits until the file names are gone before pressing Esc.
  ASSERT_TRUE(tmux.WaitFor([](const auto& rows) { return !Has(rows, "BEACH"); }));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));

  const auto cat = QuotedTexts(folder.Read("demo/GIF.CAT"));
  const auto vol = QuotedTexts(folder.Read("demo/GIF.VOL"));
  // The read adds exactly seven catalogue lines and keeps every earlier one, and the whole
  // catalogue stays sorted.
  EXPECT_EQ(cat.size(), catBefore.size() + 7);
  EXPECT_TRUE(std::is_sorted(cat.begin(), cat.end()));
  for (const auto& line : catBefore) EXPECT_NE(std::find(cat.begin(), cat.end(), line), cat.end()) << line;
  // A catalogue line ends with the volume name padded to 11 characters, so "SUMMER98   " counts
  // this disk's files.
  EXPECT_EQ(std::count_if(cat.begin(), cat.end(), [](const auto& l) { return l.ends_with("SUMMER98   "); }), 7);
  ASSERT_EQ(vol.size(), volBefore.size() + 1);
  EXPECT_TRUE(std::is_sorted(vol.begin(), vol.end()));
  // Exactly one volume line is added for SUMMER98, and it ends with the file count 7.
  EXPECT_EQ(std::count_if(vol.begin(), vol.end(),
                          [](const auto& l) { return l.starts_with("SUMMER98   ") && l.ends_with("     7"); }),
            1);

  // The same disk again is refused, and nothing changes.
  tmux.SendKeys({"R"});
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  tmux.SendKeys({"R"});
  // Reading the same disk again is refused. O dismisses the message, and both files must then be
  // unchanged.
  ASSERT_TRUE(tmux.WaitForText("Volume Is Already In Catalog - Delete Or Re-Name Volume"));
  tmux.SendKeys({"O"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& rows) { return !Has(rows, "Already In Catalog"); }));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  EXPECT_EQ(QuotedTexts(folder.Read("demo/GIF.CAT")), cat);
  EXPECT_EQ(QuotedTexts(folder.Read("demo/GIF.VOL")), vol);
  // Neither the read nor the refusal leaves a temporary file or journal behind in the folder.
  for (const auto& name : std::vector<std::string>{"TEMPDIR", "TEMPFILE", "TEMPDATA", "TEMP.CAT", "GIF.JNL"})
    EXPECT_FALSE(folder.Has("demo/" + name)) << name;

  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit"));
  tmux.SendKeys({"Y"});
}

}  // namespace

namespace {

// A floppy kept as an image file, named as the default drive: the real
// program reads it with the disk's own label and short names.
TEST(E2E, ReadAFloppyImageAsADisk) {
  testsupport::TempFolder folder;
  testsupport::FatImage image(folder.Path() / "floppies/DISK07.IMG", 12, "SUMMER", "1A2B3C4D");
  // The long names come out as BEACHA~1 and BEACHA~2, in the order they were copied, as the
  // listing below checks.
  image.Copy("Beach at noon.GIF", 2500).Copy("Beach at night.GIF", 3500).Copy("MOON.GIF", 12000);
  ASSERT_TRUE(image.Ok());
  // The default drive names the image file with a trailing slash, and the program reads that file
  // as a disk.
  folder.WriteQuoted("GIF.CFG", {"floppies/DISK07.IMG/", "", "", "", "*.GIF"});
  // A GIF.VOL holding only the line of 26 spaces, as these tests write it before any volume is
  // read.
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' ')});

  e2e::Tmux tmux("image", folder.Path().string(), {"env", "TERM=xterm-256color", "LC_ALL=C.UTF-8", PICTDEX_BIN});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  tmux.SendKeys({"R"});
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  tmux.SendKeys({"R"});
  ASSERT_TRUE(tmux.WaitForText("For Selection Menu"));
  const auto listed = tmux.Capture();
  EXPECT_TRUE(Has(listed, "* SUMMER      *"));
  EXPECT_TRUE(Has(listed, "BEACHA~1    2k"));
  EXPECT_TRUE(Has(listed, "BEACHA~2    3k"));
  EXPECT_TRUE(Has(listed, "MOON       12k"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  // The catalogue holds exactly the three short names, each with its size and the image's label.
  EXPECT_EQ(QuotedTexts(folder.Read("GIF.CAT")),
            (std::vector<std::string>{"BEACHA~1    2k  SUMMER     ", "BEACHA~2    3k  SUMMER     ",
                                      "MOON       12k  SUMMER     "}));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit"));
  tmux.SendKeys({"Y"});
}

}  // namespace

namespace {

// A camera card kept as an image, its pictures in folders below the root:
// every one is read, and a volume of more than a page of them is shown a
// page at a time.
TEST(E2E, ReadACardWithFoldersPageByPage) {
  testsupport::TempFolder folder;
  testsupport::FatImage image(folder.Path() / "cards/CARD.IMG", 16, "CAMERA");
  // Makes DCIM with two folders under it, and puts TOP.GIF in the root.
  image.Folder("DCIM").Folder("DCIM/100PHOTO").Folder("DCIM/101PHOTO").Copy("TOP.GIF", 2000);
  for (int i = 1; i <= 44; ++i) {
    char name[32];
    // P001 to P030 go into 100PHOTO and P031 to P044 into 101PHOTO.
    std::snprintf(name, sizeof name, "DCIM/%dPHOTO/P%03d.GIF", i <= 30 ? 100 : 101, i);
    image.Copy(name, 1000);
  }
  ASSERT_TRUE(image.Ok());
  folder.WriteQuoted("GIF.CFG", {"cards/CARD.IMG/", "", "", "", "*.GIF"});
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' ')});

  e2e::Tmux tmux("folders", folder.Path().string(), {"env", "TERM=xterm-256color", "LC_ALL=C.UTF-8", PICTDEX_BIN});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  tmux.SendKeys({"R"});
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  tmux.SendKeys({"R"});
  // "To Continue Listing" shows there is more than one page. Sorted by name, all 44 P files fill
  // the first page and TOP falls on the second.
  ASSERT_TRUE(tmux.WaitForText("To Continue Listing"));
  const auto first = tmux.Capture();
  EXPECT_TRUE(Has(first, "* CAMERA      *"));
  EXPECT_TRUE(Has(first, "P001        1k"));
  EXPECT_TRUE(Has(first, "P044        1k"));
  EXPECT_FALSE(Has(first, "TOP "));
  // Space shows the next page.
  tmux.SendKeys({"Space"});
  ASSERT_TRUE(tmux.WaitForText("For Selection Menu"));
  const auto second = tmux.Capture();
  EXPECT_TRUE(Has(second, "TOP         2k"));
  EXPECT_FALSE(Has(second, "P001 "));
  // 45 files: the 44 in the folders plus TOP.
  EXPECT_TRUE(Has(second, "Files # 45"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  const auto cat = QuotedTexts(folder.Read("GIF.CAT"));
  EXPECT_EQ(cat.size(), 45u);
  // The catalogue is sorted by name across both folders and the root, so P001 comes first and TOP
  // last.
  EXPECT_EQ(cat.front(), "P001        1k  CAMERA     ");
  EXPECT_EQ(cat.back(), "TOP         2k  CAMERA     ");
  // The files total 44 × 1000 + 2000 = 46000 bytes, listed as 46 k, with a count of 45.
  EXPECT_EQ(QuotedTexts(folder.Read("GIF.VOL")).back(), "CAMERA" + std::string(10, ' ') + "46 k    45");
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit"));
  tmux.SendKeys({"Y"});
}

}  // namespace
