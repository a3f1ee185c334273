// `check`: the catalogue files line by line as an editor numbers them, what
// each line reads as by the reading rule, and whether the volume file agrees
// with the catalogue lines.
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include <algorithm>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <memory>
#include <ostream>
#include <sstream>

#include "catalogue/facts_store.h"
#include "catalogue/file_names.h"
#include "catalogue/lines.h"
#include "catalogue/reading_rule.h"
#include "catalogue/journal.h"
#include "catalogue/size_units.h"
#include "cli/commands.h"
#include "cli/file_errors.h"
#include "cli/folder_hold.h"
#include "cli/line_reader.h"
#include "cli/text_out.h"
#include "dos/names.h"

namespace cli {
namespace {

// Past this many faults in one file the rest are counted, not listed.
constexpr int64_t kListedFaults = 1000;

class Report {
 public:
  explicit Report(Io io) : io_(io) {}
  void Fault(std::string_view file, int64_t line, const std::string& what) {
    ++faults_;
    if (++perFile_[std::string(file)] > kListedFaults) return;
    io_.out << file;
    if (line > 0) io_.out << ':' << line;
    io_.out << ": " << what << '\n';
  }
  int64_t Faults() const { return faults_; }
  void Close() {
    for (const auto& [file, n] : perFile_)
      if (n > kListedFaults) io_.out << file << ": " << n - kListedFaults << " more faults not listed\n";
  }

 private:
  Io io_;
  int64_t faults_ = 0;
  std::map<std::string, int64_t> perFile_;
};

// Blanks then digits filling the field: a number as the files write them.
bool RightAlignedNumber(std::string_view field, bool mayBeBlank) {
  size_t digits = field.find_first_not_of(' ');
  if (digits == std::string_view::npos) return mayBeBlank;
  return std::all_of(field.begin() + digits, field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsUnit(char c) { return c != 0 && std::string_view("kMGTPE").find(c) != std::string_view::npos; }

// A figure as the program writes it, without the blanks that align it.
std::string Shown(std::string_view field) {
  size_t from = field.find_first_not_of(' ');
  return from == std::string_view::npos ? std::string() : std::string(field.substr(from));
}

bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

std::string Quoted(std::string_view name) { return "\"" + Printable(name) + "\""; }

// The items the program reads from one physical line (LF included).
std::vector<std::string> ItemsOf(std::string_view line) {
  std::vector<std::string> items;
  catalogue::TextSource source(line);
  while (!source.AtEnd()) items.push_back(catalogue::ReadItemFrom(source));
  return items;
}

// What is wrong with the shape of one physical line: its quotes and line end.
// Gives the text inside the quotes when they are right. A quote inside that
// splits the line into `items` items has been said already, once.
std::optional<std::string_view> QuotedText(std::string_view line, size_t items,
                                           const std::function<void(const std::string&)>& fault) {
  std::string_view body = line;
  if (body.ends_with('\n')) {
    body.remove_suffix(1);
    if (body.ends_with('\r'))
      body.remove_suffix(1);
    else
      fault("ends in LF alone, not CR LF");
  } else {
    fault("has no line end");
  }
  if (body.size() < 2 || body.front() != '"' || body.back() != '"') {
    fault("is not a quoted text");
    return std::nullopt;
  }
  body = body.substr(1, body.size() - 2);
  if (body.find('"') != std::string_view::npos) {
    if (items <= 1) fault("has a quote inside its text");
    return std::nullopt;
  }
  return body;
}

void CatalogueLineFaults(std::string_view t, const std::function<void(const std::string&)>& fault) {
  if (t.size() != catalogue::kCatalogueLineWidth) {
    fault("is " + std::to_string(t.size()) + " characters long, not 27");
    return;
  }
  if (t[0] == ' ') fault("has no name starting in column 1");
  if (t.substr(8, 2) != "  ") fault("columns 9-10 are not blank");
  // Only the size the program writes for some file: one form for each size.
  const std::string_view size = catalogue::SizeFieldOf(t);
  const char unit = size[3];
  const bool sizeWritten = IsUnit(unit) ? catalogue::SizeFieldOfK(catalogue::SizeFieldK(size)) == size
                                        : RightAlignedNumber(size.substr(0, 3), true);
  if (!sizeWritten) fault(std::string("columns 11-13 are not a size in ") + (IsUnit(unit) ? unit : 'k'));
  if (!IsUnit(unit)) fault("column 14 is not k, M, G or a larger unit");
  if (t.substr(14, 2) != "  ") fault("columns 15-16 are not blank");
  if (t[16] == ' ') fault("has no volume name starting in column 17");
  if (HasControl(t)) fault("holds a control character");
}

void VolumeLineFaults(std::string_view t, const std::function<void(const std::string&)>& fault) {
  if (t.size() != catalogue::kVolumeLineWidth) {
    fault("is " + std::to_string(t.size()) + " characters long, not 26");
    return;
  }
  if (t[0] == ' ') fault("has no volume name starting in column 1");
  if (t.substr(11, 2) != "  ") fault("columns 12-13 are not blank");
  const std::string_view total = catalogue::TotalFieldOf(t);
  const char unit = total[6];
  const bool unitPlaced = total[5] == ' ' && IsUnit(unit) && t.substr(20, 2) == "  ";
  const bool totalWritten = unitPlaced ? catalogue::TotalField(catalogue::TotalFieldK(total)) == total
                                       : RightAlignedNumber(total.substr(0, 5), false);
  if (!totalWritten) fault(std::string("columns 14-18 are not a size in ") + (unitPlaced ? unit : 'k'));
  if (!unitPlaced) fault("columns 19-22 are not \" k  \" nor a larger unit");
  const std::string_view count = catalogue::CountFieldOf(t);
  if (catalogue::CountField(catalogue::CountFieldValue(count)) != count)
    fault("columns 23-26 are not a file count");
  if (HasControl(t)) fault("holds a control character");
}

struct Tally {
  int64_t files = 0, sizeK = 0, firstLine = 0;
  catalogue::LinesDigest digest;  // of the volume's lines, for GIF.DB's marks
};

template <class OnLine>
void CheckLines(LineReader& reader, std::string_view name, Report& report, OnLine&& onLine) {
  std::string line, previous;
  int64_t number = 0;
  bool havePrevious = false;
  while (reader.Next(line)) {
    ++number;
    auto fault = [&](const std::string& what) { report.Fault(name, number, what); };
    if (reader.Cut())
      fault("is longer than " + std::to_string(reader.Longest()) +
            " characters; the rest of it is passed over");
    auto items = ItemsOf(line);
    // A bare LF is a line the program reads as one empty item.
    if (items.empty()) items.emplace_back();
    if (items.size() > 1)
      fault("reads as " + std::to_string(items.size()) +
            " items, so every line after it is read out of step");
    // SORT's order: whole lines without their line end, bytes unsigned.
    std::string_view sortable = line;
    while (!sortable.empty() && (sortable.back() == '\n' || sortable.back() == '\r'))
      sortable.remove_suffix(1);
    if (havePrevious && sortable < std::string_view(previous))
      fault("is out of order: it sorts before line " + std::to_string(number - 1));
    previous.assign(sortable);
    havePrevious = true;
    onLine(number, line, items, fault);
  }
}

// Reads one file's physical lines: their shape, order and items. Only a
// regular file is read, and a line of any length in bounded memory.
template <class OnLine>
bool ScanLines(dos::Dos& dos, std::string_view name, Io io, Report& report, OnLine&& onLine) {
  try {
    LineReader reader(dos, dos.Open(name, dos::OpenMode::Input));
    CheckLines(reader, name, report, onLine);
    dos.CloseAll();
  } catch (const dos::RunError& e) {
    FileError(io, name, e.number);
    return false;
  }
  return true;
}

}  // namespace

int Check(const Folder& folder, Io io) { return Check(folder, false, io); }

namespace {

// GIF.DB holds rows for a volume only while GIF.VOL holds the volume, and
// then one row a catalogue line. With `repair`, rows of volumes that are
// gone are dropped, and a file that cannot be read is put aside.
void CheckFacts(const Folder& folder, const std::map<std::string, int64_t>& filesOfVolume,
                const std::map<std::string, std::string>& digests, bool repair, Report& report, Io io) {
  auto name = dos::FindNoCase(folder, catalogue::kFactsFile);
  if (!name) return;
  const std::string file(catalogue::kFactsFile);
  std::unique_ptr<catalogue::FactsStore> store;
  try {
    store = catalogue::FactsStore::Open((folder / *name).string(), repair ? catalogue::FactsStore::Access::Write
                                                                          : catalogue::FactsStore::Access::Read);
  } catch (const catalogue::FactsNewer& e) {
    // A newer program reads it: reported, and left as it is.
    report.Fault(file, 0, e.what() + std::string(repair ? "; left as it is for the newer program" : ""));
    return;
  } catch (const catalogue::FactsNotAFile& e) {
    report.Fault(file, 0, e.what() + std::string(repair ? "; left as it is" : ""));
    return;
  } catch (const catalogue::FactsError& e) {
    std::string what = e.what();
    bool locked = what.find("locked") != std::string::npos || what.find("busy") != std::string::npos;
    if (repair && !locked) {
      // Under a name not in use: one put aside before is never replaced.
      for (int n = 0; n < 1000; ++n) {
        const std::string aside = file + ".BAD" + (n == 0 ? "" : "." + std::to_string(n));
        if (::renameat2(AT_FDCWD, (folder / *name).c_str(), AT_FDCWD, (folder / aside).c_str(),
                        RENAME_NOREPLACE) == 0) {
          io.out << file << ": " << what << "; put aside as " << aside
                 << "; the whole names of the pictures catalogued so far could not be saved\n";
          return;
        }
        if (errno != EEXIST) break;
      }
    }
    report.Fault(file, 0, what + (repair ? "; could not repair it" : ""));
    return;
  }
  try {
    std::map<std::string, int64_t> rows = store->RowCounts();
    std::set<std::string> keep;
    for (const auto& [volume, files] : filesOfVolume) keep.insert(volume);
    for (const auto& [volume, count] : rows) {
      std::string shown = Quoted(catalogue::WithoutTrailingBlanks(volume));
      auto v = filesOfVolume.find(volume);
      if (v == filesOfVolume.end()) {
        if (!repair)
          report.Fault(file, 0, "volume " + shown + " has " + std::to_string(count) + " rows but no line in " +
                                    std::string(catalogue::kVolumeFile) + "; `pictdex check --repair` drops them");
      } else if (v->second >= 0 && v->second != count) {
        report.Fault(file, 0, "volume " + shown + " has " + std::to_string(count) + " rows; " +
                                  std::string(catalogue::kVolumeFile) + " says " + std::to_string(v->second) +
                                  " files" + (repair ? "; could not repair it" : ""));
      }
    }
    // Rows written for other lines than GIF.CAT holds of their volume now
    // (a change that could not write GIF.DB) are never shown as current.
    const std::map<std::string, std::string> marks = store->Marks();
    for (const auto& [volume, mark] : marks) {
      if (!filesOfVolume.count(volume)) continue;
      const auto digest = digests.find(volume);
      if (mark == (digest == digests.end() ? catalogue::LinesDigest().Text() : digest->second)) continue;
      const std::string shown = Quoted(catalogue::WithoutTrailingBlanks(volume));
      if (!repair) {
        report.Fault(file, 0, "the rows of volume " + shown + " are out of step with " +
                                  std::string(catalogue::kCatalogueFile) + "; `pictdex check --repair` drops them");
        continue;
      }
      keep.erase(volume);
    }
    if (repair)
      for (const auto& volume : store->DropVolumesNotIn(keep))
        io.out << file << ": dropped the rows of volume " << Quoted(catalogue::WithoutTrailingBlanks(volume))
               << (filesOfVolume.count(volume) ? ", which are out of step with " + std::string(catalogue::kCatalogueFile)
                                               : ", which " + std::string(catalogue::kVolumeFile) + " does not hold")
               << "\n";
  } catch (const catalogue::FactsError& e) {
    report.Fault(file, 0, e.what() + std::string(repair ? "; could not repair it" : ""));
  }
}

}  // namespace

int Check(const Folder& folder, bool repair, Io io) {
  auto find = [&](std::string_view name) { return dos::FindNoCase(folder, name).has_value(); };
  bool cat = find(catalogue::kCatalogueFile);
  bool vol = find(catalogue::kVolumeFile);
  bool cfg = find(catalogue::kSettingsFile);
  dos::Dos dos(folder);
  if (!cat && !vol && !cfg) return NoCatalogue(io, folder);
  // The files as they stand between two changes; a change cut short is one
  // fault, not the many its half-written files would show.
  std::optional<dos::Dos::Hold> hold = HoldFolder(folder, HoldFor::Checking, io);
  if (!hold) return kTrouble;
  cat = find(catalogue::kCatalogueFile);
  vol = find(catalogue::kVolumeFile);
  cfg = find(catalogue::kSettingsFile);
  Report report(io);
  if (find(catalogue::kJournalFile)) {
    report.Fault(catalogue::kJournalFile, 0,
                 "a change of the catalogue was cut short; the next start of pictdex (or any"
                 " command but check) finishes it, and the files are checked after that");
    report.Close();
    io.out << "1 fault\n";
    return kNone;
  }
  if (!cfg)
    report.Fault(catalogue::kSettingsFile, 0,
                 "is missing, so the program will not start; `pictdex init` writes one");

  std::map<std::string, Tally> tallies;
  int64_t catalogueLines = 0;
  if (cat) {
    bool ok = ScanLines(dos, catalogue::kCatalogueFile, io, report,
                        [&](int64_t number, std::string_view line, const auto& items, auto& fault) {
                          ++catalogueLines;
                          auto text = QuotedText(line, items.size(), fault);
                          if (text) CatalogueLineFaults(*text, fault);
                          // A line that is no quoted text has had its fault: its
                          // pieces are no volume's lines to count again.
                          if (!text) return;
                          for (const auto& item : items) {
                            Tally& t = tallies[std::string(catalogue::CatalogueLineVolume(item))];
                            if (!t.firstLine) t.firstLine = number;
                            ++t.files;
                            t.sizeK += catalogue::KValue(item);
                            t.digest.Add(item);
                          }
                        });
    if (!ok) return kTrouble;
  }

  struct VolumeEntry {
    int64_t line;
    std::string files, size;  // as the line says them, in their units
  };
  std::map<std::string, VolumeEntry> volumes;
  int64_t volumeLines = 0;
  if (vol) {
    bool ok = ScanLines(dos, catalogue::kVolumeFile, io, report,
                        [&](int64_t number, std::string_view line, const auto& items, auto& fault) {
                          auto text = QuotedText(line, items.size(), fault);
                          if (number == 1) {
                            if (!text || *text != catalogue::HeaderLine())
                              fault("is not the header line of 26 blanks");
                            return;
                          }
                          ++volumeLines;
                          if (text) VolumeLineFaults(*text, fault);
                          const std::string& item = items.front();
                          std::string name(catalogue::VolumeLineName(item));
                          auto [at, fresh] = volumes.try_emplace(
                              name, VolumeEntry{number,
                                                catalogue::CountField(catalogue::CountFieldValue(
                                                    catalogue::CountFieldOf(item))),
                                                catalogue::TotalField(catalogue::TotalFieldK(
                                                    catalogue::TotalFieldOf(item)))});
                          if (!fresh)
                            fault("volume " + Quoted(catalogue::WithoutTrailingBlanks(name)) +
                                  " has a line already, line " + std::to_string(at->second.line));
                        });
    if (!ok) return kTrouble;
  } else if (cat) {
    report.Fault(catalogue::kVolumeFile, 0, "is missing, yet there is a catalogue");
  }

  if (!cat && volumeLines > 0)
    report.Fault(catalogue::kVolumeFile, 0,
                 "lists " + std::to_string(volumeLines) +
                     " volumes, yet there is no catalogue; the program will empty it");
  if (cat && vol) {
    for (const auto& [name, v] : volumes) {
      auto t = tallies.find(name);
      // The figures the program would write for the lines there are.
      const std::string files = catalogue::CountField(t == tallies.end() ? 0 : t->second.files);
      const std::string size = catalogue::TotalField(t == tallies.end() ? 0 : t->second.sizeK);
      if (files != v.files || size != v.size)
        report.Fault(catalogue::kVolumeFile, v.line,
                     "volume " + Quoted(catalogue::WithoutTrailingBlanks(name)) + " says " +
                         Shown(v.files) + " files of " + Shown(v.size) + "; " +
                         std::string(catalogue::kCatalogueFile) + " holds " + Shown(files) +
                         " files of " + Shown(size));
    }
    for (const auto& [name, t] : tallies)
      if (!volumes.contains(name))
        report.Fault(catalogue::kCatalogueFile, t.firstLine,
                     "volume " + Quoted(catalogue::WithoutTrailingBlanks(name)) + " has " +
                         std::to_string(t.files) + (t.files == 1 ? " catalogue line" : " catalogue lines") + " but no line in " +
                         std::string(catalogue::kVolumeFile));
  }
  std::map<std::string, int64_t> filesOfVolume;
  // A count in thousands ("12k") is no exact number of rows to compare with.
  for (const auto& [name, v] : volumes)
    filesOfVolume[name] = v.files.ends_with('k') ? -1 : catalogue::CountFieldValue(v.files);
  std::map<std::string, std::string> digests;
  for (const auto& [name, t] : tallies) digests[name] = t.digest.Text();
  CheckFacts(folder, filesOfVolume, digests, repair, report, io);
  report.Close();
  if (report.Faults() == 0) {
    io.out << "sound: " << catalogueLines << " catalogue lines, " << volumeLines << " volumes\n";
    return kOk;
  }
  io.out << report.Faults() << (report.Faults() == 1 ? " fault" : " faults") << "\n";
  return kNone;
}

}  // namespace cli
