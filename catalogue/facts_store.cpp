#include "catalogue/facts_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace catalogue {
namespace {

// Each entry takes a database from its index's version to the next. The
// long names have a trigram index, so that a word of a name is found
// without reading every row.
const char* const kMigrations[] = {
    // 0 -> 1. Beside the rows, each volume's long names one a line in ASCII
    // lower case, in row order: a word of a name is found by reading these
    // at memory speed instead of row by row.
    "CREATE TABLE picture ("
    "  volume TEXT NOT NULL, ordinal INTEGER NOT NULL, line TEXT NOT NULL, short_name TEXT NOT NULL,"
    "  long_name TEXT NOT NULL, folder TEXT NOT NULL, size INTEGER NOT NULL,"
    "  modified INTEGER, width INTEGER, height INTEGER,"
    "  PRIMARY KEY (volume, ordinal)) WITHOUT ROWID;"
    "CREATE INDEX picture_key ON picture(short_name, volume);"
    "CREATE TABLE volume_names (volume TEXT PRIMARY KEY, names BLOB NOT NULL);",
    // 1 -> 2. Each picture's thumbnail, a small JPEG, in a table of its own
    // so that a look through the rows never reads them. The rows' width and
    // height are now those of any picture as it is seen. Rows read before
    // have no thumbnail until their volume is read again.
    "CREATE TABLE thumbnail ("
    "  volume TEXT NOT NULL, ordinal INTEGER NOT NULL, jpeg BLOB NOT NULL,"
    "  PRIMARY KEY (volume, ordinal));",
    // 2 -> 3. The digest of the catalogue lines each volume's rows were
    // written for: rows are believed only while GIF.CAT agrees.
    "CREATE TABLE volume_mark (volume TEXT PRIMARY KEY, lines TEXT NOT NULL);",
};
static_assert(std::size(kMigrations) == kFactsSchemaVersion);

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, std::string_view text) {
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(int i, std::string_view bytes) {
    sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t n) {
    sqlite3_bind_int64(stmt_, i, n);
    return *this;
  }
  template <class T>
  Statement& Bind(int i, const std::optional<T>& n) {
    if (n) return Bind(i, static_cast<int64_t>(*n));
    sqlite3_bind_null(stmt_, i);
    return *this;
  }
  // True while a row is there.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  void Run() {
    while (Step()) {
    }
    sqlite3_reset(stmt_);
  }
  std::string Text(int i) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
  }
  std::string_view Blob(int i) {
    auto p = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, i))) : std::string_view();
  }
  int64_t Int(int i) { return sqlite3_column_int64(stmt_, i); }
  // The row's facts, when selected as PICTURE_COLUMNS.
  PictureFacts Facts() { return FactsOf(stmt_); }
  static PictureFacts FactsOf(sqlite3_stmt* s) {
    auto text = [&](int i) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
    };
    auto maybe = [&](int i) -> std::optional<int64_t> {
      if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
      return sqlite3_column_int64(s, i);
    };
    PictureFacts f;
    f.volume = text(0);
    f.shortName = text(1);
    f.longName = text(2);
    f.folder = text(3);
    f.size = sqlite3_column_int64(s, 4);
    f.modified = maybe(5);
    if (auto w = maybe(6)) f.width = static_cast<int>(*w);
    if (auto h = maybe(7)) f.height = static_cast<int>(*h);
    f.ordinal = sqlite3_column_int64(s, 8);
    f.line = text(9);
    return f;
  }

 private:
  [[noreturn]] void Fail() { throw FactsError(sqlite3_errmsg(db_)); }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

#define PICTURE_COLUMNS "volume, short_name, long_name, folder, size, modified, width, height, ordinal, line"

// The names as the blob holds them: ASCII lower case, a line each.
std::string FoldedName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    else if (c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

std::unique_ptr<FactsStore> FactsStore::Open(const std::string& path, Access access) {
  // SQLite would wait for ever on a FIFO and read a device as pages: only a
  // regular file (or none, to be made) is a database of ours.
  // Nor is a link: a database is never made or changed at its far end.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw FactsNotAFile("is not a regular file");
  sqlite3* db = nullptr;
  int flags = access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                      : SQLITE_OPEN_READONLY;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<FactsStore> store(new FactsStore(db));
  if (rc != SQLITE_OK) throw FactsError(db ? sqlite3_errmsg(db) : "out of memory");
  // Another process writing waits this long before we give up on the file.
  sqlite3_busy_timeout(db, 2000);
  {
    int64_t found = 0;
    try {
      Statement version(db, "PRAGMA user_version");
      version.Step();
      found = version.Int(0);
    } catch (const FactsError&) {
      // The rollback journal of a change cut short (a killed repair) is
      // rolled back by the next session that writes; a reader cannot.
      struct stat journal;
      if (access == Access::Read && ::stat((path + "-journal").c_str(), &journal) == 0 && journal.st_size > 0)
        throw FactsError("waits for a change that was cut short to be rolled back, which the next change of "
                         "the catalogue or `pictdex check --repair` does");
      throw;
    }
    if (found > kFactsSchemaVersion)
      throw FactsNewer("schema version " + std::to_string(found) + " is newer than this program knows (" +
                       std::to_string(kFactsSchemaVersion) + ")");
    store->version_ = static_cast<int>(found);
    // An older schema is read as it is (its rows have no thumbnails); only a
    // change of the catalogue moves it on.
    if (found == 0 && access == Access::Read) throw FactsError("holds no picture table");
    if (found < kFactsSchemaVersion && access == Access::Write) {
      // Large pages keep each volume's name list in few of them, so the
      // lists are read nearly as a file is; set before the first table.
      if (found == 0) store->Exec("PRAGMA page_size = 65536");
      store->Exec("BEGIN IMMEDIATE");
      for (int64_t v = found; v < kFactsSchemaVersion; ++v) store->Exec(kMigrations[v]);
      store->Exec(("PRAGMA user_version = " + std::to_string(kFactsSchemaVersion)).c_str());
      store->Exec("COMMIT");
      store->version_ = kFactsSchemaVersion;
    }
    // A table of the right version but of another shape is damage too.
    Statement probe(db, "SELECT " PICTURE_COLUMNS " FROM picture LIMIT 0");
    probe.Step();
  }
  return store;
}

FactsStore::~FactsStore() {
  sqlite3_finalize(ofLine_);
  sqlite3_close_v2(db_);
}

std::optional<PictureFacts> FactsStore::OfLine(std::string_view line, std::string_view shortName,
                                               std::string_view volume) {
  if (!ofLine_ && sqlite3_prepare_v2(db_,
                                     "SELECT " PICTURE_COLUMNS
                                     " FROM picture WHERE short_name = ?1 AND volume = ?2 AND line = ?3",
                                     -1, &ofLine_, nullptr) != SQLITE_OK)
    throw FactsError(sqlite3_errmsg(db_));
  sqlite3_reset(ofLine_);
  auto bind = [&](int i, std::string_view t) {
    sqlite3_bind_text(ofLine_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  };
  bind(1, shortName);
  bind(2, volume);
  bind(3, line);
  int rc = sqlite3_step(ofLine_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) throw FactsError(sqlite3_errmsg(db_));
  return Statement::FactsOf(ofLine_);
}

void FactsStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    // A failed statement inside a transaction leaves it open; end it.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw FactsError(text);
  }
}

void FactsStore::PutVolume(std::string_view volume, const std::vector<PictureFacts>& facts) {
  Exec("BEGIN IMMEDIATE");
  try {
    DropRows(volume);
    Statement add(db_, "INSERT INTO picture (" PICTURE_COLUMNS ") VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
    std::string names;
    int64_t ordinal = 0;
    for (const auto& f : facts) {
      add.Bind(1, volume).Bind(2, f.shortName).Bind(3, f.longName).Bind(4, f.folder);
      add.Bind(5, f.size).Bind(6, f.modified).Bind(7, f.width).Bind(8, f.height).Bind(9, ordinal++).Bind(10, f.line);
      add.Run();
      names += FoldedName(f.longName);
      names += '\n';
    }
    Statement thumb(db_, "INSERT INTO thumbnail (volume, ordinal, jpeg) VALUES (?1, ?2, ?3)");
    ordinal = 0;
    for (const auto& f : facts) {
      if (!f.thumbnail.empty()) thumb.Bind(1, volume).Bind(2, ordinal).BindBlob(3, f.thumbnail).Run();
      ++ordinal;
    }
    Statement blob(db_, "INSERT INTO volume_names (volume, names) VALUES (?1, ?2)");
    blob.Bind(1, volume).Bind(2, names).Run();
    LinesDigest digest;
    for (const auto& f : facts) digest.Add(f.line);
    Statement mark(db_, "INSERT INTO volume_mark (volume, lines) VALUES (?1, ?2)");
    mark.Bind(1, volume).Bind(2, digest.Text()).Run();
  } catch (const FactsError&) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  Exec("COMMIT");
}

void LinesDigest::Add(std::string_view line) {
  // FNV-1a of each line, summed: the same whatever the lines' order.
  uint64_t h = 14695981039346656037ull;
  for (char c : line) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  sum_ += h;
  ++count_;
}

std::string LinesDigest::Text() const {
  char text[48];
  std::snprintf(text, sizeof text, "%llu:%016llx", static_cast<unsigned long long>(count_),
                static_cast<unsigned long long>(sum_));
  return text;
}

std::map<std::string, std::string> FactsStore::Marks() {
  std::map<std::string, std::string> out;
  if (version_ >= 3) {
    Statement kept(db_, "SELECT volume, lines FROM volume_mark");
    while (kept.Step()) out[kept.Text(0)] = kept.Text(1);
  }
  for (const auto& volume : Volumes()) {
    if (out.count(volume)) continue;
    LinesDigest digest;
    Statement lines(db_, "SELECT line FROM picture WHERE volume = ?1");
    lines.Bind(1, volume);
    while (lines.Step()) digest.Add(lines.Text(0));
    out[volume] = digest.Text();
  }
  return out;
}

void FactsStore::DropRows(std::string_view volume) {
  if (version_ >= 3) {
    Statement mark(db_, "DELETE FROM volume_mark WHERE volume = ?1");
    mark.Bind(1, volume).Run();
  }
  Statement rows(db_, "DELETE FROM picture WHERE volume = ?1");
  rows.Bind(1, volume).Run();
  Statement names(db_, "DELETE FROM volume_names WHERE volume = ?1");
  names.Bind(1, volume).Run();
  Statement thumbnails(db_, "DELETE FROM thumbnail WHERE volume = ?1");
  thumbnails.Bind(1, volume).Run();
}

std::string FactsStore::Thumbnail(std::string_view volume, int64_t ordinal) {
  if (version_ < 2) return {};
  Statement q(db_, "SELECT jpeg FROM thumbnail WHERE volume = ?1 AND ordinal = ?2");
  q.Bind(1, volume).Bind(2, ordinal);
  if (!q.Step()) return {};
  return std::string(q.Blob(0));
}

void FactsStore::DropVolume(std::string_view volume) {
  Exec("BEGIN IMMEDIATE");
  try {
    DropRows(volume);
  } catch (const FactsError&) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  Exec("COMMIT");
}

std::set<std::string> FactsStore::Volumes() {
  std::set<std::string> out;
  // Every volume put has its name list, of no name when it has no file.
  Statement all(db_, "SELECT volume FROM volume_names");
  while (all.Step()) out.insert(all.Text(0));
  return out;
}

std::map<std::string, int64_t> FactsStore::RowCounts() {
  std::map<std::string, int64_t> out;
  Statement all(db_, "SELECT volume, count(*) FROM picture GROUP BY volume");
  while (all.Step()) out[all.Text(0)] = all.Int(1);
  // A volume of no file has its (empty) name list and no row.
  Statement lists(db_, "SELECT volume FROM volume_names");
  while (lists.Step()) out.try_emplace(lists.Text(0), 0);
  return out;
}

std::vector<std::string> FactsStore::DropVolumesNotIn(const std::set<std::string>& keep) {
  std::vector<std::string> dropped;
  for (const auto& v : Volumes())
    if (!keep.count(v)) dropped.push_back(v);
  if (dropped.empty()) return dropped;
  Exec("BEGIN IMMEDIATE");
  try {
    for (const auto& v : dropped) DropRows(v);
  } catch (const FactsError&) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  Exec("COMMIT");
  return dropped;
}

void FactsStore::ForEach(const std::function<void(const PictureFacts&)>& each) {
  Statement all(db_, "SELECT " PICTURE_COLUMNS " FROM picture");
  while (all.Step()) each(all.Facts());
}

std::vector<PictureFacts> FactsStore::Find(std::string_view shortName, std::string_view volume) {
  std::vector<PictureFacts> out;
  Statement q(db_, "SELECT " PICTURE_COLUMNS " FROM picture WHERE short_name = ?1 AND volume = ?2 ORDER BY ordinal");
  q.Bind(1, shortName).Bind(2, volume);
  while (q.Step()) out.push_back(q.Facts());
  return out;
}

std::optional<PictureFacts> FactsStore::Row(std::string_view volume, int64_t ordinal) {
  Statement q(db_, "SELECT " PICTURE_COLUMNS " FROM picture WHERE volume = ?1 AND ordinal = ?2");
  q.Bind(1, volume).Bind(2, ordinal);
  if (!q.Step()) return std::nullopt;
  return q.Facts();
}

void FactsStore::ForEachNameList(const std::function<void(std::string_view, std::string_view)>& each) {
  Statement all(db_, "SELECT volume, names FROM volume_names");
  while (all.Step()) each(all.Text(0), all.Blob(1));
}

std::optional<std::pair<int, int>> GifScreenSize(std::string_view b) {
  if (b.size() < 10 || b.substr(0, 3) != "GIF" || (b.substr(3, 3) != "87a" && b.substr(3, 3) != "89a"))
    return std::nullopt;
  auto u = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
  return std::pair<int, int>(u(6) | u(7) << 8, u(8) | u(9) << 8);
}

}  // namespace catalogue
