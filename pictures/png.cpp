// PNG through libpng, row by row into the scaler (an interlaced picture,
// whose rows come in seven passes, is held whole within its own bound).
// libpng reports errors by longjmp: the function that calls it keeps every
// object it owns in the job, outside the frame that the jump leaves.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "pictures/decoders.h"

namespace pictures::detail {
namespace {

struct Job {
  const ReadAt* read = nullptr;
  uint64_t offset = 0;
  uint64_t limit = 0;
  const Limits* limits = nullptr;
  bool withThumbnail = true;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // What the decode makes, kept here so that a jump out of libpng loses nothing.
  Look look;
  std::vector<uint8_t> rows;  // one row, or all of them when interlaced
  std::vector<uint8_t> rgb;
  std::unique_ptr<Shrinker> shrink;
  std::string exif;
  const char* why = nullptr;
};

void ReadPng(png_structp png, png_bytep into, size_t n) {
  auto* job = static_cast<Job*>(png_get_io_ptr(png));
  size_t got = 0;
  if (job->offset + n <= job->limit) got = (*job->read)(job->offset, std::span<char>(reinterpret_cast<char*>(into), n));
  job->offset += got;
  if (got < n) png_error(png, "cut");
}

void Quiet(png_structp, png_const_charp) {}
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// RGB or RGBA row to RGB over white.
void OverWhite(const uint8_t* in, int width, int channels, uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = in + static_cast<size_t>(x) * channels;
    const unsigned alpha = channels == 4 ? p[3] : 255;
    for (int c = 0; c < 3; ++c)
      out[3 * static_cast<size_t>(x) + c] = static_cast<uint8_t>((p[c] * alpha + 255 * (255 - alpha) + 127) / 255);
  }
}

// Only trivially destroyed locals here: libpng may jump out of any call.
bool Decode(Job& job) {
  if (setjmp(png_jmpbuf(job.png))) return false;
  png_set_read_fn(job.png, &job, ReadPng);
  png_set_user_limits(job.png, 1'000'000, 1'000'000);
  png_set_chunk_malloc_max(job.png, 8 << 20);
  png_read_info(job.png, job.info);
  const png_uint_32 w = png_get_image_width(job.png, job.info), h = png_get_image_height(job.png, job.info);
  png_uint_32 exifSize = 0;
  png_bytep exifData = nullptr;
  if (png_get_eXIf_1(job.png, job.info, &exifSize, &exifData) && exifData && exifSize)
    job.exif.assign(reinterpret_cast<const char*>(exifData), exifSize);
  const int orientation = job.exif.empty() ? 1 : ReadExif(std::string("Exif\0\0", 6) + job.exif).orientation;
  const bool swap = SwapsSides(orientation);
  job.look.width = static_cast<int>(swap ? h : w);
  job.look.height = static_cast<int>(swap ? w : h);
  if (!job.withThumbnail) return true;
  const Limits& limits = *job.limits;
  if (int64_t{w} * h > limits.maxPixels) return job.why = "too many pixels", false;

  png_set_expand(job.png);
  png_set_strip_16(job.png);
  png_set_gray_to_rgb(job.png);
  const int passes = png_set_interlace_handling(job.png);
  png_read_update_info(job.png, job.info);
  const int channels = png_get_channels(job.png, job.info);
  if (channels != 3 && channels != 4) return job.why = "unexpected channels", false;
  const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(channels);
  if (passes > 1 && int64_t{w} * h > limits.maxBufferedPixels) return job.why = "too many pixels", false;
  job.rows.resize(passes > 1 ? stride * h : stride);
  job.rgb.resize(static_cast<size_t>(w) * 3);
  const auto [tw, th] = ThumbnailSize(static_cast<int>(w), static_cast<int>(h));
  job.shrink = std::make_unique<Shrinker>(static_cast<int>(w), static_cast<int>(h), tw, th);
  const Deadline deadline(limits.time);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) {
      if (deadline.Passed()) return job.why = "out of time", false;
      uint8_t* row = job.rows.data() + (passes > 1 ? stride * y : 0);
      png_read_row(job.png, row, nullptr);
      if (passes == 1) {
        OverWhite(row, static_cast<int>(w), channels, job.rgb.data());
        job.shrink->AddRow(static_cast<int>(y), job.rgb.data());
      }
    }
  }
  if (passes > 1) {
    for (png_uint_32 y = 0; y < h; ++y) {
      OverWhite(job.rows.data() + stride * y, static_cast<int>(w), channels, job.rgb.data());
      job.shrink->AddRow(static_cast<int>(y), job.rgb.data());
    }
  }
  job.look.thumbnail = Finish(job.shrink->Result(), orientation);
  return true;
}

}  // namespace

Look LookAtPng(const ReadAt& read, bool withThumbnail, const Limits& limits) {
  Job job;
  job.read = &read;
  job.limit = static_cast<uint64_t>(limits.maxFileBytes);
  job.limits = &limits;
  job.withThumbnail = withThumbnail;
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!job.png) return NoThumbnail(job.look, "no decoder");
  job.info = png_create_info_struct(job.png);
  const bool done = job.info && Decode(job);
  // A header that passed its checksum is believed though the rest is not.
  if (!done && !job.look.width && job.info && png_get_image_width(job.png, job.info) > 0) {
    job.look.width = static_cast<int>(png_get_image_width(job.png, job.info));
    job.look.height = static_cast<int>(png_get_image_height(job.png, job.info));
  }
  png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
  if (!done) return NoThumbnail(std::move(job.look), job.why ? job.why : "damaged");
  if (withThumbnail && job.look.thumbnail.empty()) return NoThumbnail(std::move(job.look), "could not encode");
  return std::move(job.look);
}

}  // namespace pictures::detail
