#pragma once
// Finding the few lines of a large catalogue file that may hold a word, at the
// speed of memchr: the file is read in large blocks and only lines that hold
// one of the words (ASCII case ignored) are handed on. Items never cross a
// line feed, so a line without the word cannot yield an item that has it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Calls `onLine` with every physical line (its LF included) holding one of
// `words` (none of them empty), in file order. Returns 0 or an errno.
int ScanLinesHolding(const std::filesystem::path& path, const std::vector<std::string>& words,
                     const std::function<void(std::string_view line)>& onLine,
                     size_t blockSize = size_t{4} << 20);

}  // namespace cli
