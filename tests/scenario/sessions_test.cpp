// The screen program beside another session: a command that finds the
// catalogue being changed waits with its message (Esc gives up, or it goes
// on by itself), and the main screen counts again what another session did.
#include <gtest/gtest.h>

#include "context/lock_wait.h"
#include "dos/folder_lock.h"
#include "scenario/command_session.h"

namespace {

using scenario::Session;
using testsupport::TextAt;

const std::vector<Session::Volume> kVolumes{{"FAMILY", {"A1", "A2"}}, {"TRAVEL", {"B1"}}};

enum class Way { Esc, Freed };

TEST(LockWait, ACommandWaitsForAnotherSessionsChange) {
  for (Way way : {Way::Esc, Way::Freed}) {
    SCOPED_TRACE(way == Way::Esc ? "Esc" : "freed");
    Session run;
    run.WriteCatalogue(kVolumes);
    const std::string cat = run.folder.Read("GIF.CAT"), vol = run.folder.Read("GIF.VOL");
    std::optional<dos::FolderLock> other = dos::FolderLock::Try(run.folder.Path(), dos::LockMode::Exclusive);
    ASSERT_TRUE(other);
    // The delete screen opens the volume file: it waits a few idle seconds.
    run.backend.Keys("D").Idle(1000).Idle(1000);
    if (way == Way::Esc) {
      run.backend.Key(kit::key::Esc);
    } else {
      run.backend.Keys("x");  // ignored while waiting; the other session ends meanwhile
      run.backend.onKey = [&](size_t key) {
        if (key == 1) other.reset();
      };
      run.backend.Key(kit::key::Tab).Keys("R");
    }
    run.Quit();
    run.Run();

    // At the second key: the message in the notices' white on red, the clock running.
    const kit::VideoMemory& waiting = run.backend.AtKey(1);
    const auto at = testsupport::Find(waiting, std::string(context::kLockBusyMessage));
    ASSERT_TRUE(at);
    EXPECT_EQ(waiting.At(at->first, at->second).attr, 0x4F);
    EXPECT_EQ(waiting.At(at->first, at->second - 2).attr, 0x4F);  // the window's own colour around it
    EXPECT_TRUE(testsupport::Find(waiting, std::string(context::kLockBusyHint)));
    EXPECT_EQ(TextAt(waiting, 25, 66, 4), "Time");
    // Then: given up to the main screen, or the delete screen with the names.
    const kit::VideoMemory& after = run.backend.AtKey(2);
    EXPECT_FALSE(testsupport::Find(after, std::string(context::kLockBusyMessage)));
    if (way == Way::Esc) {
      EXPECT_TRUE(testsupport::Find(after, "Catalog Program"));
    } else {
      EXPECT_TRUE(testsupport::Find(after, "TRAVEL"));
    }
    EXPECT_EQ(run.folder.Read("GIF.CAT"), cat);
    EXPECT_EQ(run.folder.Read("GIF.VOL"), vol);
  }
}

// Another session adds a volume while this one is in a command: back on the
// main screen the status line shows it.
TEST(LockWait, TheMainScreenCountsAnotherSessionsChange) {
  Session run;
  run.WriteCatalogue(kVolumes);
  run.backend.Keys("D").Key(kit::key::Tab).Keys("R");
  run.backend.onKey = [&](size_t key) {
    if (key != 2) return;
    std::vector<Session::Volume> more = kVolumes;
    more.push_back({"HOME", {"C1", "C2", "C3"}});
    run.WriteCatalogue(more);
  };
  run.Quit();
  run.Run();
  EXPECT_EQ(TextAt(run.backend.AtKey(1), 25, 4, 7), "Vol # 2");
  EXPECT_EQ(TextAt(run.backend.AtKey(3), 25, 4, 7), "Vol # 3");
  EXPECT_EQ(TextAt(run.backend.AtKey(3), 25, 16, 9), "Files # 6");
}

}  // namespace

namespace {

// gif.cat beside GIF.CAT: the start shows the access error's dialog, and a
// read of a disk meets it again before it changes anything.
TEST(LockWait, TwoNamesOfOneFileShowTheAccessErrorAtStartAndBeforeAChange) {
  const std::string illegal = "An Illegal Drive Or Pathname Used - Change Drive - Pathname";
  scenario::Session run;
  run.WriteCatalogue(kVolumes);
  run.folder.WriteQuoted("gif.cat", {catalogue::CatalogueLine("STRAY", 1000, "STRAY")});
  const std::vector<std::string> names = run.folder.Names();
  const std::string cat = run.folder.Read("GIF.CAT"), vol = run.folder.Read("GIF.VOL");
  run.backend.Keys("O");                                     // the start's dialog
  run.backend.Keys("R").Key(kit::key::Enter).Keys("O");      // read a disk: the dialog again
  run.Quit();
  run.Run();
  EXPECT_TRUE(testsupport::Find(run.backend.AtKey(0), illegal));
  EXPECT_TRUE(testsupport::Find(run.backend.AtKey(3), illegal));
  EXPECT_TRUE(testsupport::Find(run.backend.AtKey(4), "Catalog Program"));
  EXPECT_EQ(run.folder.Names(), names);
  EXPECT_EQ(run.folder.Read("GIF.CAT"), cat);
  EXPECT_EQ(run.folder.Read("GIF.VOL"), vol);
}

}  // namespace
