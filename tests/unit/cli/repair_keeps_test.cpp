// `check --repair` never destroys anything: a newer program's GIF.DB is left
// as it is, and each unreadable one is put aside under a name not in use.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>

#include "catalogue/lines.h"
#include "cli/commands.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

// Out and err are joined into one text, so each expectation finds a message whichever stream
// carries it.
struct Result {
  int status;
  std::string out;
};

struct Folder {
  testsupport::TempFolder folder;
  Folder() {
    folder.WriteDefaultSettings();
    // A small but whole catalogue: one 2000-byte SUNSET on HOLIDAY and its volume line; no GIF.DB
    // is written, so each test makes its own.
    folder.WriteQuoted("GIF.CAT", {catalogue::CatalogueLine("SUNSET", 2000, "HOLIDAY")});
    folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), catalogue::VolumeLine("HOLIDAY", 2, 1)});
  }
  Result Repair() const {
    std::ostringstream out, err;
    // Check runs with its second argument true, the mode the `Repair` name refers to, and returns
    // its status.
    const int status = cli::Check(folder.Path(), true, cli::Io{out, err});
    return {status, out.str() + err.str()};
  }
};

TEST(RepairKeeps, ANewerProgramsDatabaseAsItIs) {
  Folder f;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((f.folder.Path() / "GIF.DB").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE future (x); PRAGMA user_version = 99", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string before = f.folder.Read("GIF.DB");
  const Result r = f.Repair();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("newer"), std::string::npos) << r.out;
  EXPECT_EQ(f.folder.Read("GIF.DB"), before);
  EXPECT_FALSE(f.folder.Has("GIF.DB.BAD"));
}

TEST(RepairKeeps, EveryUnreadableDatabaseUnderItsOwnName) {
  Folder f;
  // Three different fillers, so each aside file's bytes show which run put it there.
  const std::string damaged[] = {std::string(8192, 'U'), std::string(8192, 'V'), std::string(8192, 'W')};
  // The first run takes GIF.DB.BAD; each later run finds the earlier names in use and takes the
  // next number.
  const char* aside[] = {"GIF.DB.BAD", "GIF.DB.BAD.1", "GIF.DB.BAD.2"};
  for (size_t i = 0; i < 3; ++i) {
    f.folder.Write("GIF.DB", damaged[i]);
    const Result r = f.Repair();
    EXPECT_NE(r.out.find(std::string("put aside as ") + aside[i]), std::string::npos) << r.out;
  }
  // Checked only after all three runs, which proves no later repair overwrote an earlier aside
  // file.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.folder.Read(aside[i]), damaged[i]) << aside[i];
  EXPECT_FALSE(f.folder.Has("GIF.DB"));
}

}  // namespace
