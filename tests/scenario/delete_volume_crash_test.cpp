// A delete cut by a crash at any step that changes the disk, and the next
// start: the volume is wholly gone or wholly there, no other line is lost or
// doubled, and both files are as the program writes them, sorted.
#include <gtest/gtest.h>

#include <set>

#include "scenario/command_session.h"
#include "support/crash.h"

namespace {

using scenario::Session;

// Volumes large enough that the new catalogue file is written in several
// pieces, their lines interleaved once sorted (the same picture names on
// every disk).
std::vector<Session::Volume> Volumes() {
  auto pictures = [](int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("PIC" + std::to_string(10000 + i));
    return names;
  };
  return {{"ARCHIVE", pictures(1500)}, {"TRAVEL", pictures(200)}, {"WORK 2", pictures(1800)},
          {"ZOO", pictures(1400)}};
}

TEST(DeleteVolumeCrash, WholeOrNotAtAllAfterACutAtEveryStep) {
  // The files before, and as a finished delete of TRAVEL leaves them.
  Session model;
  model.WriteCatalogue(Volumes());
  const std::string catBefore = model.folder.Read("GIF.CAT"), volBefore = model.folder.Read("GIF.VOL");
  auto volumes = Volumes();
  std::erase_if(volumes, [](const Session::Volume& v) { return v.name == "TRAVEL"; });
  model.WriteCatalogue(volumes);
  const std::string catAfter = model.folder.Read("GIF.CAT"), volAfter = model.folder.Read("GIF.VOL");
  ASSERT_GT(catBefore.size(), 2u * 64 * 1024);

  int cuts = 0, kept = 0, gone = 0;
  std::set<std::string> stepsCut;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(testing::Message() << "cut before step " << n);
    ASSERT_LT(n, 500) << "the delete never finished";
    Session run;
    run.folder.Write("GIF.CAT", catBefore);
    run.folder.Write("GIF.VOL", volBefore);
    run.backend.Keys("D").Keys("TRAVEL").Key(kit::key::Enter).Key(kit::key::Enter).Key(kit::key::Esc);
    run.Quit();
    std::string at;
    const testsupport::Cut cut = testsupport::RunCutAt(run.dos, n, [&] { run.Run(); }, &at);
    ASSERT_NE(cut, testsupport::Cut::Failed);

    // The next start, and straight out again.
    Session next;
    std::filesystem::remove(next.folder.Path() / "GIF.CFG");
    for (const std::string& name : run.folder.Names())
      std::filesystem::copy(run.folder.Path() / name, next.folder.Path() / name);
    next.Quit();
    next.Run();

    const std::string cat = next.folder.Read("GIF.CAT"), vol = next.folder.Read("GIF.VOL");
    const bool isGone = vol == volAfter;
    EXPECT_TRUE(vol == volBefore || isGone) << "after a cut at " << at;
    EXPECT_EQ(cat, isGone ? catAfter : catBefore) << "after a cut at " << at;
    EXPECT_EQ(next.folder.Names(), (std::vector<std::string>{"GIF.CAT", "GIF.CFG", "GIF.VOL"}));
    const auto& status = next.program->State().status;
    EXPECT_EQ(status.VolumeCount, isGone ? 3 : 4);
    EXPECT_EQ(status.FileCount, isGone ? 4700 : 4900);

    if (cut == testsupport::Cut::Finished) {
      EXPECT_TRUE(isGone);
      break;
    }
    ++cuts;
    stepsCut.insert(at);
    (isGone ? gone : kept)++;
  }
  // Cuts fell before the delete began, inside it and after it had done.
  EXPECT_GT(kept, 0);
  EXPECT_GT(gone, 0);
  for (const char* step : {"open", "write", "sync", "rename", "delete"})
    EXPECT_TRUE(stepsCut.count(step)) << step;
  std::cout << cuts << " cuts: " << kept << " left the volume, " << gone << " took it out\n";
}

}  // namespace
