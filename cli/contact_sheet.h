#pragma once
// `pictdex export --format html`: one self-contained contact sheet of the
// thumbnails on standard output, grouped by volume.
#include "cli/commands.h"
#include "cli/facts.h"

namespace cli {

int ContactSheet(const Folder& folder, const FactFilter& filter, Io io);

// A text as HTML character data or attribute value.
std::string HtmlEscaped(std::string_view text);

}  // namespace cli
