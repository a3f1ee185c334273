#pragma once
// GIF.DB as the command line uses it: the whole names, exact sizes, dates and
// picture sizes beside the catalogue lines, and the filters of `find` on
// them. A GIF.DB that is missing, damaged, locked or of a schema this
// program does not know is said once on the error stream; the answer then
// comes from GIF.CAT alone.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/facts_store.h"
#include "cli/commands.h"

namespace cli {

// "2000000", "500k", "2.5M", "1G" (thousands, as the catalogue counts them).
std::optional<int64_t> ParseSize(std::string_view text);
// "2024-07-05": the first second of that local day.
std::optional<int64_t> ParseDate(std::string_view text);
// "1024x768".
std::optional<std::pair<int, int>> ParseDimensions(std::string_view text);

struct FactFilter {
  std::optional<int64_t> larger, smaller;  // bytes, exclusive
  std::optional<int64_t> since, until;     // from the first second of `since` to the last of `until`
  std::optional<std::pair<int, int>> atLeast;
  std::optional<std::string> volume;  // a volume's name (code page 437), in any case
  bool OnFacts() const { return larger || smaller || since || until || atLeast; }
  // A picture of these facts passes.
  bool Passes(const catalogue::PictureFacts& f) const;
  // A catalogue line without facts passes on its k value alone; it fails a
  // date or picture-size test, since nothing is known of them.
  bool PassesWithoutFacts(int64_t kValue) const;
  bool VolumePasses(std::string_view volumeName) const;
};

class Facts {
 public:
  // Opens the folder's GIF.DB for reading, when there is one.
  Facts(const Folder& folder, std::ostream& err);
  bool Usable() const { return store_ != nullptr; }
  // Volumes with rows: their lines are looked up; others have no facts.
  bool HasRows(std::string_view volumeName) const { return volumes_.count(std::string(volumeName)) > 0; }
  catalogue::FactsStore* Store() { return store_.get(); }
  // The facts of a catalogue line, when GIF.DB has its row.
  std::optional<catalogue::PictureFacts> Of(std::string_view catalogueLine);
  // Only these volumes' rows count: a copy of the program that knows
  // nothing of GIF.DB may have deleted the others from the catalogue.
  void KeepVolumes(const std::set<std::string>& catalogued);
  // A failure met after opening, said once.
  void Complain(const std::string& what);

 private:
  // Only volumes whose rows GIF.CAT agrees with keep them.
  void KeepInStep(const Folder& folder, const std::map<std::string, std::string>& marks);

  std::ostream& err_;
  std::unique_ptr<catalogue::FactsStore> store_;
  std::set<std::string> volumes_;
  bool complained_ = false;
};

// The picture facts that follow a catalogue line in `find`'s answer:
// exact size, date, width x height, then folder and whole name.
std::string FactsText(const catalogue::PictureFacts& f);

// One CSV field of such a text.
std::string CsvText(std::string_view utf8);

// The path of the picture inside its volume: folder/long name.
std::string PicturePath(const catalogue::PictureFacts& f);

}  // namespace cli
