#include "catalogue/recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "catalogue/lines.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

using Step = std::function<void(Session&)>;

Step Command(std::string line) {
  return [line](Session& s) { s.files.RunCommand(line); };
}
Step Remove(std::string name) {
  return [name](Session& s) { s.files.DeleteFile(name); };
}
Step WriteLines(std::string name, std::vector<std::string> texts) {
  return [name, texts](Session& s) {
    int handle = s.files.Open(name, dos::OpenMode::Output);
    for (const std::string& t : texts) s.files.WriteLine(handle, t);
    s.files.Close(handle);
  };
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

const std::vector<std::string> kOldCatalogue{CatalogueLine("BEACH", 12000, "HOLIDAY"),
                                             CatalogueLine("SUNSET", 345678, "HOLIDAY"),
                                             CatalogueLine("TREE", 5000, "PARK")};
const std::vector<std::string> kNewLines{CatalogueLine("CAT", 2000, "HOME"), CatalogueLine("DOG", 3000, "HOME")};
const std::vector<std::string> kOldVolumes{HeaderLine(), VolumeLine("HOLIDAY", 357, 2), VolumeLine("PARK", 5, 1)};

// What a start after a crash finds: the catalogue and volume files as read
// after the start-up recovery, and whether any replacement file is left.
struct AfterRestart {
  std::vector<std::string> catalogue, volumes;
  bool leftovers;
};

AfterRestart CrashAfter(const TempFolder& folder, const std::vector<Step>& steps, size_t cut) {
  {
    Session running(folder.Path());
    for (size_t i = 0; i < cut; ++i) steps[i](running);
  }
  Session next(folder.Path());
  RecoverCatalogueFiles(next.dos);
  AfterRestart after;
  after.catalogue = next.Items("GIF.CAT");
  after.volumes = next.Items("GIF.VOL");
  after.leftovers = folder.Has("T.CAT") || folder.Has("TEMP.CAT") || folder.Has("TEMP.VOL");
  EXPECT_TRUE(next.errors.empty());
  return after;
}

// Adding the volume HOME: its lines sorted into TEMP.CAT and its volume line
// appended, then merged and both files re-sorted and replaced.
TEST(RecoverCatalogueFilesTest, AddCutAtEveryStepLosesNoLine) {
  const std::vector<Step> steps{Command("SORT < TEMP.CAT >> GIF.CAT"), Remove("TEMP.CAT"),
                                Command("SORT < GIF.CAT > T.CAT"),     Remove("GIF.CAT"),
                                Command("REN T.CAT GIF.CAT"),          Command("SORT < GIF.VOL > TEMP.VOL"),
                                Remove("GIF.VOL"),                 Command("REN TEMP.VOL GIF.VOL")};
  std::vector<std::string> volumes = kOldVolumes;
  volumes.push_back(VolumeLine("HOME", 5, 2));
  std::vector<std::string> merged = kOldCatalogue;
  merged.insert(merged.end(), kNewLines.begin(), kNewLines.end());

  for (size_t cut = 0; cut <= steps.size(); ++cut) {
    SCOPED_TRACE("cut after step " + std::to_string(cut));
    TempFolder folder;
    folder.Write("GIF.CAT", Quoted(kOldCatalogue));
    folder.Write("TEMP.CAT", Quoted(kNewLines));
    folder.Write("GIF.VOL", Quoted(volumes));

    AfterRestart after = CrashAfter(folder, steps, cut);
    EXPECT_EQ(Sorted(after.catalogue), Sorted(cut == 0 ? kOldCatalogue : merged));
    EXPECT_EQ(Sorted(after.volumes), Sorted(volumes));
    EXPECT_EQ(after.volumes.front(), HeaderLine());
    EXPECT_FALSE(after.leftovers);
  }
}

// Deleting the volume HOLIDAY: both files rewritten without it and replaced.
TEST(RecoverCatalogueFilesTest, DeletionCutAtEveryStepLeavesOldOrNewWhole) {
  const std::vector<std::string> newCatalogue{kOldCatalogue[2]};
  const std::vector<std::string> newVolumes{kOldVolumes[0], kOldVolumes[2]};
  const std::vector<Step> steps{WriteLines("temp.vol", newVolumes), Remove("gif.vol"), Command("ren temp.vol gif.vol"),
                                WriteLines("temp.cat", newCatalogue), Remove("gif.cat"),
                                Command("ren temp.cat gif.cat")};
  for (size_t cut = 0; cut <= steps.size(); ++cut) {
    SCOPED_TRACE("cut after step " + std::to_string(cut));
    TempFolder folder;
    folder.Write("GIF.CAT", Quoted(kOldCatalogue));
    folder.Write("GIF.VOL", Quoted(kOldVolumes));

    AfterRestart after = CrashAfter(folder, steps, cut);
    EXPECT_EQ(after.volumes, cut >= 2 ? newVolumes : kOldVolumes);
    EXPECT_EQ(after.catalogue, cut >= 5 ? newCatalogue : kOldCatalogue);
    EXPECT_FALSE(after.leftovers);
  }
}

// A T.CAT left by an add cut before its delete must not come back in place
// of a later deletion's catalogue.
TEST(RecoverCatalogueFilesTest, OldLeftoverIsNotRestoredByALaterCut) {
  TempFolder folder;
  folder.Write("GIF.CAT", Quoted(kOldCatalogue));
  folder.Write("GIF.VOL", Quoted(kOldVolumes));
  CrashAfter(folder, {Command("SORT < GIF.CAT > T.CAT")}, 1);

  const std::vector<std::string> newCatalogue{kOldCatalogue[2]};
  AfterRestart after =
      CrashAfter(folder, {WriteLines("temp.cat", newCatalogue), Remove("gif.cat")}, 2);
  EXPECT_EQ(after.catalogue, newCatalogue);
}

}  // namespace
}  // namespace catalogue

namespace catalogue {
namespace {

// Beside a catalogue that is a folder, or a link to a stick not mounted now,
// the add's T.CAT may be the one good copy: the recovery leaves it.
TEST(RecoverCatalogueFilesTest, ALeftoverBesideACatalogueThatIsNoFileStays) {
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "dangling link" : "folder");
    TempFolder folder;
    folder.Write("GIF.VOL", Quoted(kOldVolumes));
    folder.Write("T.CAT", Quoted(kOldCatalogue));
    if (link)
      std::filesystem::create_symlink(folder.Path() / "stick" / "GIF.CAT", folder.Path() / "GIF.CAT");
    else
      std::filesystem::create_directory(folder.Path() / "GIF.CAT");
    dos::Dos quiet(folder.Path());
    RecoverCatalogueFiles(quiet);
    EXPECT_EQ(folder.Read("T.CAT"), Quoted(kOldCatalogue));
  }
}

}  // namespace
}  // namespace catalogue
