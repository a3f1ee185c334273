#pragma once
// Run-length coding of a topic's attribute and character streams. An item is
// either a literal byte or a run: the escape, the value and a 16-bit count.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace resources {

constexpr uint8_t kAttrEscape = 136;
constexpr uint8_t kCharEscape = 28;

// Decodes `stream` into `cells` cells. Cells the stream leaves undescribed
// keep `fill`. Cells past `cells` but within `allowed` are dropped: they are
// the rows a too-large window loses. A stream that describes more than
// `allowed` cells, or ends inside a run, is damaged: nothing is returned.
std::optional<std::vector<uint8_t>> DecodeRle(std::span<const uint8_t> stream, uint8_t escape,
                                              size_t cells, size_t allowed, uint8_t fill);

}  // namespace resources
