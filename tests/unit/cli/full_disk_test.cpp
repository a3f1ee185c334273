// `read` and `delete` on a disk that fills up at every point of their work:
// each ends with a message and status 2 (never a signal), nothing already
// catalogued is lost, and `check` finds the catalogue sound once space is back.
// As root the catalogue lies on a small tmpfs of its own whose free space is
// stepped; elsewhere a file size limit stands in for the full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "catalogue/lines.h"
#include "cli/commands.h"
#include "support/fixture.h"
#include "support/full_disk.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBaseFiles = 4000;  // about 180k of catalogue lines
constexpr uint64_t kStep = 128 * 1024;
constexpr uint64_t kMostFree = 1600 * 1024;

struct Result {
  int status;
  std::string out, err;
};

class FullDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.WriteDefaultSettings();
    // The disk read at each step, beside the catalogue (never on its tmpfs).
    for (int i = 0; i < 300; ++i)
      disks.Write("NEWDISK/P" + std::to_string(i) + ".GIF", std::string(1000 + i, 'G'));
  }
  // The catalogue folder on a tmpfs of its own, in a mount namespace of this
  // process alone; false where that cannot be had.
  bool OnTmpfs() {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=4m") == 0;
  }
  void WriteBase() {
    std::vector<std::string> lines;
    for (int i = 0; i < kBaseFiles; ++i)
      lines.push_back(catalogue::CatalogueLine("F" + std::to_string(100000 + i), 12345, "BASE"));
    folder.WriteQuoted("GIF.CAT", lines);
    folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), catalogue::VolumeLine("BASE", 12 * kBaseFiles, kBaseFiles)});
    folder.WriteDefaultSettings();
    base = folder.Read("GIF.CAT");
  }
  // Fills the tmpfs up to `free` bytes left.
  void LeaveFree(uint64_t free) {
    fs::remove(folder.Path() / ".filler");
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs(folder.Path().c_str(), &vfs), 0);
    const uint64_t now = uint64_t{vfs.f_bavail} * vfs.f_frsize;
    if (now <= free) return;
    const int fd = ::open((folder.Path() / ".filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::posix_fallocate(fd, 0, static_cast<off_t>(now - free)), 0);
    ::close(fd);
  }
  Result Read() {
    std::ostringstream out, err;
    const int status = cli::Read(folder.Path(), {(disks.Path() / "NEWDISK").string()}, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  Result Delete() {
    std::ostringstream out, err;
    const int status = cli::Delete(folder.Path(), {"NEWDISK"}, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  Result Check() {
    std::ostringstream out, err;
    const int status = cli::Check(folder.Path(), false, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  // A change either done and said, refused (a delete of what a failed read
  // never added), or given up with a message and status 2.
  void ExpectEndedWell(const Result& r, const char* what, const std::string& step) {
    EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 2) << what << " at " << step << ": " << r.status;
    if (r.status == 2) {
      EXPECT_NE(r.err.find("pictdex: "), std::string::npos) << what << " at " << step;
    } else if (r.status == 0) {
      EXPECT_NE(r.out, "") << what << " at " << step;
    }
  }
  // Space back: the next session (a change) finishes or undoes what was
  // cut, the catalogue is sound, and the base volume is whole. The new disk
  // goes again, so that each step starts alike.
  void ExpectSoundAfter(const std::string& step) {
    fs::remove(folder.Path() / ".filler");
    const Result next = Delete();
    EXPECT_TRUE(next.status == 0 || next.status == 1) << step << ": " << next.err;
    const Result check = Check();
    EXPECT_EQ(check.status, 0) << step << ": " << check.out << check.err;
    EXPECT_TRUE(folder.Read("GIF.CAT") == base) << step;
  }

  testsupport::TempFolder folder, disks;
  std::string base;
};

TEST_F(FullDiskTest, ReadAndDeleteEndWellAtEveryFreeSpace) {
  const bool tmpfs = OnTmpfs();
  WriteBase();
  for (uint64_t free = 0; free <= kMostFree; free += kStep) {
    const std::string step = (tmpfs ? "free " : "file size limit ") + std::to_string(free);
    {
      std::optional<testsupport::FullDisk> limit;
      if (tmpfs) LeaveFree(free);
      else limit.emplace(free);
      ExpectEndedWell(Read(), "read", step);
      ExpectEndedWell(Delete(), "delete", step);
    }
    ExpectSoundAfter(step);
    // A read done in full, then a delete on the full disk.
    ASSERT_EQ(Read().status, 0) << step;
    {
      std::optional<testsupport::FullDisk> limit;
      if (tmpfs) LeaveFree(free);
      else limit.emplace(free);
      ExpectEndedWell(Delete(), "delete", step);
    }
    ExpectSoundAfter(step);
  }
}

}  // namespace
