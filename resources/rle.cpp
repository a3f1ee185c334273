// Both directions of the streams' run-length coding.
#include "resources/rle.h"

#include <algorithm>

#include "resources/byte_reader.h"
#include "resources/writer.h"

namespace resources {

std::optional<std::vector<uint8_t>> DecodeRle(std::span<const uint8_t> stream, uint8_t escape,
                                              size_t cells, size_t allowed, uint8_t fill) {
  std::vector<uint8_t> out(cells, fill);
  ByteReader in(stream);
  size_t next = 0;  // cells described so far
  while (in.Remaining() > 0) {
    uint8_t value = in.U8();
    size_t count = 1;
    if (value == escape) {
      value = in.U8();
      count = in.U16();
      if (!in.Ok()) return std::nullopt;
    }
    if (count > allowed - next) return std::nullopt;
    if (next < cells) std::fill_n(out.begin() + next, std::min(count, cells - next), value);
    next += count;
  }
  return out;
}

std::vector<uint8_t> EncodeRle(std::span<const uint8_t> cells, uint8_t escape) {
  // A run costs four bytes, so only five or more equal cells gain by one; the
  // escape byte itself can only ever be stored as a run.
  constexpr size_t kShortestRun = 5;
  constexpr size_t kLongestRun = 0xFFFF;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < cells.size();) {
    const uint8_t value = cells[i];
    size_t n = 1;
    while (i + n < cells.size() && cells[i + n] == value && n < kLongestRun) ++n;
    if (value == escape || n >= kShortestRun) {
      out.insert(out.end(), {escape, value, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)});
    } else {
      out.insert(out.end(), n, value);
    }
    i += n;
  }
  return out;
}

}  // namespace resources
