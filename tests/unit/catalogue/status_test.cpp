/*
 * Runs ComputeStatus on a temporary folder holding GIF.CFG, GIF.CAT and GIF.VOL and checks the
 * figures and texts it leaves in a CatalogueStatus and the values it reads into Settings. A
 * fixture writes the settings before each test and computes through one Session, whose errors list
 * gathers each reported error number. Parameterised suites cover catalogues of several sizes and
 * failures from missing or short files; other tests cover a vanished catalogue, name case, an
 * empty volume file and the modes that skip counting.
 */
#include "catalogue/status.h"

#include <gtest/gtest.h>

#include "catalogue/lines.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Abandoned;
using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

// The five settings lines: the drive, three fields kept as record cells 2 to 4 (the fourth also
// becomes the printer setup), and the file pattern.
const std::vector<std::string> kSettingsLines{"A:", "27 15", "", "15", "*.GIF"};

// Builds count catalogue lines named P0, P1 and on, all of one size and volume.
std::vector<std::string> CatalogueLines(int count, int64_t sizeInBytes, const std::string& volume) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(CatalogueLine("P" + std::to_string(i), sizeInBytes, volume));
  return lines;
}

class ComputeStatusTest : public testing::Test {
 protected:
  void SetUp() override { folder.Write("GIF.CFG", Quoted(kSettingsLines)); }
  void Compute(int mode) { ComputeStatus(mode, session.files, status, settings); }

  TempFolder folder;
  // Declared after folder, since members are built in declaration order and the session needs the
  // folder's path.
  Session session{folder.Path()};
  context::CatalogueStatus status;
  context::Settings settings;
};

// With no GIF.CAT every figure is zero and each text is "0" with no leading space, GIF.VOL is cut
// back to its header line, and no TEMP.DIR is left behind.
TEST_F(ComputeStatusTest, NoCatalogueMakesTheVolumeFileTheHeaderAlone) {
  folder.Write("GIF.VOL", Quoted({HeaderLine(), VolumeLine("HOLIDAY", 1234, 12)}));
  Compute(0);
  EXPECT_EQ(status.CatalogueExists, 0);
  EXPECT_EQ(status.FileCount, 0);
  EXPECT_EQ(status.VolumeCount, 0);
  EXPECT_EQ(status.SizeTotal, 0);
  EXPECT_EQ(status.FileCountText, "0");
  EXPECT_EQ(status.ByteTotalText, "0");
  EXPECT_EQ(status.VolumeCountText, "0");
  EXPECT_EQ(folder.Read("GIF.VOL"), Quoted({HeaderLine()}));
  EXPECT_FALSE(folder.Has("TEMP.DIR"));
  EXPECT_TRUE(session.errors.empty());
}

// Figures from an earlier count are not kept once the catalogue is gone.
TEST_F(ComputeStatusTest, NoCatalogueAfterOneResetsEveryFigure) {
  folder.Write("GIF.CAT", Quoted(CatalogueLines(3, 5000, "V")));
  folder.Write("GIF.VOL", Quoted({HeaderLine(), VolumeLine("V", 15, 3)}));
  Compute(0);
  ASSERT_EQ(status.CatalogueExists, 1);
  std::filesystem::remove(folder.Path() / "GIF.CAT");
  Compute(0);
  EXPECT_EQ(status.CatalogueExists, 0);
  EXPECT_EQ(status.FileCount, 0);
  EXPECT_EQ(status.SizeTotal, 0);
  EXPECT_EQ(status.FileCountText, "0");
  EXPECT_EQ(status.ByteTotalText, "0");
}

// A catalogue to count, how many volume lines follow the header, and the figures and texts
// expected.
struct CatalogueCase {
  const char* name;
  std::vector<std::string> catalogue;
  int volumes;
  int64_t fileCount, sizeTotal;
  const char* fileCountText;
  const char* byteTotalText;
  const char* volumeCountText;
};

class Recount : public ComputeStatusTest, public testing::WithParamInterface<CatalogueCase> {};

TEST_P(Recount, CountsFilesSizeAndVolumes) {
  const CatalogueCase& c = GetParam();
  folder.Write("GIF.CAT", Quoted(c.catalogue));
  std::vector<std::string> volumes{HeaderLine()};
  // Volume lines with zero figures: only their number counts, and the header line is not counted.
  for (int i = 0; i < c.volumes; ++i) volumes.push_back(VolumeLine("V" + std::to_string(i), 0, 0));
  folder.Write("GIF.VOL", Quoted(volumes));

  Compute(0);
  EXPECT_EQ(status.CatalogueExists, 1);
  EXPECT_EQ(status.FileCount, c.fileCount);
  EXPECT_EQ(status.SizeTotal, c.sizeTotal);
  EXPECT_EQ(status.VolumeCount, c.volumes);
  EXPECT_EQ(status.FileCountText, c.fileCountText);
  EXPECT_EQ(status.ByteTotalText, c.byteTotalText);
  EXPECT_EQ(status.VolumeCountText, c.volumeCountText);
  EXPECT_FALSE(folder.Has("TEMP.DIR"));
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Sizes add as each line reads back in k, so 999-byte files add 0; the byte text is that k in M
// with one decimal cut, 690 k giving " .6 M" and 0 giving " 0.0 M"; a line that does not parse
// counts as a file of 0 k, and 40000 files of 999 k reach 39960000 k.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recount,
    testing::Values(
        CatalogueCase{"Empty", {}, 0, 0, 0, " 0", " 0.0 M", " 0"},
        CatalogueCase{"ThreeHundredFortyFiveFiles", CatalogueLines(345, 2000, "DISK1"), 1, 345, 690, " 345",
                      " .6 M", " 1"},
        CatalogueCase{"SmallFilesCountAsZero",
                      Concat(CatalogueLines(2, 999, "A"), CatalogueLines(1, 345678, "B")), 2, 3, 345, " 3",
                      " .3 M", " 2"},
        CatalogueCase{"DamagedLineCountsAsZeroK", {"NOT A CATALOGUE LINE", CatalogueLine("X", 1500000, "V")}, 1,
                      2, 1500, " 2", " 1.5 M", " 1"},
        CatalogueCase{"BeyondSixteenBits", CatalogueLines(40000, 999999, "V"), 12, 40000, 39960000, " 40000",
                      " 39960.0 M", " 12"}),
    [](const testing::TestParamInfo<CatalogueCase>& info) { return std::string(info.param.name); });

TEST_F(ComputeStatusTest, CatalogueFoundWhateverTheCaseOfItsName) {
  folder.Write("gif.cat", Quoted(CatalogueLines(2, 3000, "V")));
  folder.Write("gif.vol", Quoted({HeaderLine(), VolumeLine("V", 6, 2)}));
  Compute(0);
  EXPECT_EQ(status.CatalogueExists, 1);
  EXPECT_EQ(status.FileCountText, " 2");
}

// A volume file with no line at all yields 0 volumes and the text " 0".
TEST_F(ComputeStatusTest, VolumeFileWithoutLinesCountsNoVolume) {
  folder.Write("GIF.CAT", Quoted(CatalogueLines(1, 3000, "V")));
  folder.Write("GIF.VOL", "");
  Compute(0);
  EXPECT_EQ(status.VolumeCount, 0);
  EXPECT_EQ(status.VolumeCountText, " 0");
}

// In kSettingsOnly mode the settings are read again while every figure stays as it was, even with
// GIF.CAT removed; the fourth line, "27", becomes a one-character printer setup.
TEST_F(ComputeStatusTest, SettingsOnlyModeChangesNoFigure) {
  folder.Write("GIF.CAT", Quoted(CatalogueLines(5, 4000, "V")));
  folder.Write("GIF.VOL", Quoted({HeaderLine(), VolumeLine("V", 20, 5)}));
  Compute(0);
  const context::CatalogueStatus before = status;
  std::filesystem::remove(folder.Path() / "GIF.CAT");
  folder.Write("GIF.CFG", Quoted({"B:", "", "", "27", "*.PCX"}));

  Compute(kSettingsOnly);
  EXPECT_EQ(status.CatalogueExists, before.CatalogueExists);
  EXPECT_EQ(status.FileCount, before.FileCount);
  EXPECT_EQ(status.VolumeCount, before.VolumeCount);
  EXPECT_EQ(status.SizeTotal, before.SizeTotal);
  EXPECT_EQ(status.FileCountText, before.FileCountText);
  EXPECT_EQ(status.ByteTotalText, before.ByteTotalText);
  EXPECT_EQ(status.VolumeCountText, before.VolumeCountText);
  EXPECT_EQ(settings.DefaultDrive, "B:");
  EXPECT_EQ(settings.FilePattern, "*.PCX");
  EXPECT_EQ(settings.PrinterSetup, "\x1B");
}

// A change that shows no figures learns whether there is a catalogue (and
// gets a volume file where there is none) without counting a line.
TEST_F(ComputeStatusTest, WithoutCountsTellsOnlyWhetherACatalogueExists) {
  // Once with a catalogue and once without; status is cleared each time, so the zero counts come
  // from this call alone.
  for (bool catalogue : {true, false}) {
    SCOPED_TRACE(catalogue);
    std::filesystem::remove(folder.Path() / "GIF.CAT");
    if (catalogue) folder.Write("GIF.CAT", Quoted(CatalogueLines(5, 4000, "V")));
    folder.Write("GIF.VOL", Quoted({HeaderLine(), VolumeLine("V", 20, 5)}));
    status = {};
    Compute(kWithoutCounts);
    EXPECT_EQ(status.CatalogueExists, catalogue ? 1 : 0);
    EXPECT_EQ(status.FileCount, 0);
    EXPECT_EQ(status.VolumeCount, 0);
    // Without a catalogue the volume file is cut back to its header, as in mode 0; with one it is
    // left as written.
    EXPECT_EQ(folder.Read("GIF.VOL"),
              catalogue ? Quoted({HeaderLine(), VolumeLine("V", 20, 5)}) : Quoted({HeaderLine()}));
    EXPECT_EQ(settings.FilePattern, kSettingsLines[4]);
    EXPECT_TRUE(session.errors.empty());
  }
}

// The drive keeps its whole text with trailing spaces trimmed while record cell 1 holds its first
// 30 characters; the code fields are padded to 11 in the record and the pattern is trimmed.
TEST_F(ComputeStatusTest, ReadsSettings) {
  const std::string longDrive = "/media/ann/A VERY LONG FOLDER NAME/PICTURES/";
  folder.Write("GIF.CFG", Quoted({longDrive + "  ", "27 15", "1 2 3", "27 120 1", "*.GIF   "}));
  Compute(kSettingsOnly);
  EXPECT_EQ(settings.DefaultDrive, longDrive);
  EXPECT_EQ(settings.record.Text(1), longDrive.substr(0, 30));
  EXPECT_EQ(settings.record.Text(2), "27 15      ");
  EXPECT_EQ(settings.record.Text(3), "1 2 3      ");
  EXPECT_EQ(settings.record.Text(4), "27 120 1   ");
  EXPECT_EQ(settings.FilePattern, "*.GIF");
  EXPECT_EQ(settings.PrinterSetup, "\x1Bx\x01");
}

// Files to write or remove before the second compute, the mode for that compute, and the error
// number expected.
struct FailureCase {
  const char* name;
  std::vector<std::pair<std::string, std::optional<std::string>>> files;  // nullopt: removed
  int mode;
  int error;
  // A settings file cut short keeps what stood before the cut: its drive.
  const char* driveRead = nullptr;
};

class StatusFailure : public ComputeStatusTest, public testing::WithParamInterface<FailureCase> {};

// A failure reaches the callback with its number and leaves status and
// settings as they were.
TEST_P(StatusFailure, ReportsAndKeepsWhatWasThere) {
  // A first good compute sets the figures and settings the failure must leave alone.
  folder.Write("GIF.CAT", Quoted(CatalogueLines(4, 2000, "V")));
  folder.Write("GIF.VOL", Quoted({HeaderLine(), VolumeLine("V", 8, 4)}));
  Compute(0);
  const context::CatalogueStatus before = status;
  const context::Settings settingsBefore = settings;

  for (const auto& [name, content] : GetParam().files) {
    if (content)
      folder.Write(name, *content);
    else
      std::filesystem::remove(folder.Path() / name);
  }
  EXPECT_THROW(Compute(GetParam().mode), Abandoned);
  EXPECT_EQ(session.errors, std::vector<int>{GetParam().error});
  EXPECT_EQ(status.FileCountText, before.FileCountText);
  EXPECT_EQ(status.VolumeCountText, before.VolumeCountText);
  // A short settings file still changes the drive, read before the missing line, but not the
  // pattern or the printer setup.
  if (GetParam().driveRead) {
    EXPECT_EQ(settings.DefaultDrive, GetParam().driveRead);
    EXPECT_EQ(settings.record.Text(1), FixedText(GetParam().driveRead, 30));
  } else {
    EXPECT_EQ(settings.DefaultDrive, settingsBefore.DefaultDrive);
    EXPECT_EQ(settings.record.bytes, settingsBefore.record.bytes);
  }
  EXPECT_EQ(settings.FilePattern, settingsBefore.FilePattern);
  EXPECT_EQ(settings.PrinterSetup, settingsBefore.PrinterSetup);
}

// A missing GIF.CFG gives file not found in either mode, three or four settings lines give input
// past end, and a missing GIF.VOL beside a catalogue gives file not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusFailure,
    testing::Values(FailureCase{"MissingSettings", {{"GIF.CFG", std::nullopt}}, 0, dos::kFileNotFound},
                    FailureCase{"MissingSettingsOnly", {{"GIF.CFG", std::nullopt}}, 1, dos::kFileNotFound},
                    FailureCase{"FourSettingsLines", {{"GIF.CFG", Quoted({"C:", "", "", "15"})}}, 1,
                                dos::kInputPastEnd, "C:"},
                    FailureCase{"ThreeSettingsLines", {{"GIF.CFG", Quoted({"disks/", "27", ""})}}, 1,
                                dos::kInputPastEnd, "disks/"},
                    FailureCase{"MissingVolumeFile",
                                {{"GIF.VOL", std::nullopt}, {"GIF.CAT", Quoted(CatalogueLines(9, 1000, "W"))}}, 0,
                                dos::kFileNotFound}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue
