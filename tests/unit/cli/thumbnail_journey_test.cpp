// A card of pictures read from the shell: each GIF, JPEG and PNG gets its
// dimensions as seen and a thumbnail that shows it; a file that only bears a
// picture's name, and a damaged picture, are catalogued without one; with
// --no-thumbnails the dimensions alone are kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalogue/facts_store.h"
#include "cli/commands.h"
#include "support/fixture.h"
#include "support/made_pictures.h"

namespace {

using namespace testsupport;

struct Expected {
  const char* longName;
  int width, height;
  bool thumbnail;
};

class ThumbnailJourney : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    folder.WriteQuoted("GIF.CFG", {"A:", "", "", "", "*.*"});
    const auto card = folder.Path() / "CARD";
    std::filesystem::create_directories(card);
    auto put = [&](const std::string& name, const std::string& bytes) {
      std::ofstream(card / name, std::ios::binary) << bytes;
    };
    put("Turned photo.jpg", JpegWithExif(Halves(400, 200, kRed, kBlue, false), ExifSegment(6)));
    put("Drawing.png", Png(Halves(300, 150, kRed, kBlue), 150));
    put("Logo.gif", Gif(320, 160, kRed, true));
    put("NOTES.JPG", "not a picture at all");
    const std::string whole = pictures::EncodeJpeg(Halves(640, 480, kRed, kBlue), 90);
    put("Cut.jpg", whole.substr(0, whole.size() / 2));
  }
  testsupport::TempFolder folder;
};

TEST_P(ThumbnailJourney, ReadKeepsWhatEachPictureLooksLike) {
  const bool thumbnails = GetParam();
  std::ostringstream out, err;
  ASSERT_EQ(cli::Read(folder.Path(), {(folder.Path() / "CARD").string()}, cli::Io{out, err}, cli::ReadOptions{.thumbnails = thumbnails}), cli::kOk)
      << err.str();
  auto store = catalogue::FactsStore::Open((folder.Path() / "GIF.DB").string(), catalogue::FactsStore::Access::Read);
  std::map<std::string, catalogue::PictureFacts> rows;
  store->ForEach([&](const catalogue::PictureFacts& f) { rows[f.longName] = f; });
  const Expected expected[] = {
      {"Turned photo.jpg", 200, 400, true},
      {"Drawing.png", 300, 150, true},
      {"Logo.gif", 320, 160, true},
      {"Cut.jpg", 640, 480, false},  // its header is whole, the rest is not
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.longName);
    ASSERT_TRUE(rows.count(e.longName));
    const catalogue::PictureFacts& f = rows[e.longName];
    EXPECT_EQ(f.width, e.width);
    EXPECT_EQ(f.height, e.height);
    const std::string jpeg = store->Thumbnail(f.volume, f.ordinal);
    EXPECT_EQ(!jpeg.empty(), e.thumbnail && thumbnails);
    if (jpeg.empty()) continue;
    const auto image = pictures::DecodeThumbnail(jpeg);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::make_pair(image->width, image->height), pictures::ThumbnailSize(e.width, e.height));
  }
  ASSERT_TRUE(rows.count("NOTES.JPG"));
  EXPECT_FALSE(rows["NOTES.JPG"].width);
  EXPECT_EQ(store->Thumbnail(rows["NOTES.JPG"].volume, rows["NOTES.JPG"].ordinal), "");
  // find shows the dimensions as seen.
  std::ostringstream found;
  ASSERT_EQ(cli::Find(folder.Path(), {"turned"}, cli::Io{found, err}), cli::kOk);
  EXPECT_NE(found.str().find("200x400"), std::string::npos) << found.str();
}

INSTANTIATE_TEST_SUITE_P(Read, ThumbnailJourney, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithThumbnails" : "NoThumbnails"); });

}  // namespace
