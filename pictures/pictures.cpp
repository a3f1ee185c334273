/*
 * Holds the parts the three decoders share, and the public entry points. FormatOf picks a decoder
 * from a file's first bytes, and LookAt sends the file to it; the overload that takes a string
 * wraps those bytes as a ReadAt. Decoders push rows into a Shrinker, then pass its Result to
 * Finish, which turns it by the EXIF orientation and encodes it at quality 80. DecodeThumbnail
 * reads such a stored JPEG back. ReadExif and ReadHead serve the JPEG path.
 */
#include "pictures/pictures.h"

#include <libexif/exif-data.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "pictures/decoders.h"

namespace pictures {
namespace detail {

Shrinker::Shrinker(int sourceWidth, int sourceHeight, int width, int height)
    : sw_(sourceWidth), sh_(sourceHeight), w_(width), h_(height), column_(static_cast<size_t>(sourceWidth)),
      sums_(static_cast<size_t>(width) * static_cast<size_t>(height) * 3),
      counts_(static_cast<size_t>(width) * static_cast<size_t>(height)) {
  // Maps each source column to a target column. Example: for 1000 source columns onto 160, columns
  // 0 to 6 map to 0 (6·160/1000 rounds down to 0, 7·160/1000 to 1), and column 999 maps to 159.
  // The 64-bit product keeps x·w from overflowing.
  for (int x = 0; x < sw_; ++x) column_[static_cast<size_t>(x)] = static_cast<int>(int64_t{x} * w_ / sw_);
}

void Shrinker::AddRow(int y, const uint8_t* rgb) {
  if (y < 0 || y >= sh_) return;
  // Rows are mapped the same way, y·h/sh rounded down; a row outside the source is ignored.
  const size_t row = static_cast<size_t>(int64_t{y} * h_ / sh_) * static_cast<size_t>(w_);
  for (int x = 0; x < sw_; ++x) {
    const size_t at = row + static_cast<size_t>(column_[static_cast<size_t>(x)]);
    const uint8_t* p = rgb + 3 * static_cast<size_t>(x);
    sums_[3 * at] += p[0];
    sums_[3 * at + 1] += p[1];
    sums_[3 * at + 2] += p[2];
    ++counts_[at];
  }
}

Image Shrinker::Result() const {
  // Starts white, so a target pixel with no count stays white.
  Image out{w_, h_, std::vector<uint8_t>(sums_.size(), 255)};
  for (size_t i = 0; i < counts_.size(); ++i) {
    if (!counts_[i]) continue;
    for (size_t c = 0; c < 3; ++c)
      out.rgb[3 * i + c] = static_cast<uint8_t>((sums_[3 * i + c] + counts_[i] / 2) / counts_[i]);
  }
  return out;
}

Image Oriented(const Image& image, int orientation) {
  // Orientation 1, or any value outside 2 to 8, returns the image unchanged.
  if (orientation < 2 || orientation > 8) return image;
  const int w = image.width, h = image.height;
  Image out;
  out.width = SwapsSides(orientation) ? h : w;
  out.height = SwapsSides(orientation) ? w : h;
  // Turning changes only the shape, so the pixel count stays w·h.
  out.rgb.resize(image.rgb.size());
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sx = x, sy = y;
      // Each case finds the source pixel for output (x, y). Example, orientation 6 with w=4 and
      // h=2: the output is 2 wide and 4 tall, (0,0) comes from source (0,1), and (1,0) comes from
      // source (0,0).
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
      }
      std::memcpy(&out.rgb[3 * (static_cast<size_t>(y) * out.width + x)],
                  &image.rgb[3 * (static_cast<size_t>(sy) * w + sx)], 3);
    }
  }
  return out;
}

Exif ReadExif(std::string_view bytes) {
  Exif exif;
  if (bytes.empty()) return exif;
  std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(
      exif_data_new_from_data(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<unsigned int>(std::min<size_t>(bytes.size(), 1u << 30))),
      exif_data_unref);
  if (!data) return exif;
  if (ExifEntry* entry = exif_data_get_entry(data.get(), EXIF_TAG_ORIENTATION)) {
    // Only a SHORT entry with at least two bytes and a value from 1 to 8 is used; anything else
    // leaves orientation 1.
    if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
      const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
      if (value >= 1 && value <= 8) exif.orientation = value;
    }
  }
  // libexif keeps the embedded thumbnail in `data`/`size`; the bytes are copied out before the
  // data is unreferenced.
  if (data->data && data->size) exif.thumbnail.assign(reinterpret_cast<const char*>(data->data), data->size);
  return exif;
}

std::string ReadHead(const ReadAt& read, size_t upTo) {
  // Grown a piece at a time: a bound of many megabytes costs nothing for a
  // file of a few.
  std::string out;
  size_t got = 0;
  while (got < upTo) {
    // Each piece is as large as what has already been read, but at least 256 KB and never past
    // `upTo`: 256 KB, 256 KB, 512 KB, 1 MB and so on. A bound of 128 KB is read as one 128 KB
    // piece.
    out.resize(got + std::min<size_t>(upTo - got, std::max<size_t>(got, 256 << 10)));
    const size_t n = read(got, std::span<char>(out.data() + got, out.size() - got));
    got += n;
    // A short read means the file has ended.
    if (got < out.size()) break;
  }
  out.resize(got);
  return out;
}

std::string Finish(const Image& stored, int orientation) {
  return EncodeJpeg(Oriented(stored, orientation), 80);
}

}  // namespace detail

std::optional<Format> FormatOf(std::string_view head) {
  if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) return Format::Gif;
  if (head.starts_with("\xFF\xD8\xFF")) return Format::Jpeg;
  if (head.starts_with("\x89PNG\r\n\x1A\n")) return Format::Png;
  return std::nullopt;
}

std::pair<int, int> ThumbnailSize(int width, int height) {
  const int longer = std::max(width, height);
  // A picture no larger than the side keeps its size, with each side at least 1. A larger one
  // scales so that its longer side equals kThumbnailSide; for example, 4000×3000 becomes that side
  // by three quarters of it.
  if (longer <= kThumbnailSide) return {std::max(1, width), std::max(1, height)};
  auto side = [&](int n) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(n) * kThumbnailSide / longer)));
  };
  return {side(width), side(height)};
}

Look LookAt(Format format, const ReadAt& read, bool withThumbnail, const Limits& limits) {
  switch (format) {
    case Format::Gif: return detail::LookAtGif(read, withThumbnail, limits);
    case Format::Jpeg: return detail::LookAtJpeg(read, withThumbnail, limits);
    case Format::Png: return detail::LookAtPng(read, withThumbnail, limits);
  }
  // Reached only for a value that is none of the three formats; it gives an empty Look.
  return {};
}

Look LookAt(std::string_view bytes, bool withThumbnail, const Limits& limits) {
  const auto format = FormatOf(bytes);
  if (!format) return Look{std::nullopt, std::nullopt, "", "not a GIF, JPEG or PNG"};
  return LookAt(
      *format,
      [bytes](uint64_t offset, std::span<char> into) -> size_t {
        if (offset >= bytes.size()) return 0;
        const size_t n = std::min(into.size(), bytes.size() - static_cast<size_t>(offset));
        std::memcpy(into.data(), bytes.data() + offset, n);
        return n;
      },
      withThumbnail, limits);
}

std::optional<Image> DecodeThumbnail(std::string_view jpeg) {
  std::unique_ptr<void, decltype(&tjDestroy)> tj(tjInitDecompress(), tjDestroy);
  if (!tj || jpeg.empty()) return std::nullopt;
  auto* buf = reinterpret_cast<const unsigned char*>(jpeg.data());
  const auto size = static_cast<unsigned long>(jpeg.size());
  int w = 0, h = 0, sub = 0, space = 0;
  if (tjDecompressHeader3(tj.get(), buf, size, &w, &h, &sub, &space) != 0) return std::nullopt;
  // Ours are small; anything bigger is no thumbnail of ours.
  if (w <= 0 || h <= 0 || w > 4 * kThumbnailSide || h > 4 * kThumbnailSide) return std::nullopt;
  Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  if (tjDecompress2(tj.get(), buf, size, image.rgb.data(), w, 0, h, TJPF_RGB, TJFLAG_LIMITSCANS) != 0)
    return std::nullopt;
  return image;
}

std::string EncodeJpeg(const Image& image, int quality) {
  std::unique_ptr<void, decltype(&tjDestroy)> tj(tjInitCompress(), tjDestroy);
  if (!tj || image.width <= 0 || image.height <= 0) return {};
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Pitch 0 means rows packed at width·3 bytes; chroma is subsampled 4:2:0.
  if (tjCompress2(tj.get(), image.rgb.data(), image.width, 0, image.height, TJPF_RGB, &out, &size, TJSAMP_420,
                  quality, 0) != 0) {
    // The output buffer is freed on failure too, since the library may already have allocated it.
    tjFree(out);
    return {};
  }
  std::string jpeg(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  return jpeg;
}

}  // namespace pictures
