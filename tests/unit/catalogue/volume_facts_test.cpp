// GIF.DB kept in step with the catalogue files: the rows of a volume read
// from a FAT disk, and after a cut add or delete and the next start, rows
// exactly for the volumes GIF.VOL holds.
#include "catalogue/volume_facts.h"

#include <gtest/gtest.h>

#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/read_volume.h"
#include "catalogue/recovery.h"
#include "dos/dir.h"
#include "support/crash.h"
#include "support/fat_image.h"
#include "support/gif_header.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

// The header line of GIF.VOL, 26 blanks. A GIF.VOL holding only this line lists no volumes, and
// that is what a cut add or delete must leave behind once recovered.
const std::string kHeader(26, ' ');

// Gives the rows per volume name, or an empty map when GIF.DB was never made, so "no rows"
// compares the same whether the store is missing or empty.
std::map<std::string, int64_t> RowCounts(const TempFolder& folder) {
  if (!folder.Has("GIF.DB")) return {};
  return FactsStore::Open((folder.Path() / "GIF.DB").string(), FactsStore::Access::Read)->RowCounts();
}

TEST(EntryFacts, AListedFileGivesItsWholeNameFolderSizeAndPictureSize) {
  dos::Listing::Entry a;
  a.shortName = "BEACHA~1.GIF";
  a.longName = "Beach at noon.GIF";
  a.folder = "\\PHOTOS\\2024";
  a.size = 2999550;
  a.modified = 1720180800;
  // The head is 10 bytes long while size is 2999550, so the size expected below comes from the
  // listing's size field, not from the head.
  a.head = testsupport::GifOf(1024, 768, 10);
  dos::Listing::Entry b;
  b.shortName = "NOTES.GIF";
  b.size = 12;
  b.head = "hello";
  const std::string line = CatalogueLine("BEACHA~1", 2999550, "HOLIDAY");
  const PictureFacts f = EntryFacts(a, VolumeName("HOLIDAY"), line);
  EXPECT_EQ(f.line, line);
  EXPECT_EQ(f.volume, VolumeName("HOLIDAY"));
  // The short name is kept without its ".GIF" extension.
  EXPECT_EQ(f.shortName, "BEACHA~1");
  EXPECT_EQ(f.longName, "Beach at noon.GIF");
  // Backslashes become slashes and the leading one is dropped.
  EXPECT_EQ(f.folder, "PHOTOS/2024");
  EXPECT_EQ(f.size, 2999550);
  EXPECT_EQ(f.modified, 1720180800);
  EXPECT_EQ(f.width, 1024);
  EXPECT_EQ(f.height, 768);
  const PictureFacts notes = EntryFacts(b, VolumeName("HOLIDAY"), CatalogueLine("NOTES", 12, "HOLIDAY"));
  EXPECT_EQ(notes.shortName, "NOTES");
  EXPECT_EQ(notes.longName, "NOTES.GIF");  // no long name: the short one is the whole name
  EXPECT_FALSE(notes.width);                // no GIF
  EXPECT_EQ(notes.folder, "");
}

TEST(VolumeFacts, AFatDiskGivesItsWholeNamesSizesDatesAndPictureSizes) {
  TempFolder folder;
  // The read path below names no volume; the rows' volume HOLIDAY matches the name given to the
  // image here.
  testsupport::FatImage image(folder.Path() / "floppies/DISK07.IMG", 12, "HOLIDAY");
  image.Folder("PHOTOS")
      .CopyBytes("PHOTOS/Beach at noon.GIF", testsupport::GifOf(1024, 768, 3000))
      .CopyBytes("PHOTOS/Beach at night.GIF", testsupport::GifOf(640, 480, 1500))
      .CopyBytes("PHOTOS/notes.gif", "not a picture");
  ASSERT_TRUE(image.Ok());
  folder.Write("GIF.VOL", Quoted({kHeader}));
  Session s(folder.Path());
  AddVolumeView view;
  // The mask is upper case, yet notes.gif is read too, since three rows are expected.
  ASSERT_EQ(ReadVolumeFromDrive(s.files, "floppies/DISK07.IMG/PHOTOS/", "*.GIF", view).result, AddResult::Added);

  auto store = FactsStore::Open((folder.Path() / "GIF.DB").string(), FactsStore::Access::Read);
  std::map<std::string, PictureFacts> byName;
  store->ForEach([&](const PictureFacts& f) { byName[f.longName] = f; });
  ASSERT_EQ(byName.size(), 3u);
  const PictureFacts& noon = byName["Beach at noon.GIF"];
  EXPECT_EQ(noon.volume, VolumeName("HOLIDAY"));
  EXPECT_EQ(noon.folder, "PHOTOS");
  // The size is the file's byte length, 3000, not a figure in k.
  EXPECT_EQ(noon.size, 3000);
  EXPECT_EQ(noon.width, 1024);
  EXPECT_EQ(noon.height, 768);
  EXPECT_TRUE(noon.modified && *noon.modified > 0);
  EXPECT_EQ(byName["Beach at night.GIF"].height, 480);
  EXPECT_FALSE(byName["notes.gif"].width);
  // Each row's line is a line of GIF.CAT, and the short names are the disk's own.
  const std::string cat = folder.Read("GIF.CAT");
  // Searching for the quoted line matches it as a whole item of GIF.CAT, not as part of a longer
  // line.
  for (const auto& [name, f] : byName) EXPECT_NE(cat.find("\"" + f.line + "\""), std::string::npos) << name;
  // The two long names share their first characters, yet each gets a short name of its own.
  EXPECT_NE(byName["Beach at night.GIF"].shortName, byName["Beach at noon.GIF"].shortName);
  // mdir names each long-named file by the same short name, on the line of
  // its long name.
  const std::string mdir = image.Mdir("/PHOTOS");
  for (const std::string name : {"Beach at noon.GIF", "Beach at night.GIF"}) {
    const PictureFacts& f = byName[name];
    size_t at = mdir.find(name);
    ASSERT_NE(at, std::string::npos) << mdir;
    // If the name is on the listing's first line, rfind gives npos, and npos + 1 wraps to 0, the
    // start of the text.
    size_t start = mdir.rfind('\n', at) + 1;
    // The line starts with the short name padded to eight characters, then a blank.
    EXPECT_EQ(mdir.substr(start, 9), FixedText(f.shortName, 8) + " ") << mdir;
  }
}

TEST(VolumeFactsCrash, AfterACutAddOnlyCataloguedVolumesHaveRows) {
  int cuts = 0;
  // n grows until RunCutAt reports that the add ran to its end; each earlier n cuts the add one
  // step later, in a fresh folder.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("cut before step " + std::to_string(n));
    TempFolder folder;
    folder.Write("GIF.VOL", Quoted({kHeader}));
    for (int i = 0; i < 5; ++i)
      folder.Write("disks/HOLIDAY/Picture number " + std::to_string(i) + ".GIF", testsupport::GifOf(100 + i, 50, 700));
    testsupport::Cut cut;
    {
      // The block ends the cut session before the next session opens, as a restart would.
      Session running(folder.Path());
      cut = testsupport::RunCutAt(running.dos, n, [&] {
        AddVolumeView view;
        ReadVolumeFromDrive(running.files, "disks/HOLIDAY/", "*.GIF", view);
      });
    }
    ASSERT_NE(cut, testsupport::Cut::Failed);
    if (cut == testsupport::Cut::Finished) {
      EXPECT_EQ(RowCounts(folder), (std::map<std::string, int64_t>{{VolumeName("HOLIDAY"), 5}}));
      // More than ten cut runs before the add finishes shows that the loop met many cut points.
      EXPECT_GT(cuts, 10);
      break;
    }
    ++cuts;
    {
      Session next(folder.Path());
      dos::Dos quiet = next.dos.Quiet();
      // Recovery runs on the quiet DOS layer of a new session on the same folder, as at the next
      // start.
      RecoverCatalogueFiles(quiet);
    }
    // Whatever step the cut hit, the add is undone: GIF.VOL is back to its header and GIF.DB holds
    // no rows.
    EXPECT_EQ(folder.Read("GIF.VOL"), Quoted({kHeader}));
    EXPECT_TRUE(RowCounts(folder).empty());
  }
}

TEST(VolumeFactsCrash, TheRecoveryOfACutDeleteDropsTheRows) {
  TempFolder folder;
  folder.Write("GIF.VOL", Quoted({kHeader}));
  for (int i = 0; i < 3; ++i) folder.Write("disks/HOLIDAY/P" + std::to_string(i) + ".GIF", testsupport::GifOf(10, 10, 100));
  {
    Session s(folder.Path());
    AddVolumeView view;
    ASSERT_EQ(ReadVolumeFromDrive(s.files, "disks/HOLIDAY/", "*.GIF", view).result, AddResult::Added);
    // A delete that got no further than its journal.
    BeginVolumeChange(s.files, kDeletingVolume, VolumeName("HOLIDAY"));
  }
  // The journal entry alone has not dropped anything: HOLIDAY's rows are still there before
  // recovery.
  ASSERT_EQ(RowCounts(folder).size(), 1u);
  Session next(folder.Path());
  dos::Dos quiet = next.dos.Quiet();
  // Recovery carries the delete through, so both the volume line and its rows are gone afterwards.
  RecoverCatalogueFiles(quiet);
  EXPECT_EQ(folder.Read("GIF.VOL"), Quoted({kHeader}));
  EXPECT_TRUE(RowCounts(folder).empty());
}

}  // namespace
}  // namespace catalogue
