// The folder's lock: who may hold it beside whom, nesting within a process,
// waiting for another session, a holder that dies, and names to DOS.
#include "dos/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "dos/dos.h"
#include "dos/names.h"
#include "support/fixture.h"

namespace dos {
namespace {

using testsupport::TempFolder;

// The mode already held, the mode then asked for, and whether that second request should succeed.
struct ModePair {
  const char* name;
  LockMode held, wanted;
  bool free;
};

class LockBesideOther : public ::testing::TestWithParam<ModePair> {};

// Only a shared request beside a shared lock is granted. A second Try in the same process is
// refused just as another session's would be, and Dos::TryHoldLock gives the same answer.
TEST_P(LockBesideOther, OnlyReadersShare) {
  TempFolder folder;
  std::optional<FolderLock> other = FolderLock::Try(folder.Path(), GetParam().held);
  ASSERT_TRUE(other);
  EXPECT_EQ(FolderLock::Try(folder.Path(), GetParam().wanted).has_value(), GetParam().free);
  // And through the DOS layer, which never waits in TryHoldLock.
  Dos dos(folder.Path());
  EXPECT_EQ(dos.TryHoldLock(GetParam().wanted).has_value(), GetParam().free);
  // The Dos hold from the line above was a temporary that has already ended, so dropping `other`
  // leaves the folder free.
  other.reset();
  EXPECT_TRUE(FolderLock::Try(folder.Path(), GetParam().wanted));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LockBesideOther,
    ::testing::Values(ModePair{"ReaderBesideReader", LockMode::Shared, LockMode::Shared, true},
                      ModePair{"WriterBesideReader", LockMode::Shared, LockMode::Exclusive, false},
                      ModePair{"ReaderBesideWriter", LockMode::Exclusive, LockMode::Shared, false},
                      ModePair{"WriterBesideWriter", LockMode::Exclusive, LockMode::Exclusive, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds taken through views of one folder nest. Inner exclusive and shared holds inside an
// exclusive outer one succeed, and the folder stays locked against a separate FolderLock until the
// outer hold ends.
TEST(FolderLockTest, NestedHoldsOfOneProcessEndWithTheLast) {
  TempFolder folder;
  Dos dos(folder.Path());
  Dos quiet = dos.Quiet();  // another view of the same folder shares the holds
  std::optional<Dos::Hold> outer = dos.TryHoldLock(LockMode::Exclusive);
  ASSERT_TRUE(outer);
  {
    std::optional<Dos::Hold> inner = quiet.TryHoldLock(LockMode::Exclusive);
    ASSERT_TRUE(inner);
    // A shared request under an exclusive hold is granted within the process.
    std::optional<Dos::Hold> reader = quiet.TryHoldLock(LockMode::Shared);
    EXPECT_TRUE(reader);
  }
  EXPECT_TRUE(dos.HoldsLock(LockMode::Exclusive));
  EXPECT_FALSE(FolderLock::Try(folder.Path(), LockMode::Shared));
  outer.reset();
  EXPECT_FALSE(dos.HoldsLock(LockMode::Shared));
  EXPECT_TRUE(FolderLock::Try(folder.Path(), LockMode::Exclusive));
}

// A shared hold cannot be raised to exclusive: TryHoldLock throws logic_error rather than
// returning empty, and the shared hold remains.
TEST(FolderLockTest, AChangeNeverGrowsOutOfARead) {
  TempFolder folder;
  Dos dos(folder.Path());
  std::optional<Dos::Hold> reader = dos.TryHoldLock(LockMode::Shared);
  ASSERT_TRUE(reader);
  EXPECT_THROW((void)dos.TryHoldLock(LockMode::Exclusive), std::logic_error);
  EXPECT_TRUE(dos.HoldsLock(LockMode::Shared));
}

// Counts the waits and lets the other session go on the n-th.
class CountingWait : public LockWait {
 public:
  // Runs `release` on the Busy call whose count equals `releaseAt`.
  CountingWait(int releaseAt, std::function<void()> release)
      : releaseAt_(releaseAt), release_(std::move(release)) {}
  void Busy(LockMode) override {
    if (++busy == releaseAt_) release_();
  }
  // Counts the calls that say the wait has ended.
  void Over() override { ++over; }
  int busy = 0, over = 0;

 private:
  int releaseAt_;
  std::function<void()> release_;
};

// The other lock is released on the third Busy call, so HoldLock succeeds on the attempt after it,
// and Over is called once.
TEST(FolderLockTest, HoldLockWaitsUntilTheOtherIsDone) {
  TempFolder folder;
  std::optional<FolderLock> other = FolderLock::Try(folder.Path(), LockMode::Exclusive);
  auto wait = std::make_shared<CountingWait>(3, [&] { other.reset(); });
  Dos dos(folder.Path());
  dos.SetLockWait(wait);
  Dos::Hold hold = dos.HoldLock(LockMode::Exclusive);
  EXPECT_EQ(wait->busy, 3);
  EXPECT_EQ(wait->over, 1);
  EXPECT_TRUE(dos.HoldsLock(LockMode::Exclusive));
}

TEST(FolderLockTest, AWaitGivenUpHoldsNothing) {
  TempFolder folder;
  std::optional<FolderLock> other = FolderLock::Try(folder.Path(), LockMode::Exclusive);
  Dos dos(folder.Path());
  // Waits at most 60 milliseconds for the lock.
  dos.SetLockWait(WaitUpTo(std::chrono::milliseconds(60)));
  // When the wait runs out, HoldLock throws LockBusy and keeps no partial hold; once the folder is
  // free, the same call succeeds.
  EXPECT_THROW((void)dos.HoldLock(LockMode::Shared), LockBusy);
  EXPECT_FALSE(dos.HoldsLock(LockMode::Shared));
  other.reset();
  Dos::Hold hold = dos.HoldLock(LockMode::Shared);
  EXPECT_TRUE(dos.HoldsLock(LockMode::Shared));
}

// The kernel lets go of a dead process's lock: a kill never leaves the
// folder locked.
TEST(FolderLockTest, AHolderKilledLeavesTheFolderFree) {
  TempFolder folder;
  int ready[2];
  // A pipe carries the child's answer, so the parent checks the folder only after the child has
  // tried to take the lock.
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto lock = FolderLock::Try(folder.Path(), LockMode::Exclusive);
    (void)!::write(ready[1], lock ? "y" : "n", 1);
    // The child keeps its lock until it is killed.
    for (;;) ::pause();
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  // While the child lives, even a shared lock is refused.
  EXPECT_FALSE(FolderLock::Try(folder.Path(), LockMode::Shared));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // After SIGKILL and waitpid, an exclusive lock is free again.
  EXPECT_TRUE(FolderLock::Try(folder.Path(), LockMode::Exclusive));
  ::close(ready[0]);
  ::close(ready[1]);
}

// The lock file exists in the folder, but CanonicalDosName rejects its name, and a DIR listing
// shows " 0 file(s)".
TEST(FolderLockTest, TheLockFileIsNoFileToDos) {
  TempFolder folder;
  ASSERT_TRUE(FolderLock::Try(folder.Path(), LockMode::Exclusive));
  EXPECT_TRUE(folder.Has(std::string(kLockFile)));
  EXPECT_FALSE(CanonicalDosName(kLockFile));
  Dos dos(folder.Path());
  dos.RunCommand("DIR > TEMP.DIR");
  const std::string listing = folder.Read("TEMP.DIR");
  EXPECT_NE(listing.find(" 0 file(s)"), std::string::npos) << listing;
}

TEST(FolderLockTest, AReaderWhereNoLockFileCanBeMadeHasHadNoWriter) {
  // Skipped for root, which can write into a folder even without the write permission.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
  TempFolder folder;
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  // A shared lock still succeeds in a folder where no lock file can be made, while an exclusive
  // one throws LockUnavailable; write permission is restored afterwards.
  EXPECT_TRUE(FolderLock::Try(folder.Path(), LockMode::Shared));
  EXPECT_THROW(FolderLock::Try(folder.Path(), LockMode::Exclusive), LockUnavailable);
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST(FolderLockTest, ErrnoOfALockAttempt) {
  // Only EWOULDBLOCK counts as Busy; every other errno listed here counts as Unavailable.
  const std::pair<int, LockFailure> cases[] = {{EWOULDBLOCK, LockFailure::Busy},
                                               {ENOLCK, LockFailure::Unavailable},
                                               {EBADF, LockFailure::Unavailable},
                                               {EINVAL, LockFailure::Unavailable}};
  for (const auto& [err, failure] : cases) EXPECT_EQ(ClassifyLockErrno(err), failure) << err;
}

struct TwinCase {
  const char* name;
  std::vector<std::string> entries;
  // The upper-case DOS name shared by two entries, or empty when no such pair exists.
  std::optional<std::string> twin;
};

class CaseTwinTest : public ::testing::TestWithParam<TwinCase> {};

// Only names that are valid DOS names count, so two long names that differ only in case, or the
// lock file, give no twin.
TEST_P(CaseTwinTest, FindsTwoEntriesOfOneDosName) {
  TempFolder folder;
  for (const std::string& e : GetParam().entries) folder.Write(e, "x");
  EXPECT_EQ(CaseTwin(folder.Path()), GetParam().twin);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CaseTwinTest,
    ::testing::Values(TwinCase{"StrayLowerCase", {"GIF.CAT", "gif.cat", "GIF.VOL"}, "GIF.CAT"},
                      TwinCase{"MixedCase", {"Gif.Vol", "gIF.vOL"}, "GIF.VOL"},
                      TwinCase{"AllDifferent", {"GIF.CAT", "GIF.VOL", "GIF.CFG", "TEMPDIR"}, std::nullopt},
                      TwinCase{"LongNamesAreNoDosNames", {"Holiday photos.txt", "HOLIDAY PHOTOS.TXT"}, std::nullopt},
                      TwinCase{"TheLockFile", {".pictdex.lock", "GIF.CAT"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dos
