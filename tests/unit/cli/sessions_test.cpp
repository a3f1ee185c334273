// The command line beside other sessions: readers wait for a change to end
// (a few seconds, or without limit with --wait), a change cut by a session
// that died is finished before reading or reported by check, and a folder
// where two names are one file to DOS is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "catalogue/lines.h"
#include "cli/commands.h"
#include "dos/folder_lock.h"
#include "support/fixture.h"

namespace {

using catalogue::CatalogueLine;
using catalogue::VolumeLine;

struct Result {
  int status;
  std::string out, err;
};

using Command = std::function<int(const cli::Folder&, cli::Io)>;

// A short wait unless told to wait for good; how long is no matter here.
Result RunCommand(const Command& command, const cli::Folder& folder, bool wait = false) {
  std::ostringstream out, err;
  cli::Io io{out, err};
  io.lockWait = std::chrono::milliseconds(wait ? -1 : 50);
  int status = command(folder, io);
  return {status, out.str(), err.str()};
}

void MakeCatalogue(const testsupport::TempFolder& folder) {
  folder.WriteDefaultSettings();
  folder.WriteQuoted("GIF.CAT", {CatalogueLine("BEACH", 12000, "HOLIDAY")});
  folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), VolumeLine("HOLIDAY", 12, 1)});
}

struct Reader {
  const char* name;
  Command run;
  int whenFree;  // the status on the catalogue above
};

const Reader kReaders[] = {
    {"find", [](const cli::Folder& f, cli::Io io) { return cli::Find(f, {"BEACH*"}, io); }, cli::kOk},
    {"volumes", [](const cli::Folder& f, cli::Io io) { return cli::Volumes(f, io); }, cli::kOk},
    {"dupes", [](const cli::Folder& f, cli::Io io) { return cli::Dupes(f, io); }, cli::kNone},
    {"export", [](const cli::Folder& f, cli::Io io) { return cli::Export(f, cli::ExportFormat::Csv, io); },
     cli::kOk},
    {"check", [](const cli::Folder& f, cli::Io io) { return cli::Check(f, io); }, cli::kOk},
};

class ReaderBesideAChange : public ::testing::TestWithParam<Reader> {};

// Another session holds the folder for a change: a reader waits a few
// seconds for it, then says so and ends with status 2, printing nothing.
TEST_P(ReaderBesideAChange, GivesUpAfterAWhileWithStatusTwo) {
  testsupport::TempFolder folder;
  MakeCatalogue(folder);
  auto change = dos::FolderLock::Try(folder.Path(), dos::LockMode::Exclusive);
  ASSERT_TRUE(change);
  const Result busy = RunCommand(GetParam().run, folder.Path());
  EXPECT_EQ(busy.status, cli::kTrouble);
  EXPECT_EQ(busy.out, "");
  EXPECT_NE(busy.err.find("another session is changing the catalogue"), std::string::npos) << busy.err;
  change.reset();
  EXPECT_EQ(RunCommand(GetParam().run, folder.Path()).status, GetParam().whenFree);
}

// With --wait it goes on as soon as the change is over.
TEST_P(ReaderBesideAChange, WithWaitGoesOnWhenTheChangeEnds) {
  testsupport::TempFolder folder;
  MakeCatalogue(folder);
  auto change = dos::FolderLock::Try(folder.Path(), dos::LockMode::Exclusive);
  ASSERT_TRUE(change);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    change.reset();
  });
  const Result waited = RunCommand(GetParam().run, folder.Path(), true);
  release.join();
  EXPECT_EQ(waited.status, GetParam().whenFree) << waited.err;
}

// Two entries that are one name to DOS: a clear message, status 2.
TEST_P(ReaderBesideAChange, RefusesAFolderWithTwoNamesOfOneFile) {
  testsupport::TempFolder folder;
  MakeCatalogue(folder);
  folder.WriteQuoted("gif.vol", {catalogue::HeaderLine()});
  const Result r = RunCommand(GetParam().run, folder.Path());
  EXPECT_EQ(r.status, cli::kTrouble);
  EXPECT_NE(r.err.find("two files named GIF.VOL"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, ReaderBesideAChange, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

// A change cut by a session that died: a reader finishes it before reading,
// check reports it as the one fault it is.
TEST(CutChange, ReadersFinishItAndCheckReportsIt) {
  testsupport::TempFolder folder;
  MakeCatalogue(folder);
  // An add of NEWDISK cut after its volume line went in.
  folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), VolumeLine("HOLIDAY", 12, 1),
                                 VolumeLine("NEWDISK", 3, 1)});
  folder.WriteQuoted("TEMP.CAT", {CatalogueLine("CAT", 3000, "NEWDISK")});
  folder.WriteQuoted("GIF.JNL", {"A", catalogue::VolumeName("NEWDISK")});

  const Result checked = RunCommand([](const cli::Folder& f, cli::Io io) { return cli::Check(f, io); }, folder.Path());
  EXPECT_EQ(checked.status, cli::kNone);
  EXPECT_NE(checked.out.find("GIF.JNL: a change of the catalogue was cut short"), std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("1 fault"), std::string::npos) << checked.out;
  EXPECT_TRUE(folder.Has("GIF.JNL"));

  const Result volumes = RunCommand([](const cli::Folder& f, cli::Io io) { return cli::Volumes(f, io); }, folder.Path());
  EXPECT_EQ(volumes.status, cli::kOk);
  EXPECT_EQ(volumes.out, VolumeLine("HOLIDAY", 12, 1) + "\n");
  EXPECT_FALSE(folder.Has("GIF.JNL"));
  EXPECT_FALSE(folder.Has("TEMP.CAT"));
}

// Init makes the settings under the folder's lock, as every change does.
TEST(CutChange, InitWaitsForAChangeLikeEveryChange) {
  testsupport::TempFolder folder;
  auto change = dos::FolderLock::Try(folder.Path(), dos::LockMode::Shared);
  ASSERT_TRUE(change);
  const Result busy = RunCommand([](const cli::Folder& f, cli::Io io) { return cli::Init(f, std::nullopt, io); },
                          folder.Path());
  EXPECT_EQ(busy.status, cli::kTrouble);
  EXPECT_FALSE(folder.Has("GIF.CFG"));
  change.reset();
  EXPECT_EQ(RunCommand([](const cli::Folder& f, cli::Io io) { return cli::Init(f, std::nullopt, io); }, folder.Path())
                .status,
            cli::kOk);
}

}  // namespace
