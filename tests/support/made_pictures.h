#pragma once
// Pictures of known content made at test time: halves of two colours as a
// JPEG (with or without an EXIF orientation and a camera thumbnail), a PNG
// and a GIF (with a transparent colour, interlaced or not).
#include <gif_lib.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/pictures.h"

namespace testsupport {

struct Rgb {
  uint8_t r, g, b;
};
inline constexpr Rgb kRed{220, 20, 20}, kBlue{20, 20, 220}, kGreen{20, 200, 20}, kWhite{255, 255, 255};

// The first colour on the left (or top) half, the second on the other.
inline pictures::Image Halves(int width, int height, Rgb first, Rgb second, bool sideBySide = true) {
  pictures::Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool one = sideBySide ? x < width / 2 : y < height / 2;
      const Rgb c = one ? first : second;
      uint8_t* p = &image.rgb[3 * (static_cast<size_t>(y) * width + x)];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  return image;
}

// EXIF as a JPEG's APP1 segment: an orientation, and a camera thumbnail
// (a JPEG) when one is given.
inline std::string ExifSegment(int orientation, const std::string& thumbnail = {}) {
  std::string tiff = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4);
  auto u16 = [](std::string& s, unsigned v) { s += char(v & 255), s += char(v >> 8 & 255); };
  auto u32 = [&](std::string& s, uint32_t v) { u16(s, v & 0xFFFF), u16(s, v >> 16); };
  // IFD0: the orientation, then the offset of IFD1 (the thumbnail's).
  u16(tiff, 1);
  u16(tiff, 0x0112), u16(tiff, 3), u32(tiff, 1), u16(tiff, static_cast<unsigned>(orientation)), u16(tiff, 0);
  const uint32_t ifd1 = thumbnail.empty() ? 0 : static_cast<uint32_t>(tiff.size() + 4);
  u32(tiff, ifd1);
  if (!thumbnail.empty()) {
    const uint32_t data = ifd1 + 2 + 2 * 12 + 4;
    u16(tiff, 2);
    u16(tiff, 0x0201), u16(tiff, 4), u32(tiff, 1), u32(tiff, data);
    u16(tiff, 0x0202), u16(tiff, 4), u32(tiff, 1), u32(tiff, static_cast<uint32_t>(thumbnail.size()));
    u32(tiff, 0);
    tiff += thumbnail;
  }
  const std::string body = std::string("Exif\0\0", 6) + tiff;
  std::string segment = "\xFF\xE1";
  segment += char((body.size() + 2) >> 8), segment += char((body.size() + 2) & 255);
  return segment + body;
}

// A JPEG with the EXIF segment put right after its start marker.
inline std::string JpegWithExif(const pictures::Image& image, const std::string& exifSegment) {
  const std::string jpeg = pictures::EncodeJpeg(image, 90);
  return jpeg.substr(0, 2) + exifSegment + jpeg.substr(2);
}

inline std::string Png(const pictures::Image& image, int transparentLeftColumns = 0) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < image.rgb.size() / 3; ++i) {
    const bool clear = static_cast<int>(i % static_cast<size_t>(image.width)) < transparentLeftColumns;
    rgba.insert(rgba.end(), {image.rgb[3 * i], image.rgb[3 * i + 1], image.rgb[3 * i + 2], uint8_t(clear ? 0 : 255)});
  }
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

// A GIF whose screen is `width` x `height` and whose one frame covers its
// left half: the frame's top half `top`, its bottom half the transparent
// colour. Lines go out in the interlaced order when asked.
inline std::string Gif(int width, int height, Rgb top, bool interlaced) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out,
                              [](GifFileType* g, const GifByteType* bytes, int n) {
                                static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(bytes),
                                                                               static_cast<size_t>(n));
                                return n;
                              },
                              &error);
  GifColorType colours[4] = {{top.r, top.g, top.b}, {0, 0, 0}, {1, 2, 3}, {9, 9, 9}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 2, 0, map);
  const GifByteType control[4] = {1, 0, 0, 2};  // transparent colour 2
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  const int fw = width / 2;
  EGifPutImageDesc(gif, 0, 0, fw, height, interlaced, nullptr);
  std::vector<int> order;
  if (interlaced) {
    for (int start : {0, 4, 2, 1})
      for (int y = start; y < height; y += start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2) order.push_back(y);
  } else {
    for (int y = 0; y < height; ++y) order.push_back(y);
  }
  std::vector<GifPixelType> line(static_cast<size_t>(fw));
  for (int y : order) {
    std::fill(line.begin(), line.end(), GifPixelType(y < height / 2 ? 0 : 2));
    EGifPutLine(gif, line.data(), fw);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace testsupport
