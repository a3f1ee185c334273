// The catalogue folder as people really have it: editors' backups, links to
// sticks that are not mounted, folders and pipes where files belong. Start-up
// (the recovery, then the recount) either reads a catalogue or says why it
// cannot, and never throws the volume list away over a file it could not read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/lines.h"
#include "catalogue/recovery.h"
#include "catalogue/status.h"
#include "temp_folder.h"
#include "support/case_name.h"

namespace catalogue {
namespace {

using testing_support::Abandoned;
using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

namespace fs = std::filesystem;

const std::vector<std::string> kSettings{"A:", "", "", "", "*.GIF"};
const std::vector<std::string> kCatalogue{CatalogueLine("BEACH", 12000, "HOLIDAY"),
                                          CatalogueLine("SUNSET", 345678, "HOLIDAY")};
const std::string kVolumes = Quoted({HeaderLine(), VolumeLine("HOLIDAY", 357, 2)});

using Make = std::function<void(const TempFolder&, const std::string& name)>;

void SelfLoop(const TempFolder& f, const std::string& name) {
  ASSERT_EQ(::symlink(name.c_str(), (f.Path() / name).c_str()), 0);
}
// The catalogue kept on a stick that is not mounted now.
void LinkToMissingStick(const TempFolder& f, const std::string& name) {
  ASSERT_EQ(::symlink((f.Path() / "stick" / name).c_str(), (f.Path() / name).c_str()), 0);
}
// The stick's mount point is there, empty, with the stick not mounted on it.
void LinkToEmptyMountPoint(const TempFolder& f, const std::string& name) {
  fs::create_directory(f.Path() / "stick");
  LinkToMissingStick(f, name);
}
void Folder(const TempFolder& f, const std::string& name) { fs::create_directory(f.Path() / name); }
void Pipe(const TempFolder& f, const std::string& name) {
  ASSERT_EQ(::mkfifo((f.Path() / name).c_str(), 0600), 0);
}

class HostileFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("GIF.CFG", Quoted(kSettings));
    folder.Write("GIF.VOL", kVolumes);
  }
  // Start-up as the program makes it: the quiet recovery, then the recount
  // through the handled view.
  void Start() {
    {
      dos::Dos quiet(folder.Path());
      RecoverCatalogueFiles(quiet);
    }
    ComputeStatus(0, session.files, status, settings);
  }

  TempFolder folder;
  Session session{folder.Path()};
  context::CatalogueStatus status;
  context::Settings settings;
};

// A file whose short name was made from a longer or lossy one is no catalogue.
class NotTheCatalogue : public HostileFolderTest, public testing::WithParamInterface<const char*> {};

TEST_P(NotTheCatalogue, StartsWithoutOne) {
  folder.Write(GetParam(), Quoted(kCatalogue));
  Start();
  EXPECT_EQ(session.errors, std::vector<int>{});
  EXPECT_EQ(status.CatalogueExists, 0);
  EXPECT_TRUE(folder.Has(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Names, NotTheCatalogue,
                         testing::Values("GIF.CAT~", "gif.catalogue", "GIF.CAT.bak", "gif .cat",
                                         "GIF.CA~", ".GIF.CAT"),
                         [](const auto& info) { return testsupport::Spelled(info.param); });

struct UnreadableCase {
  const char* name;
  Make make;
  std::vector<std::string> beside;  // other files in the folder, holding the catalogue
};

// An entry named as the catalogue that cannot be read as a regular file is
// an access error with its dialog; the volume file keeps its volumes and
// nothing is renamed over the entry.
class UnreadableCatalogue : public HostileFolderTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableCatalogue, IsAnAccessErrorAndNothingIsRewritten) {
  GetParam().make(folder, "GIF.CAT");
  for (const std::string& name : GetParam().beside) folder.Write(name, Quoted(kCatalogue));
  const std::vector<std::string> names = folder.Names();

  EXPECT_THROW(Start(), Abandoned);
  EXPECT_EQ(session.errors, std::vector<int>{dos::kPathFileAccessError});
  EXPECT_EQ(folder.Read("GIF.VOL"), kVolumes);
  EXPECT_EQ(folder.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnreadableCatalogue,
    testing::Values(UnreadableCase{"LinkToMissingStick", LinkToMissingStick, {}},
                    UnreadableCase{"LinkToEmptyMountPoint", LinkToEmptyMountPoint, {}},
                    UnreadableCase{"LinkLoop", SelfLoop, {}}, UnreadableCase{"Folder", Folder, {}},
                    UnreadableCase{"Pipe", Pipe, {}},
                    // What a cut add or delete leaves stays for when the stick is back.
                    UnreadableCase{"LinkToMissingStickBesideTCat", LinkToMissingStick, {"T.CAT"}},
                    UnreadableCase{"LinkToMissingStickBesideTempCat", LinkToMissingStick, {"TEMP.CAT"}}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(HostileFolderTest, CatalogueOnAMountedStickIsFollowed) {
  folder.Write("stick/GIF.CAT", Quoted(kCatalogue));
  LinkToMissingStick(folder, "GIF.CAT");
  Start();
  EXPECT_EQ(session.errors, std::vector<int>{});
  EXPECT_EQ(status.CatalogueExists, 1);
  EXPECT_EQ(status.FileCountText, " 2");
  EXPECT_EQ(status.VolumeCountText, " 1");
}

struct LinkCase {
  const char* name;
  const char* file;       // the file that is a link leading nowhere
  Make make;
  bool catalogue;         // whether a readable catalogue is there
};

// A link loop, or a link to a stick that is not mounted, where the volume or
// settings file should be is the access error, which the handler knows: not
// an error number that ends the program without a word, nor a missing
// program file, nor a new file made at the far end of the link.
class ProgramFileLink : public HostileFolderTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(ProgramFileLink, IsAnAccessError) {
  if (GetParam().catalogue) folder.Write("GIF.CAT", Quoted(kCatalogue));
  fs::remove(folder.Path() / GetParam().file);
  GetParam().make(folder, GetParam().file);
  EXPECT_THROW(Start(), Abandoned);
  EXPECT_EQ(session.errors, std::vector<int>{dos::kPathFileAccessError});
  EXPECT_FALSE(fs::exists(folder.Path() / "stick" / GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramFileLink,
    testing::Values(LinkCase{"VolumeFileLoop", "GIF.VOL", SelfLoop, true},
                    LinkCase{"VolumeFileLoopNoCatalogue", "GIF.VOL", SelfLoop, false},
                    LinkCase{"SettingsLoop", "GIF.CFG", SelfLoop, true},
                    LinkCase{"SettingsLoopNoCatalogue", "GIF.CFG", SelfLoop, false},
                    LinkCase{"VolumeFileOnMissingStick", "GIF.VOL", LinkToMissingStick, true},
                    LinkCase{"VolumeFileOnMissingStickNoCatalogue", "GIF.VOL", LinkToMissingStick, false},
                    LinkCase{"VolumeFileOnEmptyMountPointNoCatalogue", "GIF.VOL", LinkToEmptyMountPoint, false},
                    LinkCase{"SettingsOnMissingStick", "GIF.CFG", LinkToMissingStick, true}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// A catalogue with a damaged line of megabytes (a sparse file reads as NUL
// bytes) counts that line as one file of 0k and reads on after it.
class HugeDamagedLine : public HostileFolderTest, public testing::WithParamInterface<std::string> {};

TEST_P(HugeDamagedLine, IsOneFileOfNoSize) {
  {
    std::ofstream cat(folder.Path() / "GIF.CAT", std::ios::binary);
    cat << Quoted({kCatalogue[0]}) << GetParam() << std::string(3u << 20, GetParam().empty() ? 'x' : '\0')
        << "\r\n" << Quoted({kCatalogue[1]});
  }
  Start();
  EXPECT_EQ(session.errors, std::vector<int>{});
  EXPECT_EQ(status.FileCount, 3);
  EXPECT_EQ(status.SizeTotal, 12 + 345);
}

// Unquoted, and quoted without its closing quote.
INSTANTIATE_TEST_SUITE_P(Lines, HugeDamagedLine, testing::Values("", "\""),
                         [](const auto& info) { return testsupport::Spelled(info.param); });

}  // namespace
}  // namespace catalogue
