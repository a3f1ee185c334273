// JPEG through the TurboJPEG API: the header for the size, libexif for the
// orientation and the camera's own thumbnail, and the scaled IDCT so that a
// photo is decoded at no more than twice the thumbnail's size.
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "pictures/decoders.h"

namespace pictures::detail {
namespace {

// EXIF sits in the first segment, at most 64 KB; the frame header follows.
constexpr size_t kHeadBytes = 128 << 10;

using Handle = std::unique_ptr<void, decltype(&tjDestroy)>;

struct Header {
  int width = 0, height = 0;
};

std::optional<Header> HeaderOf(tjhandle tj, std::string_view bytes) {
  int w = 0, h = 0, sub = 0, space = 0;
  if (tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<unsigned long>(bytes.size()), &w, &h, &sub, &space) != 0)
    return std::nullopt;
  if (w <= 0 || h <= 0) return std::nullopt;
  return Header{w, h};
}

// Decoded at the smallest of the library's scales that still covers
// `wanted`, then averaged down to it exactly.
std::optional<Image> Decode(tjhandle tj, std::string_view bytes, Header header, std::pair<int, int> wanted) {
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  tjscalingfactor best{1, 1};
  for (int i = 0; i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    if (TJSCALED(header.width, f) < wanted.first || TJSCALED(header.height, f) < wanted.second) continue;
    if (f.num * best.denom < best.num * f.denom) best = f;
  }
  const int w = TJSCALED(header.width, best), h = TJSCALED(header.height, best);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  // Scans are limited, so a progressive file of endless scans ends early.
  if (tjDecompress2(tj, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                    rgb.data(), w, 0, h, TJPF_RGB, TJFLAG_LIMITSCANS) != 0)
    return std::nullopt;
  Shrinker shrink(w, h, wanted.first, wanted.second);
  for (int y = 0; y < h; ++y) shrink.AddRow(y, &rgb[static_cast<size_t>(y) * w * 3]);
  return shrink.Result();
}

// A camera's thumbnail serves where it has the picture's shape (within a
// pixel or so) and at least the thumbnail's size; a letterboxed one does not.
bool Fits(Header thumb, Header picture, std::pair<int, int> wanted) {
  if (thumb.width < wanted.first || thumb.height < wanted.second) return false;
  const int64_t a = int64_t{thumb.width} * picture.height, b = int64_t{thumb.height} * picture.width;
  return std::llabs(a - b) * 50 <= std::max(a, b);
}

}  // namespace

Look LookAtJpeg(const ReadAt& read, bool withThumbnail, const Limits& limits) {
  Look look;
  const Deadline deadline(limits.time);
  Handle tj(tjInitDecompress(), tjDestroy);
  if (!tj) return NoThumbnail(look, "no decoder");
  std::string bytes = ReadHead(read, kHeadBytes);
  bool whole = bytes.size() < kHeadBytes;
  auto header = HeaderOf(tj.get(), bytes);
  auto readWhole = [&]() {
    if (whole) return true;
    bytes = ReadHead(read, static_cast<size_t>(limits.maxFileBytes) + 1);
    whole = true;
    return static_cast<int64_t>(bytes.size()) <= limits.maxFileBytes;
  };
  if (!header) {
    // A head of more than 128 KB before the frame: read on, within bounds.
    if (!readWhole()) return NoThumbnail(look, "file too large");
    header = HeaderOf(tj.get(), bytes);
  }
  if (!header) return NoThumbnail(look, "no JPEG frame header");
  const Exif exif = ReadExif(bytes);
  const bool swap = SwapsSides(exif.orientation);
  look.width = swap ? header->height : header->width;
  look.height = swap ? header->width : header->height;
  if (!withThumbnail) return look;
  const auto wanted = ThumbnailSize(header->width, header->height);

  if (!exif.thumbnail.empty()) {
    if (auto thumb = HeaderOf(tj.get(), exif.thumbnail); thumb && Fits(*thumb, *header, wanted)) {
      if (auto image = Decode(tj.get(), exif.thumbnail, *thumb, wanted)) {
        look.thumbnail = Finish(*image, exif.orientation);
        if (!look.thumbnail.empty()) return look;
      }
    }
  }
  if (int64_t{header->width} * header->height > limits.maxPixels) return NoThumbnail(look, "too many pixels");
  if (!readWhole()) return NoThumbnail(look, "file too large");
  if (deadline.Passed()) return NoThumbnail(look, "out of time");
  auto image = Decode(tj.get(), bytes, *header, wanted);
  if (!image) return NoThumbnail(look, tjGetErrorStr2(tj.get()));
  look.thumbnail = Finish(*image, exif.orientation);
  return look;
}

}  // namespace pictures::detail
