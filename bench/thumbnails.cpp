// A card of 60 photos (JPEG, 2000x1500, no camera thumbnail inside) read as
// a volume by the program, whole process, with thumbnails and without,
// beside vipsthumbnail -s 160 making the same thumbnails, whole process, in
// the same run. x_vipsthumbnail is the read's time over vipsthumbnail's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "catalogue/facts_store.h"
#include "pictures/pictures.h"

namespace {

namespace fs = std::filesystem;

// A photo-like picture: smooth light and colour with fine grain, so that
// it compresses as a photo does (about half a megabyte).
pictures::Image Photo(int seed) {
  // 2000 wide, 1500 high, three bytes per pixel in rows: 9,000,000 bytes, indexed below as 3 * (y
  // * width + x).
  pictures::Image image{2000, 1500, std::vector<uint8_t>(2000 * 1500 * 3)};
  // Seeded per photo, so each of the 60 photos gets different grain.
  uint32_t noise = 2463534242u + static_cast<uint32_t>(seed);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // One xorshift step per pixel; its low, middle and high bytes give each channel its own 0 to
      // 15 of grain.
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      // sin times cos lies in -1..1, so light lies in 0..1; the seed * 97 shift moves the bands
      // for each photo.
      const double light = 0.5 + 0.5 * std::sin((x + seed * 97) / 180.0) * std::cos(y / 140.0);
      uint8_t* p = &image.rgb[3 * (static_cast<size_t>(y) * image.width + x)];
      p[0] = static_cast<uint8_t>(std::clamp(200 * light + (noise & 15), 0.0, 255.0));
      // Green also rises across the width by up to 59 (x * 60 / 2000), and blue falls where red
      // and green rise; clamp keeps each sum within 0..255 before the cast.
      p[1] = static_cast<uint8_t>(std::clamp(150 * light + (x * 60 / image.width) + (noise >> 8 & 15), 0.0, 255.0));
      p[2] = static_cast<uint8_t>(std::clamp(90 + 100 * (1 - light) + (noise >> 16 & 15), 0.0, 255.0));
    }
  return image;
}

class Card {
 public:
  // Writes IMG_1000.JPG to IMG_1059.JPG into CARD, plus empty vips and catalogue folders, once for
  // the whole run.
  Card() {
    std::string pattern = (fs::temp_directory_path() / "pictdex-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "CARD");
    fs::create_directories(root_ / "vips");
    for (int i = 0; i < 60; ++i) {
      const fs::path file = root_ / "CARD" / ("IMG_" + std::to_string(1000 + i) + ".JPG");
      std::ofstream(file, std::ios::binary) << pictures::EncodeJpeg(Photo(i), 90);
      photos_.push_back(file.string());
    }
    fs::create_directories(root_ / "catalogue");
  }
  ~Card() { fs::remove_all(root_); }
  // A catalogue folder that has read nothing yet, its drive the card.
  fs::path FreshCatalogue() const {
    const fs::path folder = root_ / "catalogue";
    // Removes what an earlier read left, so every timed read starts from an empty catalogue;
    // removing a file that is absent is not an error.
    for (const char* name : {"GIF.CAT", "GIF.VOL", "GIF.DB", "GIF.DB-journal"}) fs::remove(folder / name);
    // The drive line is the card folder with a trailing slash, and the last line picks *.JPG.
    std::ofstream(folder / "GIF.CFG", std::ios::binary)
        << bench::Quote((root_ / "CARD").string() + "/") << bench::Quote("") << bench::Quote("") << bench::Quote("")
        << bench::Quote("*.JPG");
    return folder;
  }
  const fs::path& Root() const { return root_; }
  const std::vector<std::string>& Photos() const { return photos_; }

 private:
  fs::path root_;
  std::vector<std::string> photos_;
};

// Built on first call and shared by all three benchmarks, so the photos are encoded only once; its
// destructor removes the whole tree at exit.
Card& TheCard() {
  static Card card;
  return card;
}

void BM_Vipsthumbnail(benchmark::State& state) {
  Card& card = TheCard();
  // vipsthumbnail puts each input's base name in place of %s, so all 60 thumbnails land in the
  // vips folder.
  std::vector<std::string> args{"vipsthumbnail", "-s", "160", "-o", (card.Root() / "vips" / "%s.jpg").string()};
  args.insert(args.end(), card.Photos().begin(), card.Photos().end());
  bench::BestOf::Run(state, "vipsthumbnail", [&] {
    if (!bench::RunQuietly(args)) state.SkipWithError("vipsthumbnail failed (make bench installs libvips-tools)");
  });
}
BENCHMARK(BM_Vipsthumbnail)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void ReadCard(benchmark::State& state, const char* name, bool thumbnails) {
  Card& card = TheCard();
  bench::BestOf::Run(state, name, [&] {
    // The catalogue is reset inside the timed lambda, so each repetition reads the card from
    // nothing, and the reset is part of the time.
    std::vector<std::string> args{PICTDEX_BIN, "-C", card.FreshCatalogue().string(), "read"};
    if (!thumbnails) args.push_back("--no-thumbnails");
    args.push_back((card.Root() / "CARD").string() + "/");
    if (!bench::RunQuietly(args)) state.SkipWithError("pictdex read failed");
  }, "vipsthumbnail");
  // Every photo read, each with (or without) its thumbnail.
  auto store = catalogue::FactsStore::Open((card.Root() / "catalogue" / "GIF.DB").string(),
                                           catalogue::FactsStore::Access::Read);
  // Counts every picture stored in GIF.DB and, of those, each one with a thumbnail that is not
  // empty.
  int64_t photos = 0, made = 0;
  store->ForEach([&](const catalogue::PictureFacts& f) {
    ++photos;
    made += !store->Thumbnail(f.volume, f.ordinal).empty();
  });
  state.counters["photos"] = static_cast<double>(photos);
  state.counters["thumbnails"] = static_cast<double>(made);
  // With thumbnails both counts must be 60; without, 60 photos and 0 thumbnails.
  if (photos != 60 || made != (thumbnails ? 60 : 0)) state.SkipWithError("not every photo was read as asked");
}

void BM_ReadWithThumbnails(benchmark::State& state) { ReadCard(state, "read", true); }
BENCHMARK(BM_ReadWithThumbnails)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadWithoutThumbnails(benchmark::State& state) { ReadCard(state, "read --no-thumbnails", false); }
BENCHMARK(BM_ReadWithoutThumbnails)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
