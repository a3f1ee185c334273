#pragma once
// The SORT filter: whole lines in ascending byte order (bytes unsigned, a
// line before a longer one that begins with it). Lines end at LF, a CR
// before the LF is not part of the line; every line goes out with CR LF.
#include <functional>
#include <string_view>

namespace dos {

// Sorted lines of `text`, handed to `out` in pieces of about a megabyte.
// Input that is a few sorted runs (a sorted catalogue with sorted new lines
// after it) is merged in one pass; anything else is sorted.
void SortLines(std::string_view text, const std::function<void(std::string_view)>& out);

}  // namespace dos
