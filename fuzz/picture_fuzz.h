#pragma once
// Arbitrary bytes as a picture of one format, read through its wrapper in
// pieces whose size follows from the input: the look ends with or without a
// thumbnail, and a thumbnail it makes decodes again within the size promised.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pictures/pictures.h"

inline int LookAtArbitraryBytes(pictures::Format format, const uint8_t* data, size_t size) {
  const size_t piece = 1 + (size ? data[size - 1] : 0) * 61;
  const pictures::ReadAt read = [&](uint64_t offset, std::span<char> into) -> size_t {
    if (offset >= size) return 0;
    const size_t n = std::min({into.size(), size - static_cast<size_t>(offset), piece});
    std::memcpy(into.data(), data + offset, n);
    return n;
  };
  pictures::Limits limits;
  limits.maxPixels = 4'000'000;
  limits.maxBufferedPixels = 1'000'000;
  limits.time = std::chrono::milliseconds(1000);
  const pictures::Look look = pictures::LookAt(format, read, true, limits);
  if (!look.thumbnail.empty()) {
    const auto image = pictures::DecodeThumbnail(look.thumbnail);
    if (!image || std::max(image->width, image->height) > pictures::kThumbnailSide) std::abort();
  }
  return 0;
}
