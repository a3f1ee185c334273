#include "cli/commands.h"

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "catalogue/file_names.h"
#include "catalogue/lines.h"
#include "catalogue/reading_rule.h"
#include "catalogue/size_units.h"
#include "catalogue/files.h"
#include "catalogue/settings.h"
#include "cli/file_errors.h"
#include "cli/folder_hold.h"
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

// Where the catalogue file is. A folder with settings but no catalogue file
// has an empty catalogue, as the program sees it; a folder with neither is
// no catalogue folder at all (a mistyped -C, most likely).
// The folder is held for reading from here to the command's end: another
// session's change is waited for, never read half-way.
struct CatalogueFile {
  std::optional<std::filesystem::path> path;
  bool usable = true;
  std::optional<dos::Dos::Hold> hold;
};

CatalogueFile LocateCatalogue(const Folder& folder, Io io) {
  CatalogueFile found;
  if (!FileIn(folder, catalogue::kCatalogueFile) && !FileIn(folder, catalogue::kSettingsFile)) {
    io.err << "pictdex: no catalogue in " << Printable(folder.string()) << " (no "
           << catalogue::kCatalogueFile << " nor " << catalogue::kSettingsFile << ")\n";
    found.usable = false;
    return found;
  }
  found.hold = HoldFolder(folder, HoldFor::Reading, io);
  found.usable = found.hold.has_value();
  if (found.usable) found.path = FileIn(folder, catalogue::kCatalogueFile);
  return found;
}

// Calls `each` with every item of a catalogue file, read as the program
// reads it (a regular file only, each item bounded); false after a complaint
// on err.
template <class Each>
bool ForEachItem(const Folder& folder, std::string_view name, Io io, Each&& each) {
  dos::Dos dos(folder);
  catalogue::CatalogueFiles files(dos);
  try {
    int handle = files.Open(name, dos::OpenMode::Input);
    while (!files.AtEnd(handle)) each(files.ReadItem(handle));
    files.CloseAll();
  } catch (const dos::RunError& e) {
    FileError(io, name, e.number);
    return false;
  }
  return true;
}

// The pictures' extension from the settings' file pattern, when the
// settings can be read and name one.
std::string PictureExtension(const Folder& folder) {
  dos::Dos dos(folder);
  catalogue::CatalogueFiles files(dos);
  context::Settings settings;
  try {
    if (!files.Exists(catalogue::kSettingsFile)) return {};
    catalogue::ReadSettings(files, settings);
  } catch (const dos::RunError&) {
    return {};  // any pattern's extension then matches, as with no settings
  }
  return FixedExtension(settings.FilePattern);
}

std::string Trimmed(std::string_view text) { return catalogue::WithoutTrailingBlanks(text); }

}  // namespace

int Find(const Folder& folder, const std::vector<std::string>& patterns, Io io) {
  std::vector<NamePattern> wanted;
  for (const auto& text : patterns) {
    auto p = NamePattern::Parse(text);
    if (!p) {
      io.err << "pictdex: not a name pattern: " << Printable(text) << "\n";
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
    std::string_view base = catalogue::BaseNameOf(item);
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
    dos::Dos dos(folder);
    try {
      int handle = dos.Open(catalogue::kCatalogueFile, dos::OpenMode::Input);
      const int64_t cut = ScanLinesHolding(dos, handle, literals, [&](std::string_view line) {
        catalogue::TextSource source(line);
        while (!source.AtEnd()) each(catalogue::ReadItemFrom(source));
      });
      dos.CloseAll();
      if (cut > 0)
        io.err << "pictdex: " << catalogue::kCatalogueFile << ": " << cut
               << (cut == 1 ? " line is" : " lines are")
               << " too long for a catalogue line and searched only in part; `pictdex check` shows where\n";
    } catch (const dos::RunError& e) {
      return FileError(io, catalogue::kCatalogueFile, e.number);
    }
  } else if (!ForEachItem(folder, catalogue::kCatalogueFile, io, each)) {
    return kTrouble;
  }
  return found ? kOk : kNone;
}

int Volumes(const Folder& folder, Io io) {
  auto cat = LocateCatalogue(folder, io);
  if (!cat.usable) return kTrouble;
  if (!cat.path) return kOk;  // no catalogue: no volumes, whatever the volume file says
  bool header = true;
  bool ok = ForEachItem(folder, catalogue::kVolumeFile, io, [&](const std::string& item) {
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
      std::string line = catalogue::FixedText(key, catalogue::kSizeColumn + catalogue::kSizeFieldWidth);
      for (const auto& v : volumes) line += "  " + catalogue::FixedText(v, 11);
      io.out << Printable(Trimmed(line)) << '\n';
      ++groups;
    }
    volumes.clear();
  };
  bool ok = ForEachItem(folder, catalogue::kCatalogueFile, io, [&](const std::string& item) {
    if (item < previous) sorted = false;
    previous = item;
    // Name and size with its unit: "1.2M" and "1.2G" are no copies.
    std::string_view picture = catalogue::PictureOf(item);
    if (picture != key) {
      flush();
      key = picture;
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
    std::string_view name = catalogue::BaseNameOf(item);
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
  if (cat.path && !ForEachItem(folder, catalogue::kCatalogueFile, io, each)) return kTrouble;
  if (json) io.out << (first ? "]\n" : "\n]\n");
  return kOk;
}

int Init(const Folder& folder, const std::optional<std::string>& drive, Io io) {
  std::optional<dos::Dos::Hold> hold = HoldFolder(folder, HoldFor::Change, io);
  if (!hold) return kTrouble;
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
  // A settings file that appears meanwhile is not overwritten either.
  dos::Dos dos(folder);
  try {
    if (!catalogue::WriteNewSettingsFile(dos, {text, "", "", "", "*.GIF"}))
      return FileError(io, catalogue::kSettingsFile, dos::kFileAlreadyExists);
  } catch (const dos::RunError& e) {
    return FileError(io, catalogue::kSettingsFile, e.number);
  }
  io.out << "Wrote " << catalogue::kSettingsFile << " (drive " << Printable(text) << ")\n";
  return kOk;
}

}  // namespace cli
