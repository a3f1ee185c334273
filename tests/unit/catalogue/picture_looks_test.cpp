// Pictures looked at on worker threads come back in listing order, each
// with its dimensions and (unless left out) its thumbnail; other files and
// files that cannot be read have no look.
#include "catalogue/picture_looks.h"

#include <gtest/gtest.h>

#include "support/made_pictures.h"

namespace {

using namespace testsupport;

catalogue::BytesAt Bytes(std::string bytes) {
  return [bytes = std::move(bytes)](uint64_t offset, size_t count) {
    return offset >= bytes.size() ? std::string() : bytes.substr(static_cast<size_t>(offset), count);
  };
}

TEST(PictureLooks, EachPictureInListingOrderWithOrWithoutThumbnails) {
  const std::string jpeg = pictures::EncodeJpeg(Halves(400, 300, kRed, kBlue), 90);
  const std::string png = Png(Halves(30, 60, kRed, kBlue));
  const std::string gif = Gif(64, 32, kRed, false);
  for (const bool thumbnails : {true, false}) {
    catalogue::PictureLooks looks(thumbnails);
    looks.Add(0, "just text", Bytes("just text"));
    // Many copies, so that the workers share the queue.
    for (size_t i = 1; i < 40; i += 3) {
      looks.Add(i, jpeg.substr(0, 10), Bytes(jpeg));
      looks.Add(i + 1, png.substr(0, 10), Bytes(png));
      looks.Add(i + 2, gif.substr(0, 10), Bytes(gif));
    }
    looks.Add(41, jpeg.substr(0, 10), {});  // its bytes cannot be had
    const auto all = looks.Finish();
    ASSERT_GE(all.size(), 40u);
    EXPECT_FALSE(all[0]);
    for (size_t i = 1; i < 40; ++i) {
      ASSERT_TRUE(all[i]) << i;
      const int expected[3][2] = {{400, 300}, {30, 60}, {64, 32}};
      EXPECT_EQ(all[i]->width, expected[(i - 1) % 3][0]) << i;
      EXPECT_EQ(all[i]->height, expected[(i - 1) % 3][1]) << i;
      EXPECT_EQ(all[i]->thumbnail.empty(), !thumbnails) << i << ": " << all[i]->why;
    }
    EXPECT_TRUE(all.size() <= 41 || !all[41]);
  }
}

}  // namespace
