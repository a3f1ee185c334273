// Several sessions on one catalogue folder, as real processes: changes
// started together, a session started while another is half-way through a
// change, a holder killed, readers beside a change, names that are one file
// to DOS, and counts that follow another session's work.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "catalogue/folder_holds.h"
#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/read_volume.h"
#include "catalogue/recovery.h"
#include "catalogue/rewrite.h"
#include "catalogue/status.h"
#include "support/crash.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Abandoned;
using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

const std::string kHeader(26, ' ');

// A catalogue folder with settings, one volume and two disks to read.
void MakeFolder(const TempFolder& folder) {
  folder.Write("GIF.CFG", Quoted({"disks/", "", "", "", "*.GIF"}));
  folder.Write("GIF.CAT", Quoted({CatalogueLine("OLD", 5000, "OLDDISK")}));
  folder.Write("GIF.VOL", Quoted({kHeader, VolumeLine("OLDDISK", 5, 1)}));
  for (const char* disk : {"AAA", "BBB"}) {
    std::filesystem::create_directories(folder.Path() / "disks" / disk);
    for (int i = 0; i < 3; ++i)
      folder.Write("disks/" + std::string(disk) + "/" + disk + std::to_string(i) + ".GIF",
                   std::string(2000 + i, 'G'));
  }
}

bool ReadDisk(Session& s, const std::string& disk) {
  AddVolumeView quiet;
  return ReadVolumeFromDrive(s.files, "disks/" + disk + "/", "*.GIF", quiet).result == AddResult::Added;
}

std::vector<std::string> VolumeNames(Session& s) {
  std::vector<std::string> names;
  for (const std::string& line : s.Items("GIF.VOL")) names.emplace_back(VolumeLineName(line));
  return names;
}

// Two reads of different disks started at the same moment, again and again:
// each time both volumes are in, whole.
TEST(Sessions, TwoReadsStartedTogetherBothGetIn) {
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder;
    MakeFolder(folder);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (const char* disk : {"AAA", "BBB"}) {
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(start[1]);
        char c;
        (void)!::read(start[0], &c, 1);  // both go when the pipe closes
        try {
          Session s(folder.Path());
          s.dos.SetLockWait(dos::WaitUpTo(std::chrono::milliseconds(-1)));
          ::_exit(ReadDisk(s, disk) ? 0 : 1);
        } catch (...) {
          ::_exit(2);
        }
      }
      children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Session after(folder.Path());
    EXPECT_EQ(VolumeNames(after), (std::vector<std::string>{kHeader.substr(0, 11), VolumeName("AAA"),
                                                            VolumeName("BBB"), VolumeName("OLDDISK")}));
    const std::vector<std::string> lines = after.Items("GIF.CAT");
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"GIF.CAT", "GIF.CFG", "GIF.DB", "GIF.VOL", "disks"}));
    if (HasFailure()) break;
  }
}

// A session that starts while another is at any step of its change finds
// the journal under a held lock: it rolls nothing back and writes nothing,
// and the change ends whole.
TEST(Sessions, AStartMidChangeLeavesTheChangeAlone) {
  int held = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("held before step " + std::to_string(n));
    TempFolder folder;
    MakeFolder(folder);
    Session running(folder.Path());
    const testsupport::Cut cut = testsupport::RunHeldAt(
        running.dos, n, [&] { ASSERT_TRUE(ReadDisk(running, "AAA")); },
        [&] {
          const std::string cat = folder.Has("GIF.CAT") ? folder.Read("GIF.CAT") : "";
          const std::string vol = folder.Has("GIF.VOL") ? folder.Read("GIF.VOL") : "";
          Session starting(folder.Path());
          dos::Dos quiet = starting.dos.Quiet();
          EXPECT_FALSE(RecoverCatalogueFiles(quiet));
          ClearStaleWorkingFiles(quiet);
          context::CatalogueStatus status;
          context::Settings settings;
          ComputeStatus(0, starting.files, status, settings);
          EXPECT_EQ(folder.Has("GIF.CAT") ? folder.Read("GIF.CAT") : "", cat);
          EXPECT_EQ(folder.Has("GIF.VOL") ? folder.Read("GIF.VOL") : "", vol);
        });
    ASSERT_NE(cut, testsupport::Cut::Failed);
    Session after(folder.Path());
    EXPECT_EQ(VolumeNames(after).size(), 3u);
    EXPECT_EQ(after.Items("GIF.CAT").size(), 4u);
    EXPECT_FALSE(folder.Has("GIF.JNL"));
    if (cut == testsupport::Cut::Finished) break;
    ++held;
  }
  EXPECT_GT(held, 10);
}

// The holder killed half-way: the next session takes the lock at once and
// rolls the cut change back.
TEST(Sessions, AHolderKilledIsRecoveredAtOnce) {
  int killed = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed before step " + std::to_string(n));
    TempFolder folder;
    MakeFolder(folder);
    const std::string cat = folder.Read("GIF.CAT"), vol = folder.Read("GIF.VOL");
    testsupport::Cut cut;
    {
      Session running(folder.Path());
      cut = testsupport::RunHeldAt(
          running.dos, n, [&] { ASSERT_TRUE(ReadDisk(running, "AAA")); }, [] {}, true);
    }
    ASSERT_NE(cut, testsupport::Cut::Failed);
    if (cut == testsupport::Cut::Finished) break;
    ++killed;
    Session next(folder.Path());
    ASSERT_TRUE(next.dos.TryHoldLock(dos::LockMode::Exclusive));
    dos::Dos quiet = next.dos.Quiet();
    RecoverCatalogueFiles(quiet);
    ClearStaleWorkingFiles(quiet);
    EXPECT_EQ(folder.Read("GIF.CAT"), cat);
    EXPECT_EQ(folder.Read("GIF.VOL"), vol);
    // GIF.DB is there once a change got as far as its rows (and holds none of them now).
    std::vector<std::string> names = folder.Names();
    std::erase(names, "GIF.DB");
    EXPECT_EQ(names, (std::vector<std::string>{"GIF.CAT", "GIF.CFG", "GIF.VOL", "disks"}));
  }
  EXPECT_GT(killed, 10);
}

// A reader never sees a change half-way: one that finds the journal with no
// holder (a session that died) finishes the recovery before it reads.
TEST(Sessions, AReaderFinishesACutChangeFirst) {
  // Cut at the first step after the volume line went into GIF.VOL.
  std::optional<TempFolder> cutFolder;
  std::string cat, vol;
  for (int n = 1; n < 100 && !cutFolder; ++n) {
    cutFolder.emplace();
    MakeFolder(*cutFolder);
    cat = cutFolder->Read("GIF.CAT");
    vol = cutFolder->Read("GIF.VOL");
    Session running(cutFolder->Path());
    ASSERT_EQ(testsupport::RunCutAt(running.dos, n, [&] { ReadDisk(running, "AAA"); }), testsupport::Cut::Cut);
    if (!cutFolder->Has("GIF.JNL") || cutFolder->Read("GIF.VOL").find("AAA") == std::string::npos)
      cutFolder.reset();
  }
  ASSERT_TRUE(cutFolder);
  const TempFolder& folder = *cutFolder;
  Session reader(folder.Path());
  {
    dos::Dos::Hold hold = HoldForReading(reader.dos);
    EXPECT_TRUE(reader.dos.HoldsLock(dos::LockMode::Shared));
    EXPECT_FALSE(reader.dos.HoldsLock(dos::LockMode::Exclusive));
  }
  EXPECT_FALSE(folder.Has("GIF.JNL"));
  EXPECT_EQ(folder.Read("GIF.CAT"), cat);
  EXPECT_EQ(folder.Read("GIF.VOL"), vol);
}

// gif.cat beside GIF.CAT: which of the two a change would open, replace or
// delete is luck, so no change runs; the access error says so.
TEST(Sessions, NoChangeWhereTwoNamesAreOneToDos) {
  struct Change {
    const char* what;
    std::function<void(Session&)> run;
  };
  const Change changes[] = {
      {"read a disk", [](Session& s) { ReadDisk(s, "AAA"); }},
      {"delete a volume", [](Session& s) { DeleteVolumeFiles(s.files, VolumeName("OLDDISK")); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    TempFolder folder;
    MakeFolder(folder);
    folder.Write("gif.cat", Quoted({CatalogueLine("STRAY", 1000, "STRAY")}));
    const std::vector<std::string> names = folder.Names();
    const std::string cat = folder.Read("GIF.CAT"), vol = folder.Read("GIF.VOL");
    Session s(folder.Path());
    EXPECT_THROW(change.run(s), Abandoned);
    EXPECT_EQ(s.errors, std::vector<int>{dos::kPathFileAccessError});
    EXPECT_EQ(folder.Names(), names);
    EXPECT_EQ(folder.Read("GIF.CAT"), cat);
    EXPECT_EQ(folder.Read("GIF.VOL"), vol);
    dos::Dos quiet = s.dos.Quiet();
    EXPECT_FALSE(RecoverCatalogueFiles(quiet));
  }
}

// Another session's change shows in the next look at the files; none is
// taken while that change holds the folder.
TEST(Sessions, TheCountFollowsAnotherSessionsChange) {
  TempFolder folder;
  MakeFolder(folder);
  Session mine(folder.Path());
  context::CatalogueStatus status;
  context::Settings settings;
  ComputeStatus(0, mine.files, status, settings);
  EXPECT_FALSE(RecountIfChanged(mine.files, status, settings));

  Session other(folder.Path());
  ASSERT_TRUE(ReadDisk(other, "AAA"));
  {
    std::optional<dos::Dos::Hold> busy = other.dos.TryHoldLock(dos::LockMode::Exclusive);
    ASSERT_TRUE(busy);
    EXPECT_FALSE(RecountIfChanged(mine.files, status, settings));
    EXPECT_EQ(status.VolumeCount, 1);
  }
  EXPECT_TRUE(RecountIfChanged(mine.files, status, settings));
  EXPECT_EQ(status.VolumeCount, 2);
  EXPECT_EQ(status.FileCount, 4);
  EXPECT_FALSE(RecountIfChanged(mine.files, status, settings));

  // The settings alone: read again, the catalogue not counted.
  folder.Write("GIF.CFG", Quoted({"B:", "", "", "", "*.GIF"}));
  EXPECT_TRUE(RecountIfChanged(mine.files, status, settings));
  EXPECT_EQ(settings.DefaultDrive, "B:");
}

}  // namespace
}  // namespace catalogue
