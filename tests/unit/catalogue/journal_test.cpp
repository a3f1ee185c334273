// Adding or deleting a volume under the journal, cut by a crash before each
// step that changes the disk: after the next start's recovery the volume is
// wholly in or wholly out and every other line is as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/recovery.h"
#include "catalogue/rewrite.h"
#include "support/crash.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

// BEACH gives 12k and SUNSET 345k, so HOLIDAY's volume line holds 357 and 2 files, and PARK's
// holds 5 and 1.
const std::vector<std::string> kCatalogue{CatalogueLine("BEACH", 12000, "HOLIDAY"),
                                          CatalogueLine("SUNSET", 345678, "HOLIDAY"),
                                          CatalogueLine("TREE", 5000, "PARK")};
const std::vector<std::string> kVolumes{HeaderLine(), VolumeLine("HOLIDAY", 357, 2),
                                        VolumeLine("PARK", 5, 1)};
// The HOME lines give 2k + 3k, which matches VolumeLine("HOME", 5, 2) in AddHome.
const std::vector<std::string> kHomeLines{CatalogueLine("CAT", 2000, "HOME"),
                                          CatalogueLine("DOG", 3000, "HOME")};

// A line is dropped if it is a catalogue line of the volume or the volume's own line.
std::vector<std::string> Without(std::vector<std::string> lines, std::string_view volume) {
  std::erase_if(lines, [&](const std::string& l) {
    return CatalogueLineVolume(l) == VolumeName(volume) || VolumeLineName(l) == VolumeName(volume);
  });
  return lines;
}

// Recovery and the SORT steps leave both files in sorted order, so each expected list is sorted
// before it is compared.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The add's file steps once the listing is converted: the volume line is
// appended, the new lines sorted, merged, and both files sorted and replaced.
void AddHome(Session& s) {
  // The journal goes down before any change to the disk. The last argument records whether the add
  // creates the catalogue, so that an undone first add leaves no GIF.CAT.
  BeginVolumeChange(s.files, kAddingVolume, "HOME", !s.files.Exists("GIF.CAT"));
  int data = s.files.Open("TEMPDATA", dos::OpenMode::Output);
  // The lines are written in reverse, so only the SORT steps bring them into order.
  for (auto it = kHomeLines.rbegin(); it != kHomeLines.rend(); ++it) s.files.WriteLine(data, *it);
  int vol = s.files.Open("gif.vol", dos::OpenMode::Append);
  s.files.WriteLine(vol, VolumeLine("HOME", 5, 2));
  s.files.CloseAll();
  for (const char* line : {"SORT < TEMPDATA > TEMP.CAT"}) s.files.RunCommand(line);
  s.files.DeleteFile("TEMPDATA");
  s.files.RunCommand("SORT < TEMP.CAT >> GIF.CAT");
  s.files.DeleteFile("TEMP.CAT");
  // The catalogue is replaced by deleting it and then renaming, so a cut between these two steps
  // leaves only T.CAT for recovery.
  s.files.RunCommand("SORT < GIF.CAT > T.CAT");
  s.files.DeleteFile("GIF.CAT");
  s.files.RunCommand("REN T.CAT GIF.CAT");
  s.files.RunCommand("SORT < GIF.VOL > TEMP.VOL");
  s.files.DeleteFile("GIF.VOL");
  s.files.RunCommand("REN TEMP.VOL GIF.VOL");
  EndVolumeChange(s.files);
}

void DeleteHoliday(Session& s) {
  // The delete is journaled before DropVolume changes either file.
  BeginVolumeChange(s.files, kDeletingVolume, "HOLIDAY");
  DropVolume(s.files, VolumeName("HOLIDAY"));
  EndVolumeChange(s.files);
}

struct Outcome {
  bool hasCatalogue = false;
  std::vector<std::string> catalogue, volumes;
  std::vector<std::string> names;  // what is left in the folder
};

// Cuts `change` before each of its steps in turn until it runs to its end.
template <class Change, class Check>
void CutAtEveryStep(bool firstVolume, Change change, Check check) {
  // Counts the runs that were cut before the end. More than 10 shows that the change had many
  // steps to cut.
  int cuts = 0;
  // Each n starts from a fresh folder and cuts one step later, until RunCutAt reports that the
  // change finished.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("cut before step " + std::to_string(n));
    TempFolder folder;
    folder.Write("GIF.CFG", Quoted({"A:", "", "", "", "*.GIF"}));
    if (firstVolume) {
      folder.Write("GIF.VOL", Quoted({HeaderLine()}));
    } else {
      folder.Write("GIF.CAT", Quoted(kCatalogue));
      folder.Write("GIF.VOL", Quoted(kVolumes));
    }
    testsupport::Cut cut;
    {
      Session running(folder.Path());
      cut = testsupport::RunCutAt(running.dos, n, [&] { change(running); });
    }
    ASSERT_NE(cut, testsupport::Cut::Failed);
    Session next(folder.Path());
    // Recovery runs through the quiet view, as at start-up.
    dos::Dos quiet = next.dos.Quiet();
    RecoverCatalogueFiles(quiet);
    Outcome after;
    after.hasCatalogue = folder.Has("GIF.CAT");
    if (after.hasCatalogue) after.catalogue = next.Items("GIF.CAT");
    after.volumes = next.Items("GIF.VOL");
    after.names = folder.Names();
    check(after, cut == testsupport::Cut::Finished);
    if (cut == testsupport::Cut::Finished) break;
    ++cuts;
  }
  EXPECT_GT(cuts, 10);
}

TEST(VolumeChangeJournal, AnAddCutAnywhereIsWhollyInOrWhollyOut) {
  for (bool first : {false, true}) {
    SCOPED_TRACE(first ? "first volume" : "third volume");
    const std::vector<std::string> catalogue = first ? std::vector<std::string>{} : kCatalogue;
    std::vector<std::string> volumes = first ? std::vector<std::string>{HeaderLine()} : kVolumes;
    std::vector<std::string> added = catalogue;
    added.insert(added.end(), kHomeLines.begin(), kHomeLines.end());
    std::vector<std::string> withHome = volumes;
    withHome.push_back(VolumeLine("HOME", 5, 2));

    CutAtEveryStep(first, AddHome, [&](const Outcome& after, bool finished) {
      const bool in = std::find(after.volumes.begin(), after.volumes.end(),
                                VolumeLine("HOME", 5, 2)) != after.volumes.end();
      // Only the run that finished may keep HOME; every cut run must be rolled back.
      EXPECT_EQ(in, finished);  // only a finished add keeps the volume
      EXPECT_EQ(after.hasCatalogue, in || !first);  // a first add undone leaves none
      EXPECT_EQ(after.catalogue, Sorted(in ? added : catalogue));
      EXPECT_EQ(after.volumes, Sorted(in ? withHome : volumes));
      for (const std::string& name : after.names)
        EXPECT_TRUE(name == "GIF.CAT" || name == "GIF.VOL" || name == "GIF.CFG") << name;
    });
  }
}

TEST(VolumeChangeJournal, ADeleteCutAnywhereIsFinishedOrNotBegun) {
  CutAtEveryStep(false, DeleteHoliday, [&](const Outcome& after, bool) {
    // A delete has no finished flag to check, so the files must match either the state after the
    // delete or the state before it.
    const bool gone = after.volumes == Without(kVolumes, "HOLIDAY");
    if (!gone) {
      EXPECT_EQ(after.volumes, kVolumes);
    }
    EXPECT_EQ(after.catalogue, gone ? Without(kCatalogue, "HOLIDAY") : kCatalogue);
    EXPECT_EQ(after.volumes.front(), HeaderLine());
    for (const std::string& name : after.names)
      EXPECT_TRUE(name == "GIF.CAT" || name == "GIF.VOL" || name == "GIF.CFG") << name;
  });
}

TEST(VolumeChangeJournal, AJournalCutWhileWrittenIsDroppedAndNothingChanges) {
  TempFolder folder;
  folder.Write("GIF.CAT", Quoted(kCatalogue));
  folder.Write("GIF.VOL", Quoted(kVolumes));
  // Journals cut while being written: empty, one line only, a second line cut mid-item, and two
  // complete lines.
  for (const std::string& bytes : {std::string(), std::string("\"A\"\r\n"), std::string("\"A\"\r\n\"HOM"),
                                   std::string("\"X\"\r\n\"HOLIDAY    \"\r\n")}) {
    folder.Write("GIF.JNL", bytes);
    Session next(folder.Path());
    dos::Dos quiet = next.dos.Quiet();
    // Recovery reports that it did nothing, removes the journal and leaves both files byte for
    // byte as they were.
    EXPECT_FALSE(RecoverCatalogueFiles(quiet));
    EXPECT_FALSE(folder.Has("GIF.JNL"));
    EXPECT_EQ(folder.Read("GIF.CAT"), Quoted(kCatalogue));
    EXPECT_EQ(folder.Read("GIF.VOL"), Quoted(kVolumes));
  }
}

}  // namespace
}  // namespace catalogue
