// GIF.DB is believed only where it agrees with GIF.CAT: rows that a change
// could not update (GIF.DB held by another process, an old copy put back)
// are never shown as current; `check` reports them and `check --repair`
// drops them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "cli/commands.h"
#include "cli/facts.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out, err;
};

// Another process holding a write transaction on a database until Release.
class Holder {
 public:
  explicit Holder(const fs::path& db) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(release_[1]);  // so that the test's close ends the read below
      sqlite3* handle = nullptr;
      const bool held = sqlite3_open(db.c_str(), &handle) == SQLITE_OK &&
                        sqlite3_exec(handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
      char c = held ? 'y' : 'n';
      if (::write(ready[1], &c, 1) != 1) ::_exit(1);
      [[maybe_unused]] const ssize_t n = ::read(release_[0], &c, 1);  // until the test lets go
      ::_exit(0);
    }
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    held_ = c == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  bool Held() const { return held_; }
  void Release() {
    if (pid_ <= 0) return;
    ::close(release_[1]);
    ::close(release_[0]);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  ~Holder() { Release(); }

 private:
  pid_t pid_ = 0;
  int release_[2]{};
  bool held_ = false;
};

struct Catalogue {
  testsupport::TempFolder folder, disks;
  Catalogue() {
    folder.WriteDefaultSettings();
    // Two disks labelled alike, with other pictures and as many.
    disks.Write("first/V1/Beach Sunset 1.gif", std::string(3000, 'b'));
    disks.Write("first/V1/Beach Sunset 2.gif", std::string(4000, 'b'));
    disks.Write("second/V1/Tree One.gif", std::string(3000, 't'));
    disks.Write("second/V1/Tree Two.gif", std::string(4000, 't'));
  }
  fs::path Db() const { return folder.Path() / "GIF.DB"; }
  Result Read(const char* which) const {
    std::ostringstream out, err;
    const int status = cli::Read(folder.Path(), {(disks.Path() / which / "V1").string()}, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  Result Delete() const {
    std::ostringstream out, err;
    const int status = cli::Delete(folder.Path(), {"V1"}, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  Result Find(const char* word) const {
    std::ostringstream out, err;
    const int status = cli::Find(folder.Path(), {word}, cli::FactFilter{}, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  Result Check(bool repair) const {
    std::ostringstream out, err;
    const int status = cli::Check(folder.Path(), repair, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
};

struct StaleCase {
  const char* name;
  // Deletes V1 and reads the other V1 so that GIF.DB misses the change.
  std::function<void(const Catalogue&)> missTheChange;
};

class StaleRows : public testing::TestWithParam<StaleCase> {};

TEST_P(StaleRows, AreNeverShownAndCheckReportsThem) {
  Catalogue c;
  ASSERT_EQ(c.Read("first").status, 0);
  ASSERT_NE(c.Find("sunset").out.find("Beach Sunset 1.gif"), std::string::npos);
  GetParam().missTheChange(c);

  const Result found = c.Find("sunset");
  EXPECT_EQ(found.out.find("Sunset"), std::string::npos) << found.out;
  EXPECT_EQ(found.status, 1);
  EXPECT_NE(found.err.find("out of step"), std::string::npos) << found.err;
  // The new V1's own pictures are answered from GIF.CAT.
  EXPECT_NE(c.Find("tree*").out.find("TREEON~1"), std::string::npos);

  const Result check = c.Check(false);
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("the rows of volume \"V1\" are out of step with GIF.CAT"), std::string::npos)
      << check.out;
  const Result repair = c.Check(true);
  EXPECT_NE(repair.out.find("dropped the rows of volume \"V1\""), std::string::npos) << repair.out;
  EXPECT_EQ(c.Check(false).status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StaleRows,
    testing::Values(StaleCase{"HeldByAnotherProcess",
                              [](const Catalogue& c) {
                                Holder holder(c.Db());
                                ASSERT_TRUE(holder.Held());
                                for (const Result& r : {c.Delete(), c.Read("second")}) {
                                  EXPECT_EQ(r.status, 0) << r.err;
                                  EXPECT_NE(r.err.find("changed all the same"), std::string::npos) << r.err;
                                }
                              }},
                    StaleCase{"AnOldCopyPutBack",
                              [](const Catalogue& c) {
                                fs::copy_file(c.Db(), c.Db().string() + ".copy");
                                EXPECT_EQ(c.Delete().status, 0);
                                EXPECT_EQ(c.Read("second").status, 0);
                                fs::rename(c.Db().string() + ".copy", c.Db());
                              }}),
    [](const testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

}  // namespace
