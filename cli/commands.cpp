#include "cli/commands.h"

#include <ctime>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <ostream>

#include "catalogue/file_names.h"
#include "catalogue/lines.h"
#include "catalogue/reading_rule.h"
#include "catalogue/size_units.h"
#include "catalogue/files.h"
#include "catalogue/settings.h"
#include "cli/facts.h"
#include "cli/file_errors.h"
#include "cli/folder_hold.h"
#include "cli/line_scan.h"
#include "cli/name_pattern.h"
#include "cli/search.h"
#include "cli/text_out.h"
#include "cli/word_matcher.h"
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
  if (HasNoCatalogue(folder)) {
    NoCatalogue(io, folder);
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

// The volume names GIF.VOL holds (none when it cannot be read).
std::set<std::string> CataloguedVolumes(const Folder& folder) {
  std::set<std::string> names;
  dos::Dos dos(folder);
  catalogue::CatalogueFiles files(dos);
  try {
    if (!files.Exists(catalogue::kVolumeFile)) return names;
    int handle = files.Open(catalogue::kVolumeFile, dos::OpenMode::Input);
    while (!files.AtEnd(handle)) names.emplace(catalogue::VolumeLineName(files.ReadItem(handle)));
    files.CloseAll();
  } catch (const dos::RunError&) {
    // Then no volume's rows count: the answer comes from GIF.CAT alone.
  }
  return names;
}

}  // namespace

int Find(const Folder& folder, const std::vector<std::string>& patterns, Io io) {
  return Find(folder, patterns, FactFilter{}, io);
}

int Find(const Folder& folder, const std::vector<std::string>& patterns, const FactFilter& filter, Io io) {
  return Search(folder, patterns, filter, io,
                [&](const std::string& item, const std::optional<catalogue::PictureFacts>& known, Facts&) {
                  io.out << FoundLine(item, known) << '\n';
                });
}

std::string FoundLine(const std::string& item, const std::optional<catalogue::PictureFacts>& known) {
  if (known)
    return Printable(catalogue::FixedText(item, catalogue::kCatalogueLineWidth)) + "  " + FactsText(*known);
  return Printable(Trimmed(item));
}

int Search(const Folder& folder, const std::vector<std::string>& patterns, const FactFilter& filter, Io io,
           const EachFound& each) {
  auto cat = LocateCatalogue(folder, io);
  if (!cat.usable) return kTrouble;
  Facts facts(folder, io.err);
  // Patterns on the 8.3 name, and the same (with those no 8.3 pattern can
  // be, such as "beach at n*.gif") on the whole name where GIF.DB keeps it.
  std::vector<NamePattern> wordPatterns, wildcardPatterns;
  std::vector<std::string> longWords, longWildcards, shortWords;
  for (const auto& text : patterns) {
    const bool wildcard = text.find_first_of("*?.") != std::string::npos;
    (wildcard ? longWildcards : longWords).push_back(text);
    // Typed in the locale's encoding; the catalogue's names are code page 437.
    const std::optional<std::string> cp437 = FromLocale(text);
    if (auto p = cp437 ? NamePattern::Parse(*cp437) : std::nullopt) {
      (wildcard ? wildcardPatterns : wordPatterns).push_back(*p);
      if (!wildcard) shortWords.push_back(*cp437);
      continue;
    }
    bool printable = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (!facts.Usable() || !printable) {
      io.err << "pictdex: not a name pattern: " << Printable(cp437 ? *cp437 : text) << "\n";
      return kTrouble;
    }
  }
  const std::set<std::string> catalogued = CataloguedVolumes(folder);
  if (filter.volume && std::none_of(catalogued.begin(), catalogued.end(), [&](const std::string& name) {
        return !Trimmed(name).empty() && filter.VolumePasses(name);
      })) {
    io.err << "pictdex: no volume " << Printable(*filter.volume) << "\n";
    return kNone;
  }
  if (!cat.path) return kNone;
  const std::string extension = PictureExtension(folder);
  if (facts.Usable()) facts.KeepVolumes(catalogued);

  // The lines found, in catalogue order, each with its facts where known
  // and how often GIF.CAT holds it.
  struct Found {
    std::optional<catalogue::PictureFacts> facts;
    int64_t times = 0;
  };
  std::map<std::string, Found> found;
  auto consider = [&](std::string_view item, std::optional<catalogue::PictureFacts> known, bool inCatalogue) {
    auto at = found.find(std::string(item));
    if (at != found.end()) {
      at->second.times += inCatalogue;
      return;
    }
    if (!filter.VolumePasses(catalogue::CatalogueLineVolume(item))) return;
    if (!known) known = facts.Of(item);
    if (known ? !filter.Passes(*known) : !filter.PassesWithoutFacts(catalogue::KValue(item))) return;
    found.emplace(std::string(item), Found{std::move(known), inCatalogue ? 1 : 0});
  };

  // Whole names: each volume's list of them read at memory speed.
  if (facts.Usable() && !patterns.empty()) {
    WordMatcher matcher(longWords);
    try {
      std::vector<std::pair<std::string, int64_t>> hits;
      facts.Store()->ForEachNameList([&](std::string_view volume, std::string_view names) {
        if (!facts.HasRows(volume)) return;
        matcher.ForEachLineHolding(names, [&](int64_t n) { hits.emplace_back(volume, n); });
        if (longWildcards.empty()) return;
        int64_t n = 0;
        for (size_t at = 0; at < names.size(); ++n) {
          size_t end = std::min(names.find('\n', at), names.size());
          std::string_view name = names.substr(at, end - at);
          if (std::any_of(longWildcards.begin(), longWildcards.end(),
                          [&](const std::string& w) { return WildcardMatches(w, name); }))
            hits.emplace_back(volume, n);
          at = end + 1;
        }
      });
      for (const auto& [volume, n] : hits)
        if (auto row = facts.Store()->Row(volume, n)) {
          const std::string line = row->line;
          consider(line, std::move(row), false);
        }
    } catch (const catalogue::FactsError& e) {
      facts.Complain(e.what());
    }
  }

  // Short names: the catalogue file itself.
  const bool manyWords = wordPatterns.size() > 4;  // then one pass for all of them
  WordMatcher shortMatcher(manyWords ? shortWords : std::vector<std::string>{});
  auto shortNameMatches = [&](std::string_view item) {
    if (patterns.empty()) return true;
    std::string_view base = catalogue::BaseNameOf(item);
    auto matches = [&](const NamePattern& p) { return p.Matches(base, extension); };
    return (manyWords ? shortMatcher.Holds(Trimmed(base))
                      : std::any_of(wordPatterns.begin(), wordPatterns.end(), matches)) ||
           std::any_of(wildcardPatterns.begin(), wildcardPatterns.end(), matches);
  };
  auto eachItem = [&](const std::string& item) {
    if (shortNameMatches(item)) consider(item, std::nullopt, true);
  };
  std::vector<std::string> literals;
  for (const auto& p : wordPatterns) literals.push_back(p.Literal());
  for (const auto& p : wildcardPatterns) literals.push_back(p.Literal());
  const bool everyOneHasALiteral =
      !patterns.empty() && !manyWords &&
      std::none_of(literals.begin(), literals.end(), [](const std::string& l) { return l.empty(); });
  if (everyOneHasALiteral) {
    // Only the lines holding a pattern's plain characters can match: the
    // rest of the file is passed over at the speed of memchr. A word longer
    // than a base name matches none.
    std::erase_if(literals, [](const std::string& l) { return l.size() > 8; });
    if (!literals.empty()) {
      dos::Dos dos(folder);
      try {
        int handle = dos.Open(catalogue::kCatalogueFile, dos::OpenMode::Input);
        const int64_t cut = ScanLinesHolding(dos, handle, literals, [&](std::string_view line) {
          catalogue::TextSource source(line);
          while (!source.AtEnd()) eachItem(catalogue::ReadItemFrom(source));
        });
        dos.CloseAll();
        if (cut > 0)
          io.err << "pictdex: " << catalogue::kCatalogueFile << ": " << cut
                 << (cut == 1 ? " line is" : " lines are")
                 << " too long for a catalogue line and searched only in part; `pictdex check` shows where\n";
      } catch (const dos::RunError& e) {
        return FileError(io, catalogue::kCatalogueFile, e.number);
      }
    }
  } else if (!ForEachItem(folder, catalogue::kCatalogueFile, io, eachItem)) {
    return kTrouble;
  }

  for (const auto& [item, f] : found)
    for (int64_t i = 0; i < std::max<int64_t>(1, f.times); ++i) each(item, f.facts, facts);
  return found.empty() ? kNone : kOk;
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
  Facts facts(folder, io.err);
  // Where GIF.DB knows both copies, a copy is the same whole name (in any
  // case, as FAT compares names) and exact size, whatever their 8.3 names
  // ("Beach at noon.GIF" is BEACHA~1 on one disk and BEACHA~2 on another).
  // Elsewhere the catalogue is sorted by name, then size: the copies of one
  // picture stand together, so one group at a time is all that is held.
  std::string key, previous;
  struct Copy {
    std::string volume;
    std::optional<int64_t> size;  // exact, where GIF.DB knows it
  };
  std::vector<Copy> copies;
  struct Known {
    std::string picture;  // the first copy's name and size columns
    std::string longName;
    std::vector<std::string> volumes;
  };
  std::map<std::pair<std::string, int64_t>, Known> known;
  bool sorted = true;
  int64_t groups = 0;
  auto print = [&](std::string_view picture, const std::vector<std::string>& volumes, std::string_view longName) {
    // The catalogue's own columns: name, size, then each volume 11 wide.
    std::string line = catalogue::FixedText(picture, catalogue::kSizeColumn + catalogue::kSizeFieldWidth);
    for (const auto& v : volumes) line += "  " + catalogue::FixedText(v, 11);
    io.out << Printable(longName.empty() ? Trimmed(line) : line);
    if (!longName.empty()) io.out << "  " << PrintableUtf8(longName);
    io.out << '\n';
    ++groups;
  };
  auto flush = [&] {
    // Copies whose exact sizes differ are different pictures; a copy of
    // unknown exact size may be a copy of any of them. Copies all known are
    // compared by their whole names instead.
    std::set<int64_t> sizes;
    for (const auto& c : copies)
      if (c.size) sizes.insert(*c.size);
    std::vector<std::optional<int64_t>> kinds(sizes.begin(), sizes.end());
    if (kinds.empty()) kinds.push_back(std::nullopt);
    for (const auto& kind : kinds) {
      std::vector<std::string> volumes;
      bool unknown = false;
      for (const auto& c : copies)
        if (!c.size || !kind || *c.size == *kind) {
          unknown = unknown || !c.size;
          if (std::find(volumes.begin(), volumes.end(), c.volume) == volumes.end()) volumes.push_back(c.volume);
        }
      if (unknown && volumes.size() > 1) print(key, volumes, {});
    }
    copies.clear();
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
    Copy copy{std::string(catalogue::CatalogueLineVolume(item)), std::nullopt};
    if (auto whole = facts.Of(item); whole && !whole->longName.empty()) {
      copy.size = whole->size;
      Known& same = known[{dos::UpperAscii(whole->longName), whole->size}];
      if (same.volumes.empty()) {
        same.picture = std::string(picture);
        same.longName = whole->longName;
      }
      if (std::find(same.volumes.begin(), same.volumes.end(), copy.volume) == same.volumes.end())
        same.volumes.push_back(copy.volume);
    }
    copies.push_back(std::move(copy));
  });
  flush();
  for (const auto& [whole, same] : known)
    if (same.volumes.size() > 1) print(same.picture, same.volumes, same.longName);
  if (!ok) return kTrouble;
  if (!sorted)
    io.err << "pictdex: " << catalogue::kCatalogueFile
           << " is out of order, so some copies may not be found; `pictdex check` shows where\n";
  return groups ? kOk : kNone;
}

int Export(const Folder& folder, ExportFormat format, Io io) {
  auto cat = LocateCatalogue(folder, io);
  if (!cat.usable) return kTrouble;
  Facts facts(folder, io.err);
  // The same columns whatever the folder holds: the pictures' facts from
  // GIF.DB are empty (CSV) or null (JSON) where it does not know them, or
  // where there is no GIF.DB at all, so a script reads every export alike.
  bool json = format == ExportFormat::Json;
  if (json)
    io.out << "[";
  else
    io.out << "name,size_k,volume,long_name,folder,size,modified,width,height\r\n";
  bool first = true;
  auto each = [&](const std::string& item) {
    std::string_view name = catalogue::BaseNameOf(item);
    std::string volume(catalogue::CatalogueLineVolume(item));
    int64_t k = catalogue::KValue(item);
    std::optional<catalogue::PictureFacts> known = facts.Of(item);
    std::string modified;
    if (known && known->modified) {
      std::time_t t = static_cast<std::time_t>(*known->modified);
      std::tm tm{};
      char text[32];
      if (localtime_r(&t, &tm) && std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm)) modified = text;
    }
    if (json) {
      nlohmann::ordered_json line;
      line["name"] = JsonText(Trimmed(name));
      line["size_k"] = k;
      line["volume"] = JsonText(Trimmed(volume));
      // Every field typed; null where GIF.DB does not know it.
      line["long_name"] = known ? nlohmann::ordered_json(PrintableUtf8(known->longName, Encoding::Utf8)) : nullptr;
      line["folder"] = known ? nlohmann::ordered_json(PrintableUtf8(known->folder, Encoding::Utf8)) : nullptr;
      line["size"] = known ? nlohmann::ordered_json(known->size) : nullptr;
      line["modified"] = modified.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(modified);
      line["width"] = known && known->width ? nlohmann::ordered_json(*known->width) : nullptr;
      line["height"] = known && known->height ? nlohmann::ordered_json(*known->height) : nullptr;
      io.out << (first ? "\n  " : ",\n  ")
             << line.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
    } else {
      io.out << CsvField(Trimmed(name)) << ',' << k << ',' << CsvField(Trimmed(volume)) << ',';
      if (known) {
        io.out << CsvText(known->longName) << ',' << CsvText(known->folder) << ',' << known->size << ','
               << modified << ',';
        if (known->width) io.out << *known->width;
        io.out << ',';
        if (known->height) io.out << *known->height;
      } else {
        io.out << ",,,,,";
      }
      io.out << "\r\n";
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
  // A folder, image or device path is taken as `read` takes it: a drive
  // text ends in "/", so one is added where it is missing.
  if (!text.empty() && text.back() != '/' && text.back() != ':' && text.back() != '\\') text += '/';
  if (!printable || text.empty() || text.size() > 30) {
    io.err << "pictdex: not a drive: " << Printable(text)
           << " (a drive is A: or B:, or a folder, disk image or device, of at most 30 characters)\n";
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
