#pragma once
// `pictdex show`: find's lines, each with its thumbnail drawn in the terminal.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/facts.h"

namespace cli {

struct ShowOptions {
  std::string format;  // "", symbols, sixels, kitty or iterm ("": as the terminal speaks)
  std::string colors;  // "", none, 16, 256 or full ("": as the terminal has them)
  std::optional<std::pair<int, int>> size;  // in cells; else the terminal's
  bool terminal = false;                    // standard output is a terminal
};

int Show(const Folder& folder, const std::vector<std::string>& patterns, const FactFilter& filter,
         const ShowOptions& options, Io io);

}  // namespace cli
