// The whole truth beside the catalogue, from the shell: floppy images with
// long names, folders, dates and real GIF headers read with `read`, then
// found by a word of a long name, by size, date and picture size; `export`
// holds every field; `delete` leaves no row.
#include <gtest/gtest.h>

#include <sstream>

#include "catalogue/facts_store.h"
#include "catalogue/lines.h"
#include "cli/commands.h"
#include "cli/facts.h"
#include "support/fat_image.h"
#include "support/gif_header.h"
#include "support/fixture.h"

namespace {

// The exit status and both streams of one command, kept together so a case can check what was
// printed and what was reported.
struct Result {
  int status;
  std::string out, err;
};

// Each test starts from a folder where two FAT floppy images were built and read with `read`, so
// GIF.CAT and GIF.DB both hold their four pictures before the test body runs.
class FactsJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteDefaultSettings();
    testsupport::FatImage holiday(folder.Path() / "floppies/HOLIDAY.IMG", 12, "HOLIDAY");
    // HOLIDAY's three pictures sit in a PHOTOS folder and FAMILY's one at the image's root, so
    // export later shows "PHOTOS" for the first and an empty folder for the second.
    holiday.Folder("PHOTOS")
        .CopyBytes("PHOTOS/Long holiday picture name.GIF", testsupport::GifOf(1024, 768, 300000))
        .CopyBytes("PHOTOS/Beach at noon.GIF", testsupport::GifOf(640, 480, 120000))
        .CopyBytes("PHOTOS/Beach at night.GIF", testsupport::GifOf(320, 200, 90000));
    testsupport::FatImage family(folder.Path() / "floppies/FAMILY.IMG", 12, "FAMILY");
    family.CopyBytes("Grandma in the garden.gif", testsupport::GifOf(800, 600, 50000));
    // Stops here if either image could not be built, before `read` is run on it.
    ASSERT_TRUE(holiday.Ok() && family.Ok());
    auto r = Run([&](cli::Io io) {
      // HOLIDAY is named with a path inside the image, FAMILY as a whole image; both go through
      // one `read` call.
      return cli::Read(folder.Path(), {Image("HOLIDAY") + "/PHOTOS/", Image("FAMILY")}, io);
    });
    ASSERT_EQ(r.status, cli::kOk) << r.err;
    // Any warning from `read` fails the setup instead of silently changing what every test below
    // finds.
    ASSERT_EQ(r.err, "");
  }
  std::string Image(const std::string& name) const { return (folder.Path() / "floppies" / (name + ".IMG")).string(); }
  template <class Command>
  Result Run(Command command) {
    std::ostringstream out, err;
    int status = command(cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  // The whole names in `find`'s answer, in its order.
  static std::string LongNames(const std::string& out) {
    std::istringstream in(out);
    std::string line, names;
    // Takes from each line the text after its last '/', or, on a line without '/', the text after
    // its last double blank, and ends each with ';': a line ending "PHOTOS/Beach at noon.GIF"
    // gives "Beach at noon.GIF;"; single blanks inside long names do not cut them.
    while (std::getline(in, line)) names += line.substr(line.rfind('/') == std::string::npos ? line.rfind("  ") + 2
                                                                                            : line.rfind('/') + 1) +
                                            ";";
    return names;
  }
  testsupport::TempFolder folder;
};

TEST_F(FactsJourney, FindByWordSizeDateAndPictureSize) {
  struct Case {
    const char* name;
    std::vector<std::string> patterns;
    std::function<void(cli::FactFilter&)> filter;
    const char* found;
  };
  // Each case sets only the filter fields it tests; an empty found string means nothing matches,
  // and the two beach cases show both pictures are dated after 1999-12-31.
  const Case cases[] = {
      {"a word of a long name", {"holiday"}, [](auto&) {}, "Long holiday picture name.GIF;"},
      {"two words, one pass", {"grandma", "NIGHT"}, [](auto&) {}, "Beach at night.GIF;Grandma in the garden.gif;"},
      {"larger", {}, [](auto& f) { f.larger = 100000; }, "Long holiday picture name.GIF;Beach at noon.GIF;"},
      {"at least 800x600", {}, [](auto& f) { f.atLeast = std::pair(800, 600); },
       "Long holiday picture name.GIF;Grandma in the garden.gif;"},
      {"dated from today", {"beach"}, [](auto& f) { f.since = *cli::ParseDate("2000-01-01"); },
       "Beach at noon.GIF;Beach at night.GIF;"},
      {"dated before 2000", {"beach"}, [](auto& f) { f.until = *cli::ParseDate("1999-12-31"); }, ""},
      {"one volume", {}, [](auto& f) { f.volume = "FAMILY"; }, "Grandma in the garden.gif;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cli::FactFilter filter;
    c.filter(filter);
    auto r = Run([&](cli::Io io) { return cli::Find(folder.Path(), c.patterns, filter, io); });
    std::string found = LongNames(r.out);
    // In catalogue order, which is short-name order; compared as sets.
    auto sorted = [](std::string s) {
      std::vector<std::string> parts;
      // Cuts at each ';'; every name ends in one, so the last search lands on the final ';' and at
      // reaches the size; an empty string gives no parts.
      for (size_t at = 0; at < s.size();) {
        size_t end = s.find(';', at);
        parts.push_back(s.substr(at, end - at));
        at = end + 1;
      }
      std::sort(parts.begin(), parts.end());
      return parts;
    };
    EXPECT_EQ(sorted(found), sorted(c.found)) << r.out;
    // A case expecting no names needs kNone, any other kOk.
    EXPECT_EQ(r.status, *c.found ? cli::kOk : cli::kNone);
  }
}

TEST_F(FactsJourney, ExportHoldsEveryFieldAndDeleteLeavesNoRow) {
  auto json = Run([&](cli::Io io) { return cli::Export(folder.Path(), cli::ExportFormat::Json, io); });
  // The fragments pin the JSON key order: long_name, folder, size in a row, with width and height
  // closing the object.
  EXPECT_NE(json.out.find(R"("long_name":"Long holiday picture name.GIF","folder":"PHOTOS","size":300000,)"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find(R"("width":1024,"height":768})"), std::string::npos);
  EXPECT_NE(json.out.find(R"("long_name":"Grandma in the garden.gif","folder":"","size":50000,)"), std::string::npos);

  // Deleting HOLIDAY must remove its rows from GIF.DB, leaving FAMILY's single row, and check must
  // then find nothing to report.
  auto r = Run([&](cli::Io io) { return cli::Delete(folder.Path(), {"HOLIDAY"}, io); });
  ASSERT_EQ(r.status, cli::kOk) << r.err;
  auto store = catalogue::FactsStore::Open((folder.Path() / "GIF.DB").string(), catalogue::FactsStore::Access::Read);
  EXPECT_EQ(store->RowCounts(), (std::map<std::string, int64_t>{{catalogue::VolumeName("FAMILY"), 1}}));
  auto check = Run([&](cli::Io io) { return cli::Check(folder.Path(), false, io); });
  EXPECT_EQ(check.status, cli::kOk) << check.out;
}

}  // namespace
