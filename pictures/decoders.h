#pragma once
// What the three decoder wrappers share: the time bound, the scaler that
// takes rows in any order, the EXIF orientation and the final encoding.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pictures/pictures.h"

namespace pictures::detail {

class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit) : end_(std::chrono::steady_clock::now() + limit) {}
  bool Passed() const { return std::chrono::steady_clock::now() > end_; }

 private:
  std::chrono::steady_clock::time_point end_;
};

// Averages a picture's rows into a smaller one, each target pixel the mean
// of the source pixels that fall on it. Rows may come in any order (an
// interlaced GIF's), and only the sums are kept, never the whole picture.
class Shrinker {
 public:
  Shrinker(int sourceWidth, int sourceHeight, int width, int height);
  // `rgb` holds the source row's sourceWidth pixels.
  void AddRow(int y, const uint8_t* rgb);
  Image Result() const;  // a target pixel no row reached is white

 private:
  int sw_, sh_, w_, h_;
  std::vector<int> column_;  // the target column of each source column
  std::vector<uint64_t> sums_;
  std::vector<uint32_t> counts_;
};

// The image turned as EXIF orientation 1..8 says it is to be seen.
Image Oriented(const Image& image, int orientation);
inline bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The orientation (1..8, else 1) and the embedded thumbnail of EXIF data:
// a JPEG's head, or a TIFF block preceded by "Exif\0\0".
struct Exif {
  int orientation = 1;
  std::string thumbnail;
};
Exif ReadExif(std::string_view bytes);

// Reads the first `upTo` bytes (fewer at the end of the file).
std::string ReadHead(const ReadAt& read, size_t upTo);

// The thumbnail's JPEG, or "" when the encoder fails.
std::string Finish(const Image& stored, int orientation);

inline Look NoThumbnail(Look look, std::string why) {
  look.thumbnail.clear();
  look.why = std::move(why);
  return look;
}

Look LookAtGif(const ReadAt& read, bool withThumbnail, const Limits& limits);
Look LookAtJpeg(const ReadAt& read, bool withThumbnail, const Limits& limits);
Look LookAtPng(const ReadAt& read, bool withThumbnail, const Limits& limits);

}  // namespace pictures::detail
