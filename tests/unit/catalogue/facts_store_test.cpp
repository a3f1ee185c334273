// GIF.DB: rows in and out by volume, the name lists kept in step with the
// rows, the schema's version, and files that are no database of ours.
#include "catalogue/facts_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "support/fixture.h"

namespace {

using catalogue::FactsError;
using catalogue::FactsStore;
using catalogue::PictureFacts;

// Builds the facts of one picture with only the fields every row needs. `line` is made from
// shortName and volume before either is moved from, so these assignments must stay in this order,
// or `line` would be built from moved-from strings.
PictureFacts Picture(std::string volume, std::string shortName, std::string longName, int64_t size) {
  PictureFacts f;
  f.line = shortName + "@" + volume;
  f.volume = std::move(volume);
  f.shortName = std::move(shortName);
  f.longName = std::move(longName);
  f.size = size;
  return f;
}

// Each test keeps its GIF.DB in its own temporary folder, so no two tests share a database.
std::string DbPath(const testsupport::TempFolder& folder) { return (folder.Path() / "GIF.DB").string(); }

TEST(FactsStore, VolumesComeAndGoWholeWithTheirNameLists) {
  testsupport::TempFolder folder;
  auto store = FactsStore::Open(DbPath(folder), FactsStore::Access::Write);
  PictureFacts noon = Picture("HOLIDAY    ", "BEACHA~1", "Beach at noon.GIF", 2999550);
  noon.folder = "PHOTOS";
  noon.modified = 1720180800;
  noon.width = 1024;
  noon.height = 768;
  // The vector's order sets the ordinals, so BEACHA~1 is ordinal 0 and BEACHA~2 is ordinal 1.
  store->PutVolume("HOLIDAY    ", {noon, Picture("HOLIDAY    ", "BEACHA~2", "Beach at NIGHT.GIF", 1500)});
  store->PutVolume("ZOO        ", {Picture("ZOO        ", "LION", "lion.gif", 10)});

  auto rows = store->Find("BEACHA~1", "HOLIDAY    ");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].longName, "Beach at noon.GIF");
  EXPECT_EQ(rows[0].folder, "PHOTOS");
  EXPECT_EQ(rows[0].size, 2999550);
  EXPECT_EQ(rows[0].modified, 1720180800);
  EXPECT_EQ(rows[0].width, 1024);
  EXPECT_EQ(rows[0].height, 768);
  // Row looks a picture up by volume and ordinal. The second picture never had a time or a size
  // set, so those optional fields come back empty.
  auto night = store->Row("HOLIDAY    ", 1);
  ASSERT_TRUE(night);
  EXPECT_EQ(night->shortName, "BEACHA~2");
  EXPECT_FALSE(night->modified);
  EXPECT_FALSE(night->width);

  std::map<std::string, std::string> lists;
  // Each volume's name list holds its long names, lowercased, each followed by "\n", in row order:
  // "Beach at NIGHT.GIF" becomes "beach at night.gif\n".
  store->ForEachNameList([&](std::string_view v, std::string_view names) { lists[std::string(v)] = names; });
  EXPECT_EQ(lists["HOLIDAY    "], "beach at noon.gif\nbeach at night.gif\n");

  // Putting a volume again replaces its rows; dropping it leaves none.
  store->PutVolume("HOLIDAY    ", {Picture("HOLIDAY    ", "X", "x.gif", 1)});
  // HOLIDAY counts 1, not 3: the second PutVolume replaced every row of that volume rather than
  // adding to them.
  EXPECT_EQ(store->RowCounts(), (std::map<std::string, int64_t>{{"HOLIDAY    ", 1}, {"ZOO        ", 1}}));
  store->DropVolume("HOLIDAY    ");
  EXPECT_EQ(store->Volumes(), (std::set<std::string>{"ZOO        "}));
  // With an empty set to keep, every volume still stored is dropped, and the dropped names are
  // returned.
  EXPECT_EQ(store->DropVolumesNotIn({}), (std::vector<std::string>{"ZOO        "}));
  EXPECT_TRUE(store->RowCounts().empty());
}

TEST(FactsStore, AVolumeOfNoFileIsKnownToHaveNone) {
  testsupport::TempFolder folder;
  auto store = FactsStore::Open(DbPath(folder), FactsStore::Access::Write);
  // A volume put with no pictures still gets a row count of 0. This tells a volume known to be
  // empty from one never catalogued.
  store->PutVolume("EMPTY      ", {});
  EXPECT_EQ(store->RowCounts(), (std::map<std::string, int64_t>{{"EMPTY      ", 0}}));
}

TEST(FactsStore, ReopenedForReadingSeesWhatWasWritten) {
  testsupport::TempFolder folder;
  // The writer is a temporary, gone at the end of this statement, so it no longer exists when the
  // reader opens the file.
  FactsStore::Open(DbPath(folder), FactsStore::Access::Write)
      ->PutVolume("V          ", {Picture("V          ", "A", "a long name.gif", 5)});
  auto reader = FactsStore::Open(DbPath(folder), FactsStore::Access::Read);
  EXPECT_EQ(reader->Find("A", "V          ").at(0).longName, "a long name.gif");
}

// Runs raw SQL on the file through sqlite3 itself, which creates the file when it is missing. A
// failed ASSERT returns from this helper only, not from the calling test.
void WithSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(FactsStore, FilesThatAreNoUsableDatabaseAreErrors) {
  struct Case {
    const char* name;
    std::function<void(testsupport::TempFolder&, const std::string&)> make;
    FactsStore::Access access;
    const char* says;
  };
  const Case cases[] = {
      {"missing", [](auto&, auto&) {}, FactsStore::Access::Read, "unable to open"},
      {"empty file", [](auto& f, auto&) { f.Write("GIF.DB", ""); }, FactsStore::Access::Read, "no picture table"},
      {"not a database", [](auto& f, auto&) { f.Write("GIF.DB", std::string(4096, 'x')); },
       FactsStore::Access::Write, "not a database"},
      {"newer schema", [](auto&, auto& p) { WithSql(p, "PRAGMA user_version = 99"); }, FactsStore::Access::Write,
       "schema version 99"},
      {"a FIFO", [](auto&, auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, FactsStore::Access::Write,
       "not a regular file"},
      {"a folder", [](auto&, auto& p) { std::filesystem::create_directory(p); }, FactsStore::Access::Read,
       "not a regular file"},
      {"right version, other table", [](auto&, auto& p) { WithSql(p, "CREATE TABLE t(x); PRAGMA user_version = 1"); },
       FactsStore::Access::Read, "no such table"},
  };
  // Each case gets a fresh folder, makes its file at the GIF.DB path, and passes only if Open, or
  // a later call, throws FactsError whose message contains `says`. A missing file and a zero-byte
  // file fail with different messages.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    c.make(folder, DbPath(folder));
    try {
      FactsStore::Open(DbPath(folder), c.access);
      ADD_FAILURE() << "opened";
    } catch (const FactsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// A GIF.DB of schema 1, as the program wrote it before thumbnails were kept.
void MakeSchema1(const std::string& path) {
  // Schema 1 has no column for thumbnails. It holds one picture on volume OLD and that volume's
  // name list.
  WithSql(path,
          "CREATE TABLE picture (volume TEXT NOT NULL, ordinal INTEGER NOT NULL, line TEXT NOT NULL,"
          " short_name TEXT NOT NULL, long_name TEXT NOT NULL, folder TEXT NOT NULL, size INTEGER NOT NULL,"
          " modified INTEGER, width INTEGER, height INTEGER, PRIMARY KEY (volume, ordinal)) WITHOUT ROWID;"
          "CREATE INDEX picture_key ON picture(short_name, volume);"
          "CREATE TABLE volume_names (volume TEXT PRIMARY KEY, names BLOB NOT NULL);"
          "INSERT INTO picture VALUES ('OLD        ', 0, 'A@OLD', 'A', 'a.jpg', '', 5, NULL, NULL, NULL);"
          "INSERT INTO volume_names VALUES ('OLD        ', 'a.jpg\n');"
          "PRAGMA user_version = 1");
}

TEST(FactsStore, OlderSchemaIsReadAsItIsAndMovedOnByAChange) {
  testsupport::TempFolder folder;
  MakeSchema1(DbPath(folder));
  {
    // Opening for reading leaves the old schema as it is. Thumbnails it cannot hold read back as
    // empty.
    auto reader = FactsStore::Open(DbPath(folder), FactsStore::Access::Read);
    EXPECT_EQ(reader->Find("A", "OLD        ").at(0).longName, "a.jpg");
    EXPECT_EQ(reader->Thumbnail("OLD        ", 0), "");
  }
  // Opening for writing moves the file to the current schema, keeping the rows already there.
  auto store = FactsStore::Open(DbPath(folder), FactsStore::Access::Write);
  EXPECT_EQ(store->Find("A", "OLD        ").size(), 1u) << "the migration keeps the rows";
  PictureFacts seen = Picture("NEW        ", "B", "b.jpg", 7);
  // The explicit length of 13 keeps the bytes after the zero byte, so the test checks that
  // thumbnails go in and out as binary.
  seen.thumbnail = std::string("\xFF\xD8 small\0jpeg", 13);
  store->PutVolume("NEW        ", {Picture("NEW        ", "C", "c.txt", 1), seen});
  EXPECT_EQ(store->Thumbnail("NEW        ", 1), seen.thumbnail);
  // Ordinal 0 is c.txt, which was given no thumbnail.
  EXPECT_EQ(store->Thumbnail("NEW        ", 0), "");
  store->DropVolume("NEW        ");
  EXPECT_EQ(store->Thumbnail("NEW        ", 1), "") << "dropped with its volume";
  sqlite3* db = nullptr;
  // The version is read through sqlite3 itself, as a check made apart from FactsStore.
  ASSERT_EQ(sqlite3_open(DbPath(folder).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* version = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
  ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(version, 0), catalogue::kFactsSchemaVersion);
  sqlite3_finalize(version);
  sqlite3_close(db);
}

TEST(FactsStore, TruncatedDatabaseIsAnErrorNotACrash) {
  testsupport::TempFolder folder;
  {
    auto store = FactsStore::Open(DbPath(folder), FactsStore::Access::Write);
    std::vector<PictureFacts> many;
    // 2000 rows make the file large enough that cutting it in half removes part of the table's own
    // data.
    for (int i = 0; i < 2000; ++i)
      many.push_back(Picture("V          ", "P" + std::to_string(i), "picture number " + std::to_string(i), i));
    store->PutVolume("V          ", many);
  }
  // The store above is closed at the end of its scope, before the file is read and cut.
  std::string bytes = folder.Read("GIF.DB");
  folder.Write("GIF.DB", bytes.substr(0, bytes.size() / 2));
  // Either Open or the full scan may throw. The test requires only a FactsError, not a crash.
  EXPECT_THROW(
      {
        auto store = FactsStore::Open(DbPath(folder), FactsStore::Access::Read);
        store->ForEach([](const PictureFacts&) {});
      },
      FactsError);
}

TEST(FactsStore, LockedByAnotherWriterIsAnError) {
  testsupport::TempFolder folder;
  // This store is discarded at once; the other connection below takes the exclusive lock.
  FactsStore::Open(DbPath(folder), FactsStore::Access::Write);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath(folder).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // With BEGIN EXCLUSIVE held elsewhere, opening for writing or putting a volume must throw, not
  // wait forever.
  EXPECT_THROW(FactsStore::Open(DbPath(folder), FactsStore::Access::Write)->PutVolume("V          ", {}),
               FactsError);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto store = FactsStore::Open(DbPath(folder), FactsStore::Access::Write);
  store->PutVolume("V          ", {});  // and usable again once free
  EXPECT_EQ(store->Volumes().size(), 1u);
}

TEST(GifScreenSize, ReadsTheLogicalScreenOfAGifHeaderOnly) {
  using catalogue::GifScreenSize;
  // The two bytes after the signature are the width, low byte first, then the height: 0x00,0x04 is
  // 1024 and 0x00,0x03 is 768. The length is given because the data holds zero bytes.
  EXPECT_EQ(GifScreenSize(std::string("GIF89a\x00\x04\x00\x03", 10)), (std::pair<int, int>(1024, 768)));
  EXPECT_EQ(GifScreenSize(std::string("GIF87a\x01\x00\xff\xff", 10)), (std::pair<int, int>(1, 65535)));
  // Built from a C string, this argument ends at its first zero byte, which leaves only the six
  // signature bytes.
  EXPECT_FALSE(GifScreenSize("GIF89a\x00\x04"));            // cut short
  // A version other than the two accepted above is rejected, even with a full ten bytes.
  EXPECT_FALSE(GifScreenSize(std::string("GIF88a\x00\x04\x00\x03", 10)));  // no GIF version
  EXPECT_FALSE(GifScreenSize(std::string("\x89PNG\r\n\x1a\n\0\0", 10)));
}

}  // namespace
