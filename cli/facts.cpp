/*
 * Parses the size, date and dimension arguments of `find`, tests picture facts against a
 * FactFilter, and wraps the GIF.DB store. Facts opens the store once, records which volumes have
 * rows, and drops every volume whose stored mark differs from a digest of that volume's GIF.CAT
 * lines. A FactsError, whether at opening or at a lookup, resets the store and empties the
 * volumes, so later lookups give nullopt and answers come from the catalogue line alone. FactsText
 * and PicturePath format facts for `find`'s output.
 */
#include "cli/facts.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "cli/text_out.h"
#include "dos/names.h"

namespace cli {
namespace {

std::string Trimmed(std::string_view text) { return catalogue::WithoutTrailingBlanks(text); }

// The whole text must be one non-negative decimal number. from_chars rejects an empty text, a
// leading '+' or space, and trailing bytes such as "12a", because end must reach the last byte.
std::optional<int64_t> Whole(std::string_view text) {
  int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
  return n;
}

}  // namespace

// For example, "2.5M" sets unit to 1,000,000 and whole "2" gives 2,000,000. Part "5" gives scale
// 10 and adds 5*1,000,000/10 = 500,000, so the result is 2,500,000. A fraction is accepted only
// with a unit and with at most 9 digits. Digits finer than one byte are dropped by the integer
// division.
std::optional<int64_t> ParseSize(std::string_view text) {
  int64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k': case 'K': unit = 1000; break;
      case 'm': case 'M': unit = 1000 * 1000; break;
      case 'g': case 'G': unit = 1000 * 1000 * 1000; break;
      default: break;
    }
    if (unit != 1) text.remove_suffix(1);
  }
  // One decimal part at most, as the catalogue shows sizes ("2.9M").
  auto dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::optional<int64_t> n = Whole(whole);
  // The limit keeps whole*unit at or below 2^53; "10000000G" is therefore rejected.
  if (!n || whole.empty() || *n > (int64_t{1} << 53) / unit) return std::nullopt;
  int64_t bytes = *n * unit;
  if (dot != std::string_view::npos) {
    std::string_view part = text.substr(dot + 1);
    if (part.empty() || part.size() > 9 || unit == 1 || !Whole(part)) return std::nullopt;
    int64_t scale = 1;
    for (size_t i = 0; i < part.size(); ++i) scale *= 10;
    bytes += *Whole(part) * unit / scale;
  }
  return bytes;
}

// Only the exact "YYYY-MM-DD" shape is accepted. With tm_isdst set to -1, mktime decides daylight
// saving itself, and the result is local midnight of that day.
std::optional<int64_t> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto y = Whole(text.substr(0, 4)), m = Whole(text.substr(5, 2)), d = Whole(text.substr(8, 2));
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  std::tm tm{};
  tm.tm_year = static_cast<int>(*y) - 1900;
  tm.tm_mon = static_cast<int>(*m) - 1;
  tm.tm_mday = static_cast<int>(*d);
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  // mktime moves 31 February on to March: such a date is no date.
  if (t == -1 || tm.tm_mday != static_cast<int>(*d)) return std::nullopt;
  return static_cast<int64_t>(t);
}

// The text is split at the first x or X, and both sides must be non-empty decimals of at most
// 65535. "1024x768" gives (1024, 768); "x768" and "1024x" fail.
std::optional<std::pair<int, int>> ParseDimensions(std::string_view text) {
  auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto w = Whole(text.substr(0, x)), h = Whole(text.substr(x + 1));
  if (!w || !h || x == 0 || x + 1 == text.size() || *w > 65535 || *h > 65535) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(*w), static_cast<int>(*h));
}

// With no volume set, every volume passes. Otherwise both names are compared after trimming
// trailing blanks and upper-casing ASCII; the filter's name first goes through
// catalogue::VolumeName.
bool FactFilter::VolumePasses(std::string_view volumeName) const {
  // Regardless of case, as DOS compares names.
  return !volume ||
         dos::UpperAscii(Trimmed(volumeName)) == dos::UpperAscii(Trimmed(catalogue::VolumeName(*volume)));
}

bool FactFilter::Passes(const catalogue::PictureFacts& f) const {
  if (!VolumePasses(f.volume)) return false;
  if (larger && !(f.size > *larger)) return false;
  if (smaller && !(f.size < *smaller)) return false;
  // Any date bound rejects a picture whose time is unknown.
  if ((since || until) && !f.modified) return false;
  if (since && *f.modified < *since) return false;
  // until is local midnight of its day, so a picture passes up to 86,400 seconds after it. With
  // until on 5 July, the limit is 00:00 on 6 July on a 24-hour day.
  if (until && *f.modified >= *until + 24 * 60 * 60) return false;
  // atLeast needs both the width and the height known, each at or above its bound.
  if (atLeast && !(f.width && f.height && *f.width >= atLeast->first && *f.height >= atLeast->second))
    return false;
  return true;
}

// For example, larger=500000 and a k value of 500: 500*1000 > 500000 is false, so the line fails.
bool FactFilter::PassesWithoutFacts(int64_t kValue) const {
  if (since || until || atLeast) return false;
  // The line's k value is what the catalogue knows of its size.
  if (larger && !(kValue * 1000 > *larger)) return false;
  if (smaller && !(kValue * 1000 < *smaller)) return false;
  return true;
}

// With no GIF.DB in the folder, store_ stays null and Usable() is false. An open store whose
// Volumes() is empty skips KeepInStep.
Facts::Facts(const Folder& folder, std::ostream& err) : err_(err) {
  auto name = dos::FindNoCase(folder, catalogue::kFactsFile);
  if (!name) return;  // a catalogue made before GIF.DB, or by an older copy of the program
  try {
    store_ = catalogue::FactsStore::Open((folder / *name).string(), catalogue::FactsStore::Access::Read);
    volumes_ = store_->Volumes();
    if (!volumes_.empty()) KeepInStep(folder, store_->Marks());
  } catch (const catalogue::FactsError& e) {
    store_.reset();
    volumes_.clear();
    Complain(e.what());
  }
}

// Reads GIF.CAT through the DOS layer and feeds each line of a volume with rows into that volume's
// digest, in file order. A volume stays only when its stored mark equals the digest text. Every
// other volume is erased and named in one message on err_.
void Facts::KeepInStep(const Folder& folder, const std::map<std::string, std::string>& marks) {
  std::map<std::string, catalogue::LinesDigest> digests;
  try {
    dos::Dos dos(folder);
    catalogue::CatalogueFiles files(dos);
    if (files.Exists(catalogue::kCatalogueFile)) {
      const int handle = files.Open(catalogue::kCatalogueFile, dos::OpenMode::Input);
      while (!files.AtEnd(handle)) {
        const std::string item = files.ReadItem(handle);
        const std::string volume(catalogue::CatalogueLineVolume(item));
        if (volumes_.count(volume)) digests[volume].Add(item);
      }
      files.CloseAll();
    }
  } catch (const dos::RunError&) {
    volumes_.clear();  // the command says what is wrong with GIF.CAT
    return;
  }
  std::string outOfStep;
  for (auto it = volumes_.begin(); it != volumes_.end();) {
    const auto mark = marks.find(*it);
    // operator[] makes an empty digest for a volume that has no lines in GIF.CAT. A volume with no
    // mark at all is always dropped.
    if (mark != marks.end() && mark->second == digests[*it].Text()) {
      ++it;
      continue;
    }
    outOfStep += (outOfStep.empty() ? "" : ", ") + Printable(catalogue::WithoutTrailingBlanks(*it));
    it = volumes_.erase(it);
  }
  if (!outOfStep.empty())
    err_ << "pictdex: " << catalogue::kFactsFile << ": the rows of " << outOfStep << " are out of step with "
         << catalogue::kCatalogueFile << "; answering for them from " << catalogue::kCatalogueFile
         << " alone (`pictdex check --repair` drops them)\n";
}

void Facts::Complain(const std::string& what) {
  // std::exchange returns the earlier value, so only the first call writes.
  if (std::exchange(complained_, true)) return;
  err_ << "pictdex: " << catalogue::kFactsFile << ": " << what
       << "; answering from " << catalogue::kCatalogueFile << " alone\n";
}

// The store is queried with the whole line, its first eight bytes trimmed of trailing blanks, and
// its volume. Once a FactsError has reset the store, each later call returns nullopt at once.
std::optional<catalogue::PictureFacts> Facts::Of(std::string_view line) {
  if (!store_) return std::nullopt;
  std::string_view volume = catalogue::CatalogueLineVolume(line);
  if (!HasRows(volume)) return std::nullopt;
  try {
    return store_->OfLine(line, Trimmed(line.substr(0, std::min<size_t>(8, line.size()))), volume);
  } catch (const catalogue::FactsError& e) {
    store_.reset();
    volumes_.clear();
    Complain(e.what());
  }
  return std::nullopt;
}

void Facts::KeepVolumes(const std::set<std::string>& catalogued) {
  std::erase_if(volumes_, [&](const std::string& v) { return !catalogued.count(v); });
}

std::string PicturePath(const catalogue::PictureFacts& f) {
  return f.folder.empty() ? f.longName : f.folder + "/" + f.longName;
}

std::string CsvText(std::string_view utf8) { return CsvQuoted(PrintableUtf8(utf8, Encoding::Utf8)); }

// Fixed-width columns: the size right-aligned in 10, the date in 16 characters or 16 blanks, and
// the dimensions right-aligned in 11. For example, "1024x768" has 8 characters and gets 3 blanks
// in front. A date is used only when strftime wrote exactly 16 characters, so the columns stay
// aligned.
std::string FactsText(const catalogue::PictureFacts& f) {
  char size[24];
  std::snprintf(size, sizeof size, "%10lld", static_cast<long long>(f.size));
  std::string date = "                ";
  if (f.modified) {
    std::time_t t = static_cast<std::time_t>(*f.modified);
    std::tm tm{};
    char text[32];
    if (localtime_r(&t, &tm) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm) == 16) date = text;
  }
  std::string dims = f.width && f.height ? std::to_string(*f.width) + "x" + std::to_string(*f.height) : "";
  dims.insert(0, dims.size() < 11 ? 11 - dims.size() : 0, ' ');
  return std::string(size) + "  " + date + "  " + dims + "  " + PrintableUtf8(PicturePath(f));
}

}  // namespace cli
