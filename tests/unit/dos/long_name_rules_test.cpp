// Long names of FAT disk images as FAT's rules define them, edited the way a
// plain DOS leaves them, with mtools' mdir as the oracle: where mdir shows no
// long name, the listing has the short name alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "dos/dir.h"
#include "dos/drives.h"
#include "support/fat_image.h"
#include "support/fixture.h"

namespace dos_test {
namespace {

namespace fs = std::filesystem;
using testsupport::FatImage;
using testsupport::TempFolder;

constexpr const char* kLongName = "Some Long Name of a Sunset.gif";  // three long-name entries
constexpr const char* kShortName = "SOMELO~1.GIF";

// The image's bytes, edited in place at the slots before the short entry.
struct Slots {
  std::string bytes;
  size_t shortEntry = std::string::npos;
  explicit Slots(const fs::path& image) {
    std::ifstream in(image, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    shortEntry = bytes.find("SOMELO~1GIF");
  }
  // The `n`th slot before the short entry (1: the one just before it).
  char* Before(size_t n) { return bytes.data() + shortEntry - 32 * n; }
  void Save(const fs::path& image) const { std::ofstream(image, std::ios::binary) << bytes; }
};

struct EditCase {
  const char* name;
  std::function<void(Slots&)> edit;
  bool longNameStands;
};

class LongNameRules : public testing::TestWithParam<EditCase> {};

TEST_P(LongNameRules, AsMdirShowsIt) {
  TempFolder folder;
  const fs::path path = folder.Path() / "DISK.IMG";
  FatImage image(path, 12, "SUNSETS");
  image.Copy(kLongName, 1234).Copy("PLAIN.GIF", 99);
  ASSERT_TRUE(image.Ok());
  Slots slots(path);
  ASSERT_NE(slots.shortEntry, std::string::npos);
  // The three long-name entries stand before it, the last part first.
  ASSERT_EQ(static_cast<uint8_t>(*slots.Before(3)), 0x43);
  ASSERT_EQ(static_cast<uint8_t>(slots.Before(1)[11]), 0x0F);
  GetParam().edit(slots);
  slots.Save(path);

  // The oracle agrees with the case's rule.
  const std::string mdir = image.Mdir();
  ASSERT_NE(mdir.find("SOMELO~1"), std::string::npos) << mdir;
  ASSERT_EQ(mdir.find(kLongName) != std::string::npos, GetParam().longNameStands) << mdir;

  auto place = dos::FindPlace("DISK.IMG/*.GIF", folder.Path(), {});
  ASSERT_TRUE(place);
  auto listing = dos::ReadListing(*place);
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->entries.size(), 2u);
  for (const auto& e : listing->entries) {
    if (e.shortName != kShortName) {
      EXPECT_EQ(e.longName, "PLAIN.GIF");
      continue;
    }
    EXPECT_EQ(e.longName, GetParam().longNameStands ? kLongName : kShortName);
    EXPECT_EQ(e.size, 1234u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LongNameRules,
    testing::Values(
        EditCase{"AsMade", [](Slots&) {}, true},
        // Each long-name entry carries its short entry's checksum.
        EditCase{"BadChecksumInTheFirstPart", [](Slots& s) { s.Before(1)[13] ^= 0x01; }, false},
        EditCase{"BadChecksumInTheLastPart", [](Slots& s) { s.Before(3)[13] ^= 0x01; }, false},
        EditCase{"BadChecksumInEveryPart",
                 [](Slots& s) {
                   for (size_t n = 1; n <= 3; ++n) s.Before(n)[13] ^= 0x01;
                 },
                 false},
        // The numbers run down unbroken to 1.
        EditCase{"SequenceSkipsANumber", [](Slots& s) { s.Before(2)[0] = 0x01; }, false},
        EditCase{"SequenceWithoutItsLastMark", [](Slots& s) { s.Before(3)[0] = 0x03; }, false},
        EditCase{"SequenceRepeatsANumber", [](Slots& s) { s.Before(2)[0] = 0x03; }, false},
        EditCase{"SequenceRunsUp", [](Slots& s) { s.Before(1)[0] = 0x03; }, false},
        // Cut off from its short entry by a deleted slot: an orphaned chain.
        EditCase{"ChainCutByADeletedSlot", [](Slots& s) { s.Before(1)[0] = static_cast<char>(0xE5); }, false},
        EditCase{"WholeChainDeleted",
                 [](Slots& s) {
                   for (size_t n = 1; n <= 3; ++n) s.Before(n)[0] = static_cast<char>(0xE5);
                 },
                 false}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dos_test
