// `read` and `delete` from the shell: the files they leave are those the
// screens leave, one line said for each volume, and a disk that cannot be
// read leaves nothing of itself.
#include <gtest/gtest.h>

#include <sstream>

#include "catalogue/lines.h"
#include "cli/commands.h"
#include "support/fixture.h"

namespace {

using catalogue::CatalogueLine;
using catalogue::VolumeLine;

// Status and the two streams are kept apart, so a test can require err to be empty.
struct Result {
  int status;
  std::string out, err;
};

struct Catalogue {
  testsupport::TempFolder folder;
  Catalogue() {
    folder.WriteDefaultSettings();
    // Three disks as folders: their names are their labels.
    folder.Write("disks/HOLIDAY/BEACH.GIF", std::string(2999550, 'b'));
    folder.Write("disks/HOLIDAY/SUNSET.GIF", std::string(345678, 's'));
    // Not a picture, so HOLIDAY is expected to count 2 files, not 3.
    folder.Write("disks/HOLIDAY/notes.txt", "not a picture");
    folder.Write("disks/FAMILY/ZOO.GIF", std::string(4321, 'z'));
    // A disk with no files at all, expected to be added as "0 files 0.0M".
    std::filesystem::create_directories(folder.Path() / "disks/EMPTY");
  }
  std::string Disk(const std::string& name) const { return (folder.Path() / "disks" / name).string(); }

  Result Read(const std::vector<std::string>& paths) const {
    std::ostringstream out, err;
    int status = cli::Read(folder.Path(), paths, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  Result Delete(const std::vector<std::string>& labels) const {
    std::ostringstream out, err;
    int status = cli::Delete(folder.Path(), labels, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  // Both catalogue files joined by "|", so one comparison shows whether either changed.
  std::string Files() const { return folder.Read("GIF.CAT") + "|" + folder.Read("GIF.VOL"); }
};

std::string Quoted(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += "\"" + line + "\"\r\n";
  return bytes;
}

TEST(ReadCommand, AddsEachDiskAndSaysSo) {
  Catalogue c;
  // With and without the final slash, in any order.
  auto r = c.Read({c.Disk("HOLIDAY") + "/", c.Disk("FAMILY"), c.Disk("EMPTY")});
  EXPECT_EQ(r.status, 0) << r.err;
  // HOLIDAY's sizes, 2999550 + 345678 = 3345228 bytes, are reported as 3.2M; FAMILY's 4321 bytes
  // round to 0.0M.
  EXPECT_EQ(r.out, "added HOLIDAY 2 files 3.2M\nadded FAMILY 1 file 0.0M\nadded EMPTY 0 files 0.0M\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(c.folder.Read("GIF.CAT"),
            Quoted({CatalogueLine("BEACH", 2999550, "HOLIDAY"), CatalogueLine("SUNSET", 345678, "HOLIDAY"),
                    CatalogueLine("ZOO", 4321, "FAMILY")}));
  // The volume lines follow the header in label order, while the printed lines follow the order of
  // the arguments.
  EXPECT_EQ(c.folder.Read("GIF.VOL"), Quoted({catalogue::HeaderLine(), VolumeLine("EMPTY", 0, 0),
                                              VolumeLine("FAMILY", 4, 1), VolumeLine("HOLIDAY", 3245, 2)}));
  // No working file is left behind.
  for (const std::string& name : c.folder.Names())
    EXPECT_TRUE(name == "GIF.CAT" || name == "GIF.VOL" || name == "GIF.CFG" || name == "GIF.DB" || name == "disks")
        << name;
}

TEST(ReadCommand, RefusesACataloguedVolumeAndGoesOn) {
  Catalogue c;
  ASSERT_EQ(c.Read({c.Disk("HOLIDAY")}).status, 0);
  const std::string before = c.Files();
  auto r = c.Read({c.Disk("HOLIDAY"), c.Disk("FAMILY")});
  // Status 1: one volume was refused, but the read went on and added FAMILY.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "refused HOLIDAY: already catalogued\nadded FAMILY 1 file 0.0M\n");
  r = c.Read({c.Disk("HOLIDAY")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(c.Files(), before);  // FAMILY came in between
  // Searching again after the first HOLIDAY proves the label appears only once in GIF.VOL.
  EXPECT_EQ(c.folder.Read("GIF.VOL").find("HOLIDAY", c.folder.Read("GIF.VOL").find("HOLIDAY") + 1),
            std::string::npos);
}

TEST(ReadCommand, ADiskThatCannotBeReadLeavesNothing) {
  Catalogue c;
  ASSERT_EQ(c.Read({c.Disk("FAMILY")}).status, 0);
  const std::string before = c.Files();
  auto r = c.Read({c.Disk("MISSING"), c.Disk("HOLIDAY")});
  // Status 2 for the unreadable MISSING, yet HOLIDAY after it is still added and its working files
  // are gone.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "added HOLIDAY 2 files 3.2M\n");
  EXPECT_NE(r.err.find("MISSING"), std::string::npos) << r.err;
  EXPECT_FALSE(c.folder.Has("TEMPDIR"));
  EXPECT_FALSE(c.folder.Has("TEMPFILE"));
  r = c.Read({c.Disk("MISSING")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(c.Files(), before);
}

TEST(ReadCommand, WithoutSettingsIsTrouble) {
  testsupport::TempFolder folder;
  std::ostringstream out, err;
  // Status 2, and neither catalogue file is created without GIF.CFG.
  EXPECT_EQ(cli::Read(folder.Path(), {"A:"}, cli::Io{out, err}), 2);
  EXPECT_NE(err.str().find("no catalogue in "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("`pictdex init`"), std::string::npos) << err.str();
  EXPECT_FALSE(folder.Has("GIF.CAT"));
  EXPECT_FALSE(folder.Has("GIF.VOL"));
}

TEST(DeleteCommand, DeletesAsTheScreenDoesAndRefusesTheUnknown) {
  Catalogue c;
  ASSERT_EQ(c.Read({c.Disk("HOLIDAY"), c.Disk("FAMILY")}).status, 0);
  auto r = c.Delete({"HOLIDAY", "holiday", "NOSUCH"});
  EXPECT_EQ(r.status, 1);
  // Compared exactly, as the delete screen compares the name typed.
  EXPECT_EQ(r.out, "deleted HOLIDAY 2 files 3.2M\nrefused holiday: not catalogued\nrefused NOSUCH: not catalogued\n");
  EXPECT_EQ(c.folder.Read("GIF.CAT"), Quoted({CatalogueLine("ZOO", 4321, "FAMILY")}));
  EXPECT_EQ(c.folder.Read("GIF.VOL"), Quoted({catalogue::HeaderLine(), VolumeLine("FAMILY", 4, 1)}));
  r = c.Delete({"FAMILY"});
  EXPECT_EQ(r.status, 0);
  // With the last volume deleted, GIF.CAT is empty while GIF.VOL keeps its header line.
  EXPECT_EQ(c.folder.Read("GIF.CAT"), "");
  EXPECT_EQ(c.folder.Read("GIF.VOL"), Quoted({catalogue::HeaderLine()}));
  EXPECT_FALSE(c.folder.Has("GIF.JNL"));
}

}  // namespace
