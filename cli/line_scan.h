#pragma once
// Finding the few lines of a large catalogue file that may hold a word, at the
// speed of memchr: the file is read in large blocks and only lines that hold
// one of the words (ASCII case ignored) are handed on. Items never cross a
// line feed, so a line without the word cannot yield an item that has it.
// Memory stays one block whatever the file holds: a line longer than a block
// (no sound line is) is handed on cut to the block, and the rest of it is
// passed over.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"

namespace cli {

// Calls `onLine` with every physical line (its LF included) holding one of
// `words` (none of them empty), in file order, from the open input file
// `handle` to its end. Read failures are thrown as the view's RunError.
// Returns how many lines were cut.
int64_t ScanLinesHolding(dos::Dos& dos, int handle, const std::vector<std::string>& words,
                         const std::function<void(std::string_view line)>& onLine,
                         size_t blockSize = size_t{4} << 20);

}  // namespace cli
