#pragma once
// res/help/*.toml: help topics as plain text. Each file gives the look of
// its help windows once ([window]) and then its topics ([[topic]]); the
// compiler wraps the paragraphs to the window's width.
#include <filesystem>
#include <map>

#include "resources/model.h"
#include "tools/pictdexrc/fault.h"

namespace pictdexrc {

struct HelpSource {
  int number = 0;
  resources::Topic topic;
  Origin where;
};

std::vector<HelpSource> LoadHelpFile(const std::filesystem::path& path);

// Fills paragraphs to `width` columns. A blank line separates paragraphs; a
// line that starts with a blank is kept as it stands (lists, tables), and so
// is a heading line, which starts with "# ".
std::vector<std::string> WrapText(const std::string& cp437Text, int width);

}  // namespace pictdexrc
