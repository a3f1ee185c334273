// GIF through giflib, record by record and line by line: only the first
// frame is decoded, composed over white where it is transparent or does not
// cover the screen, and never held whole (its lines go to the scaler).
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "pictures/decoders.h"

namespace pictures::detail {
namespace {

// The state giflib carries as UserData. `offset` moves on with each read; `limit` is maxFileBytes,
// so a larger file reads as if it ended there.
struct Input {
  const ReadAt* read;
  uint64_t offset = 0;
  uint64_t limit = 0;
};

// Returns the number of bytes copied, which is 0 at the limit or at the file's end. Example: with
// a limit of 1000 and offset 990, a request for 64 bytes asks `read` for only 10.
int ReadGif(GifFileType* gif, GifByteType* into, int n) {
  auto* in = static_cast<Input*>(gif->UserData);
  if (n <= 0 || in->offset >= in->limit) return 0;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(n), in->limit - in->offset));
  const size_t got = (*in->read)(in->offset, std::span<char>(reinterpret_cast<char*>(into), want));
  in->offset += got;
  return static_cast<int>(got);
}

// Runs on every return from LookAtGif once the file has opened; any close error is ignored.
struct Closer {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// The row of the frame that the n-th line decoded belongs to.
int InterlacedRow(int n, int height) {
  // Example, height 10: pass 0 gives 2 lines (rows 0 and 8), pass 1 gives 1 (row 4), pass 2 gives
  // 2 (rows 2 and 6), and pass 3 gives 5 (the odd rows). So n = 3 is row 2, and n = 5 is row 1.
  static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = (height - kStart[pass] + kStep[pass] - 1) / kStep[pass];
    if (n < rows) return kStart[pass] + n * kStep[pass];
    n -= std::max(rows, 0);
  }
  return -1;
}

}  // namespace

Look LookAtGif(const ReadAt& read, bool withThumbnail, const Limits& limits) {
  Look look;
  const Deadline deadline(limits.time);
  Input input{&read, 0, static_cast<uint64_t>(limits.maxFileBytes)};
  int error = 0;
  std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&input, ReadGif, &error));
  if (!gif) return NoThumbnail(look, "no GIF header");
  const int sw = gif->SWidth, sh = gif->SHeight;
  // The screen's size is what a GIF says of itself, as the catalogue has always kept it.
  look.width = sw;
  look.height = sh;
  // Without a thumbnail, only the logical screen size is reported and no frame is read.
  if (!withThumbnail) return look;
  // The screen's size is checked before the scaler and the line buffers are sized from it.
  if (sw <= 0 || sh <= 0 || int64_t{sw} * sh > limits.maxPixels) return NoThumbnail(look, "too many pixels");

  // The transparent index comes from the last graphics control extension before the frame, if one
  // came.
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    if (deadline.Passed()) return NoThumbnail(look, "out of time");
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return NoThumbnail(look, "cut before its first frame");
    if (type == TERMINATE_RECORD_TYPE) return NoThumbnail(look, "no frame");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return NoThumbnail(look, "damaged extension");
      // Only a block of the four bytes that the GIF standard gives a graphics control extension is
      // parsed.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(4, block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      // The remaining sub-blocks are read through, so the next record starts in the right place.
      while (block) {
        if (deadline.Passed()) return NoThumbnail(look, "out of time");
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return NoThumbnail(look, "damaged extension");
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return NoThumbnail(look, "damaged frame");
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || frame.Width <= 0 || frame.Height <= 0) return NoThumbnail(look, "no colours");
    if (int64_t{frame.Width} * frame.Height > limits.maxPixels) return NoThumbnail(look, "too many pixels");

    // The scaler covers the whole screen, not only the frame; the frame is placed in it at Top and
    // Left.
    const auto [tw, th] = ThumbnailSize(sw, sh);
    Shrinker shrink(sw, sh, tw, th);
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    std::vector<uint8_t> row(static_cast<size_t>(sw) * 3);
    std::vector<bool> drawn(static_cast<size_t>(sh));
    for (int n = 0; n < frame.Height; ++n) {
      if (deadline.Passed()) return NoThumbnail(look, "out of time");
      if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) return NoThumbnail(look, "cut frame");
      const int y = frame.Top + (frame.Interlace ? InterlacedRow(n, frame.Height) : n);
      if (y < 0 || y >= sh) continue;
      // Every line starts white, so transparent pixels and the columns the frame does not cover
      // stay white.
      std::fill(row.begin(), row.end(), 255);
      for (int x = 0; x < frame.Width; ++x) {
        const int at = frame.Left + x;
        // Columns past the screen's right edge are dropped.
        if (at >= sw) break;
        const int index = line[static_cast<size_t>(x)];
        // An index outside the colour map is treated like a transparent one and stays white.
        if (index == transparent || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        uint8_t* p = &row[3 * static_cast<size_t>(at)];
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
      }
      shrink.AddRow(y, row.data());
      // Marks the screen rows the frame covered, so that the fill below skips them.
      drawn[static_cast<size_t>(y)] = true;
    }
    // What the frame leaves of the screen is white.
    std::fill(row.begin(), row.end(), 255);
    for (int y = 0; y < sh; ++y)
      if (!drawn[static_cast<size_t>(y)]) shrink.AddRow(y, row.data());
    // GIF has no EXIF, so the thumbnail is encoded with orientation 1, as it stands.
    look.thumbnail = Finish(shrink.Result(), 1);
    if (look.thumbnail.empty()) look.why = "could not encode";
    return look;
  }
}

}  // namespace pictures::detail
