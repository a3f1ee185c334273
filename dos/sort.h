#pragma once
// The SORT filter: whole lines in ascending byte order (bytes unsigned, a
// line before a longer one that begins with it). Lines end at LF, a CR
// before the LF is not part of the line; every line goes out with CR LF.
#include <functional>
#include <span>
#include <string_view>

namespace dos {

// Whether line `a` goes before line `b` (both without their line ends).
bool SortsBefore(std::string_view a, std::string_view b);

// Sorted lines of `text`, handed to `out` in pieces of about a megabyte.
// Input that is a few sorted runs (a sorted catalogue with sorted new lines
// after it) is merged in one pass; anything else is sorted.
void SortLines(std::string_view text, const std::function<void(std::string_view)>& out);

}  // namespace dos

namespace dos {

// The lines of a sorted text in which every line ends in CR LF, with the
// sorted lines of `added` (in the same form) merged in: what SortLines gives
// for the two texts one after the other. The text comes in pieces through
// `next`, which fills its buffer and returns how much (0 at the end); false
// when the text turns out not to be so (out of order, a line without CR LF),
// and then what was written is to be thrown away.
bool MergeSortedStream(const std::function<size_t(std::span<char>)>& next, std::string_view added,
                       const std::function<void(std::string_view)>& out);

}  // namespace dos
