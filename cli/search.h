#pragma once
// The search behind `find`, `show` and the contact sheet: the catalogue lines
// that match the patterns (on the 8.3 name, and on the whole name where
// GIF.DB keeps it) and pass the filters, in catalogue order, each as often
// as GIF.CAT holds it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/facts_store.h"
#include "cli/commands.h"
#include "cli/facts.h"

namespace cli {

using EachFound = std::function<void(const std::string& item, const std::optional<catalogue::PictureFacts>& facts,
                                     Facts& all)>;
// No patterns: every line that passes the filters. Gives the exit status.
int Search(const Folder& folder, const std::vector<std::string>& patterns, const FactFilter& filter, Io io,
           const EachFound& each);

// A line found as `find` writes it: the catalogue line, then its facts where known.
std::string FoundLine(const std::string& item, const std::optional<catalogue::PictureFacts>& known);

}  // namespace cli
