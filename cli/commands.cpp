#include "cli/commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "catalogue/file_names.h"
#include "catalogue/lines.h"
#include "catalogue/reading_rule.h"
#include "cli/item_reader.h"
#include "cli/line_scan.h"
#include "cli/name_pattern.h"
#include "cli/text_out.h"
#include "dos/names.h"

namespace cli {
namespace {

// The path of a catalogue file in any case of its name, or nullopt.
std::optional<std::filesystem::path> FileIn(const Folder& folder, std::string_view dosName) {
  auto name = dos::FindNoCase(folder, dosName);
  if (!name) return std::nullopt;
  return folder / *name;
}

int FileError(Io io, std::string_view name, int error) {
  io.err << "pictdex: " << name << ": " << std::strerror(error) << "\n";
  return kTrouble;
}

// Where the catalogue file is. A folder with settings but no catalogue file
// has an empty catalogue, as the program sees it; a folder with neither is
// no catalogue folder at all (a mistyped -C, most likely).
struct CatalogueFile {
  std::optional<std::filesystem::path> path;
  bool usable = true;
};

CatalogueFile LocateCatalogue(const Folder& folder, Io io) {
  CatalogueFile found{FileIn(folder, catalogue::kCatalogueFile)};
  if (!found.path && !FileIn(folder, catalogue::kSettingsFile)) {
    io.err << "pictdex: no catalogue in " << Printable(folder.string()) << " (no "
           << catalogue::kCatalogueFile << " nor " << catalogue::kSettingsFile << ")\n";
    found.usable = false;
  }
  return found;
}

// Calls `each` with every item of the catalogue file; false after a
// complaint on err.
template <class Each>
bool ForEachItem(const std::filesystem::path& path, std::string_view name, Io io, Each&& each) {
  ItemReader reader(path);
  if (reader.Error()) return FileError(io, name, reader.Error()), false;
  std::string item;
  while (!reader.AtEnd()) {
    reader.Next(item);
    each(item);
  }
  if (reader.Error()) return FileError(io, name, reader.Error()), false;
  return true;
}

// The pictures' extension from the settings' file pattern (line 5), when
// the settings can be read and name one.
std::string PictureExtension(const Folder& folder) {
  auto path = FileIn(folder, catalogue::kSettingsFile);
  if (!path) return {};
  ItemReader reader(*path);
  std::string item;
  for (int line = 1; line <= 5; ++line) {
    if (reader.Error() || reader.AtEnd()) return {};
    reader.Next(item);
  }
  return FixedExtension(item);
}

std::string_view Field(std::string_view text, size_t from, size_t count) {
  if (from >= text.size()) return {};
  return text.substr(from, count);
}

std::string Trimmed(std::string_view text) { return catalogue::WithoutTrailingBlanks(text); }

}  // namespace

int Find(const Folder& folder, const std::vector<std::string>& patterns, Io io) {
  std::vector<NamePattern> wanted;
  for (const auto& text : patterns) {
    // Typed in the locale's encoding; the catalogue's names are code page 437.
    const std::optional<std::string> cp437 = FromLocale(text);
    auto p = cp437 ? NamePattern::Parse(*cp437) : std::nullopt;
    if (!p) {
      io.err << "pictdex: not a name pattern: " << Printable(cp437 ? *cp437 : text) << "\n";
      return kTrouble;
    }
    wanted.push_back(*p);
  }
  auto cat = LocateCatalogue(folder, io);
  if (!cat.usable) return kTrouble;
  if (!cat.path) return kNone;
  const std::string extension = PictureExtension(folder);
  int64_t found = 0;
  auto each = [&](const std::string& item) {
    std::string_view base = Field(item, 0, 8);
    for (const auto& p : wanted) {
      if (p.Matches(base, extension)) {
        io.out << Printable(Trimmed(item)) << '\n';
        ++found;
        break;
      }
    }
  };
  std::vector<std::string> literals;
  for (const auto& p : wanted) literals.push_back(p.Literal());
  bool everyOneHasALiteral =
      std::none_of(literals.begin(), literals.end(), [](const std::string& l) { return l.empty(); });
  if (everyOneHasALiteral) {
    // Only the lines holding a pattern's plain characters can match: the
    // rest of the file is passed over at the speed of memchr.
    int error = ScanLinesHolding(*cat.path, literals, [&](std::string_view line) {
      catalogue::TextSource source(line);
      while (!source.AtEnd()) each(catalogue::ReadItemFrom(source));
    });
    if (error) return FileError(io, catalogue::kCatalogueFile, error);
  } else if (!ForEachItem(*cat.path, catalogue::kCatalogueFile, io, each)) {
    return kTrouble;
  }
  return found ? kOk : kNone;
}

int Volumes(const Folder& folder, Io io) {
  auto cat = LocateCatalogue(folder, io);
  if (!cat.usable) return kTrouble;
  if (!cat.path) return kOk;  // no catalogue: no volumes, whatever the volume file says
  auto vol = FileIn(folder, catalogue::kVolumeFile);
  if (!vol) return FileError(io, catalogue::kVolumeFile, ENOENT);
  bool header = true;
  bool ok = ForEachItem(*vol, catalogue::kVolumeFile, io, [&](const std::string& item) {
    if (!std::exchange(header, false)) io.out << Printable(Trimmed(item)) << '\n';
  });
  return ok ? kOk : kTrouble;
}

int Dupes(const Folder& folder, Io io) {
  auto cat = LocateCatalogue(folder, io);
  if (!cat.usable) return kTrouble;
  if (!cat.path) return kNone;
  // The catalogue is sorted by name, then size: the copies of one picture
  // stand together, so one group at a time is all that is held.
  std::string key, previous;
  std::vector<std::string> volumes;
  bool sorted = true;
  int64_t groups = 0;
  auto flush = [&] {
    if (volumes.size() > 1) {
      // The catalogue's own columns: name, size, then each volume 11 wide.
      std::string line = catalogue::FixedText(Field(key, 0, 8), 8) + "  " +
                         catalogue::FixedText(Field(key, 10, 3), 3) + "k";
      for (const auto& v : volumes) line += "  " + catalogue::FixedText(v, 11);
      io.out << Printable(Trimmed(line)) << '\n';
      ++groups;
    }
    volumes.clear();
  };
  bool ok = ForEachItem(*cat.path, catalogue::kCatalogueFile, io, [&](const std::string& item) {
    if (item < previous) sorted = false;
    previous = item;
    std::string_view k = Field(item, 0, 13);
    if (k != key) {
      flush();
      key = k;
    }
    std::string volume(catalogue::CatalogueLineVolume(item));
    if (std::find(volumes.begin(), volumes.end(), volume) == volumes.end()) volumes.push_back(volume);
  });
  flush();
  if (!ok) return kTrouble;
  if (!sorted)
    io.err << "pictdex: " << catalogue::kCatalogueFile
           << " is out of order, so some copies may not be found; `pictdex check` shows where\n";
  return groups ? kOk : kNone;
}

int Export(const Folder& folder, ExportFormat format, Io io) {
  auto cat = LocateCatalogue(folder, io);
  if (!cat.usable) return kTrouble;
  bool json = format == ExportFormat::Json;
  if (json)
    io.out << "[";
  else
    io.out << "name,size_k,volume\r\n";
  bool first = true;
  auto each = [&](const std::string& item) {
    std::string_view name = Field(item, 0, 8);
    std::string volume(catalogue::CatalogueLineVolume(item));
    int64_t k = catalogue::KValue(item);
    if (json) {
      nlohmann::ordered_json line;
      line["name"] = JsonText(Trimmed(name));
      line["size_k"] = k;
      line["volume"] = JsonText(Trimmed(volume));
      io.out << (first ? "\n  " : ",\n  ") << line.dump(-1, ' ', true);
    } else {
      io.out << CsvField(Trimmed(name)) << ',' << k << ',' << CsvField(Trimmed(volume)) << "\r\n";
    }
    first = false;
  };
  if (cat.path && !ForEachItem(*cat.path, catalogue::kCatalogueFile, io, each)) return kTrouble;
  if (json) io.out << (first ? "]\n" : "\n]\n");
  return kOk;
}

int Init(const Folder& folder, const std::optional<std::string>& drive, Io io) {
  if (auto existing = FileIn(folder, catalogue::kSettingsFile)) {
    io.err << "pictdex: " << Printable(existing->filename().string())
           << " exists already; it is left as it is\n";
    return kTrouble;
  }
  std::string text;
  if (drive) {
    text = *drive;
  } else {
    std::error_code ec;
    text = std::filesystem::is_directory(folder / "disks", ec) ? "disks/" : "A:";
  }
  // The settings screen holds 30 characters of it, and a quote would end the
  // quoted line early.
  bool printable = std::none_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '"';
  });
  bool shaped = !text.empty() && (text.back() == '/' || text.back() == ':' || text.back() == '\\');
  if (!printable || !shaped || text.size() > 30) {
    io.err << "pictdex: not a drive: " << Printable(text)
           << " (a drive is A: or B:, or a folder ending in /, of at most 30 characters)\n";
    return kTrouble;
  }
  std::string bytes;
  for (const std::string& line : {text, std::string(), std::string(), std::string(), std::string("*.GIF")})
    bytes += "\"" + line + "\"\r\n";
  const auto path = folder / catalogue::kSettingsFile;
  // O_EXCL: a settings file that appears meanwhile is not overwritten either.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return FileError(io, catalogue::kSettingsFile, errno);
  bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                 ::fsync(fd) == 0;
  int error = errno;
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    return FileError(io, catalogue::kSettingsFile, error);
  }
  io.out << "Wrote " << catalogue::kSettingsFile << " (drive " << Printable(text) << ")\n";
  return kOk;
}

}  // namespace cli
