#include "pictures/pictures.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "support/case_name.h"
#include "support/made_pictures.h"

namespace {

using pictures::Image;
using pictures::Look;
using testsupport::Rgb;

Rgb At(const Image& image, double fx, double fy) {
  const int x = std::min(image.width - 1, static_cast<int>(fx * image.width));
  const int y = std::min(image.height - 1, static_cast<int>(fy * image.height));
  const uint8_t* p = &image.rgb[3 * (static_cast<size_t>(y) * image.width + x)];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) < 48 && std::abs(a.g - b.g) < 48 && std::abs(a.b - b.b) < 48;
}

std::string Named(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

struct Spot {
  double fx, fy;  // where in the thumbnail, as fractions of its sides
  Rgb colour;
};

struct Case {
  const char* name;
  std::function<std::string()> make;
  int width, height;            // as seen
  int thumbWidth, thumbHeight;  // the thumbnail's
  std::vector<Spot> spots;
};

class Thumbnails : public testing::TestWithParam<Case> {};

TEST_P(Thumbnails, ShowThePictureAsSeenAtMost160PixelsLong) {
  const Case& c = GetParam();
  const std::string bytes = c.make();
  ASSERT_FALSE(bytes.empty());
  const Look look = pictures::LookAt(bytes);
  ASSERT_TRUE(look.width && look.height) << look.why;
  EXPECT_EQ(*look.width, c.width);
  EXPECT_EQ(*look.height, c.height);
  ASSERT_FALSE(look.thumbnail.empty()) << look.why;
  EXPECT_LT(look.thumbnail.size(), 8000u) << "kept compressed, a few KB";
  const auto image = pictures::DecodeThumbnail(look.thumbnail);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, c.thumbWidth);
  EXPECT_EQ(image->height, c.thumbHeight);
  for (const Spot& s : c.spots)
    EXPECT_TRUE(Near(At(*image, s.fx, s.fy), s.colour))
        << "at " << s.fx << "," << s.fy << ": " << Named(At(*image, s.fx, s.fy)) << " not " << Named(s.colour);
  // Without a thumbnail the dimensions are the same.
  const Look bare = pictures::LookAt(bytes, false);
  EXPECT_EQ(bare.width, look.width);
  EXPECT_EQ(bare.height, look.height);
  EXPECT_TRUE(bare.thumbnail.empty());
}

using namespace testsupport;
const Spot kLeftRed{0.1, 0.5, kRed}, kRightBlue{0.9, 0.5, kBlue};

INSTANTIATE_TEST_SUITE_P(
    Pictures, Thumbnails,
    testing::Values(
        Case{"JpegHalves", [] { return pictures::EncodeJpeg(Halves(400, 200, kRed, kBlue), 90); }, 400, 200, 160, 80,
             {kLeftRed, kRightBlue}},
        Case{"SmallJpegKeepsItsSize", [] { return pictures::EncodeJpeg(Halves(64, 48, kRed, kBlue), 90); }, 64, 48,
             64, 48, {kLeftRed, kRightBlue}},
        // Stored red above blue, to be turned a quarter clockwise: seen blue left, red right.
        Case{"JpegOrientation6",
             [] { return JpegWithExif(Halves(400, 200, kRed, kBlue, false), ExifSegment(6)); }, 200, 400, 80, 160,
             {{0.1, 0.5, kBlue}, {0.9, 0.5, kRed}}},
        Case{"JpegOrientation8",
             [] { return JpegWithExif(Halves(400, 200, kRed, kBlue, false), ExifSegment(8)); }, 200, 400, 80, 160,
             {{0.1, 0.5, kRed}, {0.9, 0.5, kBlue}}},
        Case{"JpegOrientation3",
             [] { return JpegWithExif(Halves(400, 200, kRed, kBlue), ExifSegment(3)); }, 400, 200, 160, 80,
             {{0.1, 0.5, kBlue}, {0.9, 0.5, kRed}}},
        // The camera's thumbnail (green) is used where it has the shape...
        Case{"JpegCameraThumbnailOfTheSameShape",
             [] {
               return JpegWithExif(Halves(400, 300, kRed, kBlue),
                                   ExifSegment(1, pictures::EncodeJpeg(Halves(160, 120, kGreen, kGreen), 90)));
             },
             400, 300, 160, 120, {{0.1, 0.5, kGreen}, {0.9, 0.5, kGreen}}},
        // ...and not where it is letterboxed to another shape.
        Case{"JpegCameraThumbnailOfAnotherShape",
             [] {
               return JpegWithExif(Halves(400, 200, kRed, kBlue),
                                   ExifSegment(1, pictures::EncodeJpeg(Halves(160, 120, kGreen, kGreen), 90)));
             },
             400, 200, 160, 80, {kLeftRed, kRightBlue}},
        Case{"PngHalves", [] { return Png(Halves(300, 150, kRed, kBlue)); }, 300, 150, 160, 80, {kLeftRed, kRightBlue}},
        Case{"PngTransparentOverWhite", [] { return Png(Halves(300, 150, kRed, kBlue), 150); }, 300, 150, 160, 80,
             {{0.1, 0.5, kWhite}, kRightBlue}},
        // The frame covers the screen's left half: red above, transparent below; the rest is white.
        Case{"GifTransparentOverWhite", [] { return Gif(320, 160, kRed, false); }, 320, 160, 160, 80,
             {{0.2, 0.2, kRed}, {0.2, 0.8, kWhite}, {0.8, 0.2, kWhite}}},
        Case{"GifInterlaced", [] { return Gif(320, 160, kRed, true); }, 320, 160, 160, 80,
             {{0.2, 0.2, kRed}, {0.2, 0.45, kRed}, {0.2, 0.8, kWhite}, {0.8, 0.2, kWhite}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A camera's thumbnail that serves spares the rest of the file: only the
// head is read, however large the picture behind it.
TEST(Thumbnails, CameraThumbnailReadsOnlyTheHead) {
  struct Variant {
    const char* name;
    int height;  // of the picture, 400 wide; its thumbnail is 160x120
    bool headOnly;
  };
  for (const Variant v : {Variant{"same shape", 300, true}, Variant{"another shape", 200, false}}) {
    std::string bytes = JpegWithExif(Halves(400, v.height, kRed, kBlue),
                                     ExifSegment(1, pictures::EncodeJpeg(Halves(160, 120, kGreen, kGreen), 90)));
    bytes += std::string(1 << 20, '\0');  // after the end marker, as some cameras leave
    uint64_t furthest = 0;
    const pictures::ReadAt read = [&](uint64_t offset, std::span<char> into) -> size_t {
      furthest = std::max<uint64_t>(furthest, offset + into.size());
      if (offset >= bytes.size()) return 0;
      const size_t n = std::min(into.size(), bytes.size() - static_cast<size_t>(offset));
      std::memcpy(into.data(), bytes.data() + offset, n);
      return n;
    };
    const Look look = pictures::LookAt(pictures::Format::Jpeg, read);
    EXPECT_FALSE(look.thumbnail.empty()) << v.name << ": " << look.why;
    EXPECT_EQ(furthest <= (128u << 10), v.headOnly) << v.name << ": read up to " << furthest;
  }
}

TEST(Thumbnails, SizeKeepsTheShape) {
  struct Size {
    int w, h, tw, th;
  };
  for (const Size s : {Size{2000, 1500, 160, 120}, Size{1500, 2000, 120, 160}, Size{160, 160, 160, 160},
                       Size{10000, 10, 160, 1}, Size{1, 1, 1, 1}, Size{161, 80, 160, 80}})
    EXPECT_EQ(pictures::ThumbnailSize(s.w, s.h), std::make_pair(s.tw, s.th)) << s.w << "x" << s.h;
}

// Hostile pictures: each costs its thumbnail, keeps only the dimensions its
// header could be trusted for, and never takes the process down, within a
// limited address space.
struct Hostile {
  const char* name;
  std::function<std::string()> make;
  std::optional<int> width, height;
};

std::string Be32(uint32_t v) {
  return {char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)};
}

std::string PngHeader(uint32_t w, uint32_t h, bool goodCrc) {
  const std::string body = "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x02\0\0\0", 5);
  const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), 17));
  return std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + body + Be32(goodCrc ? crc : crc ^ 1);
}

std::string HugeGif() {
  // 65535x65535 screen and frame, two colours, then an LZW stream of 4 MB.
  std::string gif = std::string("GIF89a\xFF\xFF\xFF\xFF\x80\0\0", 13) + std::string("\0\0\0\xFF\xFF\xFF", 6);
  gif += std::string(",\0\0\0\0\xFF\xFF\xFF\xFF\0\x02", 11);
  for (int i = 0; i < 16000; ++i) gif += '\xFF' + std::string(255, '\x55');
  return gif;
}

std::string GarbledGif() {
  std::string gif = Gif(320, 160, kRed, false);
  for (size_t i = 40; i < gif.size() - 1; ++i) gif[i] = static_cast<char>(i * 37);
  return gif;
}

// In a child of the test: exits 0 when the look is what the case expects.
void LookUnderLimit(const std::string& bytes, const Hostile& h) {
#if !defined(__SANITIZE_ADDRESS__)
  // Well inside 2 GB; under the address sanitizer its shadow memory fits no limit.
  const rlimit limit{1u << 30, 1u << 30};
  setrlimit(RLIMIT_AS, &limit);
#endif
  const Look look = pictures::LookAt(bytes);
  std::exit(look.thumbnail.empty() && look.width == h.width && look.height == h.height ? 0 : 1);
}

class HostilePictures : public testing::TestWithParam<Hostile> {};

TEST_P(HostilePictures, CostTheirThumbnailOnly) {
  const Hostile& h = GetParam();
  const std::string bytes = h.make();
  EXPECT_EXIT(LookUnderLimit(bytes, h), testing::ExitedWithCode(0), "");
  // Said outside the child too, so that a failure shows what came out.
  const Look look = pictures::LookAt(bytes);
  EXPECT_TRUE(look.thumbnail.empty());
  EXPECT_FALSE(look.why.empty());
  EXPECT_EQ(look.width, h.width);
  EXPECT_EQ(look.height, h.height);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, HostilePictures,
    testing::Values(
        Hostile{"GifClaiming65535SquareWithEndlessLzw", HugeGif, 65535, 65535},
        Hostile{"GifGarbledAfterItsHeader", GarbledGif, 320, 160},
        Hostile{"GifHeaderAlone", [] { return std::string("GIF89a\x10\0\x10\0", 10); }, std::nullopt, std::nullopt},
        Hostile{"JpegCutInHalf",
                [] {
                  const std::string j = pictures::EncodeJpeg(Halves(400, 300, kRed, kBlue), 90);
                  return j.substr(0, j.size() / 2);
                },
                400, 300},
        // The library's own bound is 65500 a side: beyond it a header is not believed.
        Hostile{"JpegClaiming65535Square",
                [] {
                  std::string j = pictures::EncodeJpeg(Halves(16, 16, kRed, kBlue), 90);
                  j.replace(j.find("\xFF\xC0") + 5, 4, "\xFF\xFF\xFF\xFF");
                  return j;
                },
                std::nullopt, std::nullopt},
        Hostile{"JpegClaiming60000Square",
                [] {
                  std::string j = pictures::EncodeJpeg(Halves(16, 16, kRed, kBlue), 90);
                  const size_t sof = j.find("\xFF\xC0");
                  j.replace(sof + 5, 4, "\xEA\x60\xEA\x60");
                  return j;
                },
                60000, 60000},
        Hostile{"JpegMarkerAlone", [] { return std::string("\xFF\xD8\xFF", 3); }, std::nullopt, std::nullopt},
        Hostile{"PngClaiming100000SquareWithBadCrc", [] { return PngHeader(100000, 100000, false); }, std::nullopt,
                std::nullopt},
        Hostile{"PngClaiming100000SquareCutAfterItsHeader", [] { return PngHeader(100000, 100000, true); }, 100000,
                100000},
        Hostile{"PngCutInHalf",
                [] {
                  const std::string p = Png(Halves(300, 150, kRed, kBlue));
                  return p.substr(0, p.size() / 2);
                },
                300, 150}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

}  // namespace
