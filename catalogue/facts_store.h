#pragma once
// GIF.DB: what a catalogue line cannot hold about a picture (its whole name,
// its folder on the disk, its exact size and date, its width and height),
// kept beside GIF.CAT in an SQLite database, one row per file, keyed by the
// catalogue line's short name and volume name. GIF.CAT and GIF.VOL stay the
// catalogue; this file only adds to what they say, and a volume catalogued
// without it simply has no rows.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace catalogue {

inline constexpr std::string_view kFactsFile = "GIF.DB";

// The schema version this program writes; older ones are migrated.
inline constexpr int kFactsSchemaVersion = 3;

struct PictureFacts {
  std::string volume;     // the volume name, 11 characters as in GIF.CAT
  std::string line;       // the catalogue line of the file, as GIF.CAT holds it
  std::string shortName;  // the catalogue line's base name, without blanks
  std::string longName;   // the file's whole name on the disk
  std::string folder;     // the folder inside the volume, "" for its root
  int64_t size = 0;       // bytes
  std::optional<int64_t> modified;  // seconds since 1970, the disk's local time read as UTC
  std::optional<int> width;         // a GIF's, JPEG's or PNG's as seen (EXIF orientation applied)
  std::optional<int> height;
  int64_t ordinal = 0;  // the file's place in its volume's listing, from 0
  // The picture's thumbnail as a small JPEG, "" for none. Written with the
  // rows; read apart, by Thumbnail(), since a look through the rows needs none.
  std::string thumbnail;
};

// Why GIF.DB could not be used, in words for the user.
class FactsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A database that a newer program wrote and can read: never put aside or
// changed here.
class FactsNewer : public FactsError {
 public:
  using FactsError::FactsError;
};
// Not a database at all (a link, a pipe, a folder): left as it is.
class FactsNotAFile : public FactsError {
 public:
  using FactsError::FactsError;
};

// What a volume's rows were written for: the volume's catalogue lines, as
// a digest that does not depend on their order. Rows are believed only while
// GIF.CAT's lines of the volume give the same digest: a change that could not
// write GIF.DB (locked, read-only, a full disk) leaves rows that no longer
// match, and they are never shown as current.
class LinesDigest {
 public:
  void Add(std::string_view line);
  std::string Text() const;

 private:
  uint64_t count_ = 0, sum_ = 0;
};

class FactsStore {
 public:
  enum class Access { Read, Write };

  // Opens (and with Write, creates or migrates) the database at `path`.
  // Throws FactsError when it is missing (Read), damaged, of a schema this
  // program does not know, or locked for longer than a moment.
  static std::unique_ptr<FactsStore> Open(const std::string& path, Access access);
  ~FactsStore();
  FactsStore(const FactsStore&) = delete;
  FactsStore& operator=(const FactsStore&) = delete;

  // The volume's rows become `facts`, in one transaction.
  void PutVolume(std::string_view volume, const std::vector<PictureFacts>& facts);
  void DropVolume(std::string_view volume);
  // Drops the rows of every volume not in `keep`; gives the volumes dropped.
  std::vector<std::string> DropVolumesNotIn(const std::set<std::string>& keep);
  std::set<std::string> Volumes();
  // Each volume's digest of the lines its rows were written for: as kept
  // with them, or for rows of a file older than that, made from their lines.
  std::map<std::string, std::string> Marks();
  // The number of rows of each volume.
  std::map<std::string, int64_t> RowCounts();

  // Every row; the rows of one short name and volume; one row.
  void ForEach(const std::function<void(const PictureFacts&)>& each);
  std::vector<PictureFacts> Find(std::string_view shortName, std::string_view volume);
  std::optional<PictureFacts> Row(std::string_view volume, int64_t ordinal);
  // The row of one catalogue line (of that short name and volume), asked
  // again and again: the statement is prepared once.
  std::optional<PictureFacts> OfLine(std::string_view line, std::string_view shortName, std::string_view volume);
  // The thumbnail of a row, "" where it has none (its picture could not be
  // made one, or it was read before thumbnails were kept).
  std::string Thumbnail(std::string_view volume, int64_t ordinal);
  // Each volume with its long names, one a line in ASCII lower case, the
  // n-th line that of the row of ordinal n. The text lives until the next call.
  void ForEachNameList(const std::function<void(std::string_view volume, std::string_view names)>& each);

 private:
  explicit FactsStore(sqlite3* db) : db_(db) {}
  void Exec(const char* sql);
  void DropRows(std::string_view volume);
  sqlite3* db_;
  int version_ = kFactsSchemaVersion;  // of the file as opened: older ones are read as they are
  struct sqlite3_stmt* ofLine_ = nullptr;
};

// The width and height of a GIF's logical screen from its first 10 bytes;
// nullopt when they are no GIF header.
std::optional<std::pair<int, int>> GifScreenSize(std::string_view firstBytes);

}  // namespace catalogue
