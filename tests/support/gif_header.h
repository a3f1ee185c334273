#pragma once
// The first bytes a GIF file holds (signature and logical screen size),
// padded to `size`: enough for a picture's width and height to be read.
#include <string>

namespace testsupport {

inline std::string GifOf(int width, int height, size_t size) {
  std::string bytes = "GIF89a";
  for (int v : {width, height}) {
    bytes += static_cast<char>(v & 255);
    bytes += static_cast<char>(v >> 8);
  }
  bytes.resize(size, '\0');
  return bytes;
}

}  // namespace testsupport
