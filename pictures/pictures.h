#pragma once
// A picture as it looks: its dimensions as seen (the EXIF orientation
// applied) and a small thumbnail, made from GIF, JPEG and PNG files by
// Debian's decoders (giflib, TurboJPEG, libpng, libexif). Our own code only
// scales and composes. Every decode is bounded in pixels, bytes and time: a
// picture that breaks a bound, or that a decoder rejects, costs its
// thumbnail and keeps only the dimensions its header could be trusted for.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

enum class Format { Gif, Jpeg, Png };

// The format a file's first bytes announce; nullopt for none of the three.
std::optional<Format> FormatOf(std::string_view head);

// The longer side of a thumbnail, at most.
inline constexpr int kThumbnailSide = 160;

struct Limits {
  int64_t maxPixels = 100'000'000;         // of the picture as stored (a JPEG's before scaling)
  int64_t maxBufferedPixels = 32'000'000;  // an interlaced PNG, which needs the whole picture at once
  int64_t maxFileBytes = 64 << 20;         // read of one file
  std::chrono::milliseconds time{4000};    // for one file, checked between rows
};

// Reads up to `into.size()` bytes at `offset`; gives how many were read,
// fewer only at the end of the file (or on an error, which ends the picture).
using ReadAt = std::function<size_t(uint64_t offset, std::span<char> into)>;

struct Look {
  std::optional<int> width;   // as seen
  std::optional<int> height;
  std::string thumbnail;      // a small JPEG; empty when none could be made
  std::string why;            // why there is no thumbnail, for the curious
};

// Looks at a picture of the given format whose bytes `read` gives.
// `withThumbnail` false gives the dimensions alone, reading only the head.
Look LookAt(Format format, const ReadAt& read, bool withThumbnail = true, const Limits& limits = {});
// The same for a picture whole in memory (of whatever format it announces).
Look LookAt(std::string_view bytes, bool withThumbnail = true, const Limits& limits = {});

// Pixels, three bytes (R, G, B) each, row after row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// A thumbnail decoded again, for drawing it; nullopt when it is no JPEG.
std::optional<Image> DecodeThumbnail(std::string_view jpeg);
// An image as a JPEG (the thumbnails' own form).
std::string EncodeJpeg(const Image& image, int quality = 80);

// The size a picture of `width` x `height` gets as a thumbnail.
std::pair<int, int> ThumbnailSize(int width, int height);

}  // namespace pictures
