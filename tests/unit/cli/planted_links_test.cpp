// Links in the catalogue folder: a link at a working file's name is never
// written through (a read or a delete makes its files anew), and a catalogue
// file that is a link refuses the change with a message naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "support/case_name.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out, err;
};

struct Folder {
  testsupport::TempFolder catalogue, outside;  // the victim and the disks outside
  const fs::path& cat = catalogue.Path();
  fs::path victim = outside.Path() / "important.txt";
  static constexpr const char* kVictim = "someone's own words\n";

  Folder() {
    catalogue.WriteDefaultSettings();
    outside.Write("important.txt", kVictim);
    outside.Write("disks/HOLIDAY/BEACH.GIF", std::string(2000, 'b'));
    outside.Write("disks/FAMILY/ZOO.GIF", std::string(4000, 'z'));
  }
  std::string Disk(const char* name) const { return (outside.Path() / "disks" / name).string(); }
  Result Read(const char* disk) const {
    std::ostringstream out, err;
    const int status = cli::Read(cat, {Disk(disk)}, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  Result Delete(const char* label) const {
    std::ostringstream out, err;
    const int status = cli::Delete(cat, {label}, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  void Plant(const std::string& name) const { fs::create_symlink(victim, cat / name); }
};

struct WorkingFileCase {
  const char* name;  // the working file's name, as the program writes it
  bool deleting;     // planted before a delete, else before a read
  bool made = true;  // false: a name the program no longer writes, left as it is
};

class LinkAtWorkingFile : public testing::TestWithParam<WorkingFileCase> {};

TEST_P(LinkAtWorkingFile, LeavesTheVictimAsItWas) {
  Folder f;
  ASSERT_EQ(f.Read("HOLIDAY").status, 0);
  f.Plant(GetParam().name);
  const Result r = GetParam().deleting ? f.Delete("HOLIDAY") : f.Read("FAMILY");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().deleting ? "deleted HOLIDAY 1 file 0.0M\n" : "added FAMILY 1 file 0.0M\n");
  EXPECT_EQ(f.outside.Read("important.txt"), Folder::kVictim);
  EXPECT_EQ(fs::is_symlink(f.cat / GetParam().name), !GetParam().made);
  // The catalogue holds what the change made, no line of the victim.
  EXPECT_EQ(f.catalogue.Read("GIF.CAT").find("someone"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LinkAtWorkingFile,
    testing::Values(WorkingFileCase{"tempdir", false}, WorkingFileCase{"tempfile", false},
                    WorkingFileCase{"TEMPDATA", false}, WorkingFileCase{"TEMP.CAT", false},
                    WorkingFileCase{"T.CAT", false}, WorkingFileCase{"TEMP.VOL", false},
                    WorkingFileCase{"GIF.JNL", false}, WorkingFileCase{"TEMP.DIR", false, false},
                    WorkingFileCase{"temp.vol", true}, WorkingFileCase{"temp.cat", true},
                    WorkingFileCase{"GIF.JNL", true}),
    [](const auto& info) {
      return testsupport::Words(info.param.name) + (info.param.deleting ? "BeforeDelete" : "BeforeRead");
    });

// The catalogue kept on a stick through links: every change is refused,
// naming the link, and neither the links nor the stick's files change.
class LinkedCatalogueFile : public testing::TestWithParam<const char*> {};

TEST_P(LinkedCatalogueFile, RefusesTheChange) {
  Folder f;
  ASSERT_EQ(f.Read("HOLIDAY").status, 0);
  fs::create_directories(f.outside.Path() / "stick");
  const std::string name = GetParam();
  fs::rename(f.cat / name, f.outside.Path() / "stick" / name);
  fs::create_symlink(f.outside.Path() / "stick" / name, f.cat / name);
  const std::string cat = f.catalogue.Read("GIF.CAT"), vol = f.catalogue.Read("GIF.VOL");

  for (const Result& r : {f.Read("FAMILY"), f.Delete("HOLIDAY")}) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(name + " is a link"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_symlink(f.cat / name));
  EXPECT_EQ(f.catalogue.Read("GIF.CAT"), cat);
  EXPECT_EQ(f.catalogue.Read("GIF.VOL"), vol);
}

INSTANTIATE_TEST_SUITE_P(Files, LinkedCatalogueFile, testing::Values("GIF.CAT", "GIF.VOL"),
                         [](const auto& info) { return testsupport::Words(info.param); });

}  // namespace
