// Adding a volume from its listing: what the catalogue files hold after it,
// the refusals, odd listings, hostile disks, and a crash at every step.
#include "catalogue/read_volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/recovery.h"
#include "support/crash.h"
#include "support/hostile_disk.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

const std::string kHeader(26, ' ');

struct RecordingView : AddVolumeView {
  void VolumeNamed(std::string_view name) override { named = name; }
  void Refused() override { ++refusals; }
  void ListingStarts() override { ++listings; }
  void NewLine(int64_t index, int64_t count, std::string_view line) override {
    EXPECT_EQ(index, static_cast<int64_t>(lines.size()) + 1);
    total = count;
    lines.emplace_back(line);
  }
  void Saving() override { ++savings; }
  std::string named;
  int refusals = 0, listings = 0, savings = 0;
  int64_t total = -1;
  std::vector<std::string> lines;
};

// A listing of a disk, entries {short name, size} in the order given.
dos::Listing Listing(const std::string& label, const std::vector<std::pair<std::string, uint64_t>>& entries) {
  dos::Listing l;
  l.letter = 'A';
  l.label = label;
  for (const auto& [name, size] : entries) {
    dos::Listing::Entry e;
    e.shortName = name;
    e.size = size;
    l.entries.push_back(e);
  }
  return l;
}

std::vector<std::string> FolderNames(const TempFolder& folder) { return folder.Names(); }

TEST(AddVolume, NewLinesAreShownSortedWhateverTheListingOrder) {
  TempFolder folder;
  folder.Write("GIF.VOL", Quoted({kHeader}));
  const dos::Listing listing =
      Listing("HOLIDAY", {{"ZEBRA.GIF", 5000}, {"APE.GIF", 345678}, {"MOUSE.GIF", 999}, {"APE.GIF", 7000}});
  Session s(folder.Path());
  RecordingView view;
  const AddedVolume added = AddVolume(s.files, listing, view);
  EXPECT_EQ(added.result, AddResult::Added);
  EXPECT_EQ(view.named, "HOLIDAY    ");
  const std::vector<std::string> sorted{"APE         7k  HOLIDAY    ", "APE       345k  HOLIDAY    ",
                                        "MOUSE        k  HOLIDAY    ", "ZEBRA       5k  HOLIDAY    "};
  EXPECT_EQ(view.lines, sorted);
  EXPECT_EQ(view.total, 4);
  EXPECT_EQ(view.listings, 1);
  EXPECT_EQ(view.savings, 1);
  EXPECT_EQ(folder.Read("GIF.CAT"), Quoted(sorted));
  EXPECT_EQ(folder.Read("GIF.VOL"), Quoted({kHeader, "HOLIDAY        357 k     4"}));
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"GIF.CAT", "GIF.DB", "GIF.VOL"}));
}

// Listings that are not what a disk of pictures gives.
struct OddListing {
  const char* what;
  dos::Listing listing;
  AddResult result;
  std::string volumeLine;  // when added
};

TEST(AddVolume, OddListingsAreRefusedOrGiveAVolumeOfNoFiles) {
  const OddListing cases[] = {
      // No name: 11 blanks, which the header line matches.
      {"no label at all", Listing("", {{"SUNSET.GIF", 345678}}), AddResult::Refused, ""},
      {"label of blanks", Listing("   ", {}), AddResult::Refused, ""},
      {"no file matches", Listing("EMPTY", {}), AddResult::Added, "EMPTY            0 k     0"},
      {"label longer than 11", Listing("ABCDEFGHIJKLMNOP", {}), AddResult::Added, "ABCDEFGHIJK      0 k     0"},
      // Not what a disk gives, but none may split or end the lines written.
      {"label with a quote", Listing("MY\"DISK", {}), AddResult::Added, "MY_DISK          0 k     0"},
      {"label with a comma", Listing("MY,DISK", {}), AddResult::Added, "MY_DISK          0 k     0"},
      {"label with a line end", Listing("MY\r\nDISK", {}), AddResult::Added, "MY__DISK         0 k     0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::vector<std::string> cat{"SUNSET    345k  HOLIDAY    "};
    const std::vector<std::string> vol{kHeader, "HOLIDAY        345 k     1"};
    folder.Write("GIF.CAT", Quoted(cat));
    folder.Write("GIF.VOL", Quoted(vol));
    Session s(folder.Path());
    RecordingView view;
    EXPECT_EQ(AddVolume(s.files, c.listing, view).result, c.result);
    EXPECT_EQ(folder.Read("GIF.CAT"), Quoted(cat));
    if (c.result == AddResult::Refused) {
      EXPECT_EQ(view.refusals, 1);
      EXPECT_EQ(view.listings, 0);
      EXPECT_EQ(folder.Read("GIF.VOL"), Quoted(vol));
    } else {
      EXPECT_TRUE(view.lines.empty());
      std::vector<std::string> now = vol;
      now.push_back(c.volumeLine);
      std::sort(now.begin(), now.end());
      EXPECT_EQ(folder.Read("GIF.VOL"), Quoted(now));
    }
    // Added, the volume's facts are in GIF.DB beside them.
    std::vector<std::string> names{"GIF.CAT", "GIF.VOL"};
    if (c.result == AddResult::Added) names.insert(names.begin() + 1, "GIF.DB");
    EXPECT_EQ(FolderNames(folder), names);
    EXPECT_TRUE(s.errors.empty());
  }
}

TEST(AddVolume, ADriveThatCannotBeReadIsErrorSixtyTwo) {
  for (const std::string drive : {"disks/NOWHERE/", "GIF.VOL/", "floppies/NOT_A_DISK.IMG/"}) {
    SCOPED_TRACE(drive);
    TempFolder folder;
    folder.Write("GIF.VOL", Quoted({kHeader}));
    folder.Write("floppies/NOT_A_DISK.IMG", std::string(4096, 'x'));
    Session s(folder.Path());
    RecordingView view;
    EXPECT_THROW(ReadVolumeFromDrive(s.files, drive, "*.GIF", view), testing_support::Abandoned);
    EXPECT_EQ(s.errors, std::vector<int>{dos::kInputPastEnd});
    EXPECT_EQ(folder.Read("GIF.VOL"), Quoted({kHeader}));
    EXPECT_FALSE(folder.Has("GIF.JNL"));
  }
}

// Every line of a catalogue file: quoted, CR LF, of the width its file
// holds, nothing in it a control byte or a quote.
void ExpectWellFormed(const std::string& bytes, size_t width, const std::string& file) {
  size_t lines = 0;
  for (size_t at = 0; at < bytes.size(); ++lines) {
    const size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << file;
    const std::string line = bytes.substr(at, end - at);
    ASSERT_EQ(line.size(), width + 2) << file << ": " << line;
    EXPECT_EQ(line.front(), '"');
    EXPECT_EQ(line.back(), '"');
    for (size_t i = 1; i + 1 < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      EXPECT_TRUE(c >= 0x20 && c != 0x7F && c != '"') << file << " line " << lines << " byte " << i;
    }
    at = end + 2;
  }
}

TEST(AddVolume, HostileDiskGivesOneWellFormedLinePerPicture) {
  TempFolder folder;
  folder.Write("GIF.VOL", Quoted({kHeader}));
  const auto disk = folder.Path() / "disks" / "my \"disk\", 1";
  const int pictures = testsupport::MakeHostileDisk(disk);
  Session s(folder.Path());
  RecordingView view;
  const AddedVolume added = ReadVolumeFromDrive(s.files, "disks/my \"disk\", 1/", "*.GIF", view);
  ASSERT_EQ(added.result, AddResult::Added);
  EXPECT_EQ(added.fileCount, pictures);
  EXPECT_EQ(static_cast<int>(view.lines.size()), pictures);

  const std::string cat = folder.Read("GIF.CAT");
  ExpectWellFormed(cat, kCatalogueLineWidth, "GIF.CAT");
  ExpectWellFormed(folder.Read("GIF.VOL"), kVolumeLineWidth, "GIF.VOL");
  // Read back by the reading rule: one item a line, each of this volume.
  const std::vector<std::string> items = s.Items("GIF.CAT");
  EXPECT_EQ(static_cast<int>(items.size()), pictures);
  const std::set<std::string> distinct(items.begin(), items.end());
  for (const auto& item : items) {
    EXPECT_EQ(item.size(), kCatalogueLineWidth);
    EXPECT_EQ(CatalogueLineVolume(item), added.volumeName);
  }
  EXPECT_EQ(added.volumeName.find_first_of("\","), std::string::npos) << added.volumeName;
  const std::vector<std::string> volumes = s.Items("GIF.VOL");
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(VolumeLine(added.volumeName, added.sizeTotal, pictures), volumes[1]);
  EXPECT_TRUE(s.errors.empty());
}

// ---- a crash at every step ------------------------------------------------

struct Before {
  const char* what;
  std::vector<std::string> catalogue;  // empty: no GIF.CAT
  std::vector<std::string> volumes;
};

// The texts of a file's quoted lines.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    lines.push_back(line.size() >= 2 ? line.substr(1, line.size() - 2) : line);
    at = end + 2;
  }
  return lines;
}

// The disk steps of an add, in order: the journal made; the merged catalogue
// and the sorted volume file each made, written, synced and put in place;
// the journal gone. Nothing else is written or synced.
const std::vector<std::string> kAddSteps{"open", "write",           "open", "write", "sync", "rename",
                                         "open", "write", "sync", "rename", "delete"};

TEST(AddVolumeCrash, CutAtAnyStepTheVolumeIsWhollyInOrWhollyOut) {
  const Before befores[] = {
      {"first volume", {}, {kHeader}},
      {"beside two others",
       {"AUTUMN    123k  FAMILY     ", "BEACH      12k  TRAVEL     ", "SUNSET      5k  FAMILY     "},
       {kHeader, "FAMILY         128 k     2", "TRAVEL          12 k     1"}},
  };
  for (const auto& before : befores) {
    SCOPED_TRACE(before.what);
    // The add run whole, for the state a finished add leaves.
    std::string fullCat, fullVol;
    int cuts = 0;
    std::vector<std::string> steps;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("cut before step " + std::to_string(n));
      TempFolder folder;
      if (!before.catalogue.empty()) folder.Write("GIF.CAT", Quoted(before.catalogue));
      folder.Write("GIF.VOL", Quoted(before.volumes));
      std::filesystem::create_directories(folder.Path() / "disks/HOLIDAY");
      for (int i = 0; i < 70; ++i)  // more than a page of new files
        folder.Write("disks/HOLIDAY/P" + std::to_string(1000 + i) + ".GIF", std::string(1000 + 7 * i, 'G'));
      const auto addHoliday = [&](Session& s) {
        RecordingView view;
        ASSERT_EQ(ReadVolumeFromDrive(s.files, "disks/HOLIDAY/", "*.GIF", view).result, AddResult::Added);
      };

      testsupport::Cut cut;
      std::string at;
      {
        Session running(folder.Path());
        cut = testsupport::RunCutAt(running.dos, n, [&] { addHoliday(running); }, &at);
      }
      ASSERT_NE(cut, testsupport::Cut::Failed);
      SCOPED_TRACE("at " + at);
      if (cut == testsupport::Cut::Finished) {
        // Cut before every step: the journal, the merged catalogue and
        // the sorted volume file each made, written, synced and renamed.
        EXPECT_EQ(steps, kAddSteps);
        break;
      }
      ++cuts;
      steps.push_back(at);

      // The next start.
      {
        Session next(folder.Path());
        dos::Dos quiet = next.dos.Quiet();
        RecoverCatalogueFiles(quiet);
        ClearStaleWorkingFiles(quiet);
      }
      const std::string vol = folder.Read("GIF.VOL");
      const std::string cat = folder.Has("GIF.CAT") ? folder.Read("GIF.CAT") : std::string();
      ExpectWellFormed(vol, kVolumeLineWidth, "GIF.VOL");
      ExpectWellFormed(cat, kCatalogueLineWidth, "GIF.CAT");
      // Not in at all: every other line as it was, none doubled. (No add
      // is finished before its last step, so none is wholly in yet.)
      EXPECT_EQ(Lines(vol), before.volumes);
      EXPECT_EQ(Lines(cat), before.catalogue);
      // Rolled back is as before: no catalogue where there was none.
      EXPECT_EQ(folder.Has("GIF.CAT"), !before.catalogue.empty());
      // Nor any working file, even of a read cut before its journal.
      for (const auto& name : folder.Names())
        EXPECT_TRUE(name.starts_with("GIF.") || name == "disks") << name;

      // And the disk reads again, as if the cut add had never been.
      Session again(folder.Path());
      addHoliday(again);
      if (fullCat.empty()) {
        fullCat = folder.Read("GIF.CAT");
        fullVol = folder.Read("GIF.VOL");
        const std::vector<std::string> vols = Lines(fullVol);
        EXPECT_EQ(vols.size(), before.volumes.size() + 1);
        EXPECT_EQ(Lines(fullCat).size(), before.catalogue.size() + 70);
        EXPECT_TRUE(std::is_sorted(vols.begin(), vols.end()));
        const auto catLines = Lines(fullCat);
        EXPECT_TRUE(std::is_sorted(catLines.begin(), catLines.end()));
      } else {
        EXPECT_EQ(folder.Read("GIF.CAT"), fullCat);
        EXPECT_EQ(folder.Read("GIF.VOL"), fullVol);
      }
      EXPECT_FALSE(folder.Has("GIF.JNL"));
    }
  }
}

}  // namespace
}  // namespace catalogue
