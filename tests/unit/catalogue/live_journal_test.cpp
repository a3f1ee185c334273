// A live change is never undone: its journal is held for as long as it
// exists, so a session that finds it (even one that took the folder's lock
// after the lock file was removed) leaves it alone; once its session is gone,
// the journal is a cut change and is rolled back.
#include <gtest/gtest.h>

#include <optional>

#include "catalogue/files.h"
#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/recovery.h"
#include "support/fixture.h"

namespace catalogue {
namespace {

TEST(LiveJournal, IsRolledBackOnlyOnceItsSessionIsGone) {
  testsupport::TempFolder folder;
  const std::string before = "\"" + CatalogueLine("BEACH", 12000, "HOLIDAY") + "\"\r\n";
  folder.Write("GIF.CAT", before + "\"" + CatalogueLine("TREE", 5000, "BIG") + "\"\r\n");
  folder.WriteQuoted("GIF.VOL", {HeaderLine(), VolumeLine("HOLIDAY", 12, 1), VolumeLine("BIG", 5, 1)});
  for (bool ended : {true, false}) {
    SCOPED_TRACE(ended ? "ended" : "cut");
    std::optional<dos::Dos> live(folder.Path());
    CatalogueFiles files(*live);
    BeginVolumeChange(files, kAddingVolume, "BIG");  // no folder lock: as if its file was removed
    {
      dos::Dos other(folder.Path());
      EXPECT_FALSE(RecoverCatalogueFiles(other));
      EXPECT_TRUE(folder.Has("GIF.JNL"));
      EXPECT_NE(folder.Read("GIF.CAT").find("BIG"), std::string::npos);
    }
    if (ended) {
      EndVolumeChange(files);
      EXPECT_FALSE(folder.Has("GIF.JNL"));
      continue;
    }
    live.reset();  // the session dies with its change cut
    dos::Dos next(folder.Path());
    EXPECT_TRUE(RecoverCatalogueFiles(next));
    EXPECT_FALSE(folder.Has("GIF.JNL"));
    EXPECT_EQ(folder.Read("GIF.CAT"), before);
  }
}

}  // namespace
}  // namespace catalogue
