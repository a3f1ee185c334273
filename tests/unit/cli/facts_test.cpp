// `find`, `export`, `dupes` and `check` with GIF.DB beside the catalogue:
// whole names, exact sizes, dates and picture sizes, and every way GIF.DB
// can be unusable without costing an answer from GIF.CAT.
#include "cli/facts.h"

#include <gtest/gtest.h>

#include <sstream>

#include "catalogue/lines.h"
#include "cli/word_matcher.h"
#include "support/fixture.h"

namespace {

using catalogue::CatalogueLine;
using catalogue::FactsStore;
using catalogue::PictureFacts;
using catalogue::VolumeLine;
using catalogue::VolumeName;

struct Result {
  int status;
  std::string out, err;
};

// Builds the facts GIF.DB keeps for one picture; its line is the catalogue line the same short
// name, size and volume give, so the row agrees with the GIF.CAT line SetUp writes. Date and
// picture size default to unknown.
PictureFacts Picture(std::string_view volume, std::string shortName, std::string longName, int64_t size,
                     std::optional<int64_t> date = std::nullopt, std::optional<int> w = std::nullopt,
                     std::optional<int> h = std::nullopt) {
  PictureFacts f;
  f.volume = VolumeName(volume);
  f.line = CatalogueLine(shortName, size, volume);
  f.shortName = std::move(shortName);
  f.longName = std::move(longName);
  f.size = size;
  f.modified = date;
  f.width = w;
  f.height = h;
  return f;
}

// HOLIDAY read with its facts; OLDDISK catalogued before GIF.DB existed.
class WithFacts : public ::testing::Test {
 protected:
  // Writes GIF.CAT, GIF.VOL with each volume's k values summed, then a fresh GIF.DB holding only
  // HOLIDAY's facts, so OLDDISK's lines have none.
  void SetUp() override {
    folder.WriteDefaultSettings();
    // ParseDate gives the start of the day, so adding 12 hours puts the picture at noon; 30 days
    // later is 2024-08-04 12:00 and 400 days earlier is 2023-06-01 12:00, as the export tests
    // expect.
    july = *cli::ParseDate("2024-07-05") + 12 * 3600;
    std::vector<PictureFacts> holiday = {
        Picture("HOLIDAY", "BEACHA~1", "Beach at noon.GIF", 2999550, july, 1024, 768),
        Picture("HOLIDAY", "BEACHA~2", "Beach at night.GIF", 2999100, july + 86400 * 30, 640, 480),
        Picture("HOLIDAY", "SUNSET", "SUNSET.GIF", 345678, july - 86400 * 400),
    };
    std::vector<std::string> lines;
    for (const auto& p : holiday) lines.push_back(CatalogueLine(p.shortName, p.size, "HOLIDAY"));
    lines.push_back(CatalogueLine("BEACHA~1", 2999550, "OLDDISK"));
    lines.push_back(CatalogueLine("TREE", 5000, "OLDDISK"));
    // Sorted so that find's answer comes by short name and then volume, the order the cases list.
    std::sort(lines.begin(), lines.end());
    folder.WriteQuoted("GIF.CAT", lines);
    std::map<std::string, int64_t> sizeK;
    // Totals are keyed by the volume as the line holds it and looked up through VolumeName, so the
    // two forms must agree.
    for (const auto& line : lines) sizeK[std::string(catalogue::CatalogueLineVolume(line))] += catalogue::KValue(line);
    folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), VolumeLine("HOLIDAY", sizeK[VolumeName("HOLIDAY")], 3),
                                   VolumeLine("OLDDISK", sizeK[VolumeName("OLDDISK")], 2)});
    // Removing GIF.DB first lets SetUp run again within a test and still start from a store with
    // only HOLIDAY.
    std::filesystem::remove(folder.Path() / "GIF.DB");
    FactsStore::Open((folder.Path() / "GIF.DB").string(), FactsStore::Access::Write)
        ->PutVolume(VolumeName("HOLIDAY"), holiday);
  }
  Result Find(std::vector<std::string> patterns, cli::FactFilter filter = {}) {
    std::ostringstream out, err;
    int status = cli::Find(folder.Path(), patterns, filter, cli::Io{out, err});
    return {status, out.str(), err.str()};
  }
  // The short names and volumes of `find`'s answer, one a line.
  static std::string Names(const std::string& out) {
    std::istringstream in(out);
    std::string line, names;
    while (std::getline(in, line))
      names += catalogue::WithoutTrailingBlanks(line.substr(0, 8)) + "@" +
               catalogue::WithoutTrailingBlanks(line.substr(16, 11)) + " ";
    return names;
  }
  testsupport::TempFolder folder;
  int64_t july = 0;
};

TEST_F(WithFacts, FindMatchesWholeNamesAndFilters) {
  struct Case {
    const char* name;
    std::vector<std::string> patterns;
    cli::FactFilter filter;
    const char* found;
  };
  cli::FactFilter larger, smaller, since, until, atLeast, onVolume;
  // ParseSize reads "500k" as 500000 bytes; OLDDISK's BEACHA~1, without facts, passes on its k
  // value alone.
  larger.larger = *cli::ParseSize("500k");
  smaller.smaller = *cli::ParseSize("400k");
  since.since = *cli::ParseDate("2024-07-06");
  // BEACHA~1 at noon on 2024-07-05 passes this until, so the whole day counts; since 2024-07-06
  // keeps only the picture of 2024-08-04, as TREE and OLDDISK's BEACHA~1 have no date.
  until.until = *cli::ParseDate("2024-07-05");
  atLeast.atLeast = std::pair(800, 600);
  onVolume.volume = "OLDDISK";
  const Case cases[] = {
      {"a word of a long name", {"night"}, {}, "BEACHA~2@HOLIDAY "},
      {"a word in any case", {"NOON"}, {}, "BEACHA~1@HOLIDAY "},
      {"short names still match", {"BEACHA"}, {}, "BEACHA~1@HOLIDAY BEACHA~1@OLDDISK BEACHA~2@HOLIDAY "},
      {"a wildcard on the long name", {"beach at n*.gif"}, {}, "BEACHA~1@HOLIDAY BEACHA~2@HOLIDAY "},
      {"larger: exact sizes, the k value where unknown", {}, larger,
       "BEACHA~1@HOLIDAY BEACHA~1@OLDDISK BEACHA~2@HOLIDAY "},
      {"smaller", {}, smaller, "SUNSET@HOLIDAY TREE@OLDDISK "},
      {"since: unknown dates fail", {}, since, "BEACHA~2@HOLIDAY "},
      {"until: the whole day counts", {}, until, "BEACHA~1@HOLIDAY SUNSET@HOLIDAY "},
      {"at least a picture size", {}, atLeast, "BEACHA~1@HOLIDAY "},
      {"one volume", {"beach"}, onVolume, "BEACHA~1@OLDDISK "},
      {"none", {"zebra"}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Find(c.patterns, c.filter);
    EXPECT_EQ(Names(r.out), c.found);
    EXPECT_EQ(r.status, *c.found ? cli::kOk : cli::kNone);
    // With GIF.DB present and in step, no case may warn.
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(WithFacts, FindShowsTheFactsBesideTheCatalogueLine) {
  auto r = Find({"noon"});
  std::string line = CatalogueLine("BEACHA~1", 2999550, "HOLIDAY");
  EXPECT_EQ(r.out.substr(0, line.size()), line);
  // After the catalogue line come the exact size, the date to the minute, the picture size and the
  // long name.
  EXPECT_NE(r.out.find("   2999550  2024-07-05 12:00     1024x768  Beach at noon.GIF\n"), std::string::npos)
      << r.out;
  // A line without facts is shown as it always was.
  EXPECT_EQ(Find({"tree"}).out, catalogue::WithoutTrailingBlanks(CatalogueLine("TREE", 5000, "OLDDISK")) + "\n");
}

TEST_F(WithFacts, ExportGivesEveryFieldTyped) {
  std::ostringstream out, err;
  ASSERT_EQ(cli::Export(folder.Path(), cli::ExportFormat::Json, cli::Io{out, err}), cli::kOk);
  // The k value is taken from the same catalogue line so the expected JSON follows however KValue
  // rounds.
  const std::string k = std::to_string(catalogue::KValue(CatalogueLine("BEACHA~2", 2999100, "HOLIDAY")));
  EXPECT_NE(out.str().find(R"("name":"BEACHA~2","size_k":)" + k +
                           R"(,"volume":"HOLIDAY","long_name":"Beach at night.GIF",)"
                           R"("folder":"","size":2999100,"modified":"2024-08-04T12:00:00","width":640,"height":480})"),
            std::string::npos)
      << out.str();
  // A picture without facts still carries every fact key, each null.
  EXPECT_NE(out.str().find(R"("name":"TREE","size_k":5,"volume":"OLDDISK","long_name":null,"folder":null,)"
                           R"("size":null,"modified":null,"width":null,"height":null})"),
            std::string::npos);
  std::ostringstream csv;
  cli::Export(folder.Path(), cli::ExportFormat::Csv, cli::Io{csv, err});
  // CSV rows end in "\r\n" under a constant header.
  EXPECT_EQ(csv.str().substr(0, csv.str().find('\n') + 1),
            "name,size_k,volume,long_name,folder,size,modified,width,height\r\n");
  // SUNSET has no picture size, so its last two fields are empty.
  EXPECT_NE(csv.str().find("\r\nSUNSET,345,HOLIDAY,SUNSET.GIF,,345678,2023-06-01T12:00:00,,\r\n"), std::string::npos)
      << csv.str();
  EXPECT_NE(csv.str().find("\r\nTREE,5,OLDDISK,,,,,,\r\n"), std::string::npos);
}

TEST_F(WithFacts, DupesComparesExactSizesWhereBothSidesHaveThem) {
  // A third HOLIDAY-like volume whose BEACHA~1 is of the same k but another size.
  // HOLIDAY keeps all its lines, so that its rows stay in step with GIF.CAT.
  std::vector<std::string> lines = {CatalogueLine("BEACHA~1", 2999550, "HOLIDAY"),
                                    CatalogueLine("BEACHA~2", 2999100, "HOLIDAY"),
                                    CatalogueLine("SUNSET", 345678, "HOLIDAY"),
                                    CatalogueLine("BEACHA~1", 2999999, "OTHER"),
                                    CatalogueLine("BEACHA~1", 2999550, "OLDDISK")};
  std::sort(lines.begin(), lines.end());
  folder.WriteQuoted("GIF.CAT", lines);
  // OTHER's BEACHA~1 gets an exact size GIF.DB knows and that differs from HOLIDAY's.
  FactsStore::Open((folder.Path() / "GIF.DB").string(), FactsStore::Access::Write)
      ->PutVolume(VolumeName("OTHER"), {Picture("OTHER", "BEACHA~1", "Other beach.GIF", 2999999)});
  std::ostringstream out, err;
  EXPECT_EQ(cli::Dupes(folder.Path(), cli::Io{out, err}), cli::kOk);
  // HOLIDAY and OTHER differ; OLDDISK, of unknown exact size, may be either.
  const std::string name = CatalogueLine("BEACHA~1", 2999550, "").substr(0, 14);
  EXPECT_EQ(out.str(), name + "  HOLIDAY      OLDDISK\n" + name + "  OLDDISK      OTHER\n");
}

// A picture whose whole name and exact size GIF.DB knows on both disks is
// one picture, whatever 8.3 names the disks gave it.
TEST_F(WithFacts, DupesFindsOnePictureUnderTwoShortNames) {
  // CAMERA's BEACHA~2 has HOLIDAY's long name in other case and the same exact size, so it pairs
  // with HOLIDAY's BEACHA~1 under another 8.3 name; HOLIDAY's and CAMERA's BEACHA~2 share a name
  // but known sizes differ, so they do not.
  std::vector<std::string> lines = {CatalogueLine("BEACHA~1", 2999550, "HOLIDAY"),
                                    CatalogueLine("BEACHA~2", 2999100, "HOLIDAY"),
                                    CatalogueLine("BEACHA~1", 2999550, "OLDDISK"),
                                    CatalogueLine("BEACHA~2", 2999550, "CAMERA"),
                                    CatalogueLine("BEACHA~3", 1300000, "CAMERA"),
                                    CatalogueLine("BEACHA~4", 1300000, "OLDDISK"),
                                    CatalogueLine("SUNSET", 345678, "HOLIDAY")};
  std::sort(lines.begin(), lines.end());
  folder.WriteQuoted("GIF.CAT", lines);
  FactsStore::Open((folder.Path() / "GIF.DB").string(), FactsStore::Access::Write)
      ->PutVolume(VolumeName("CAMERA"), {Picture("CAMERA", "BEACHA~2", "BEACH AT NOON.GIF", 2999550),
                                         Picture("CAMERA", "BEACHA~3", "Pier.GIF", 1300000)});
  std::ostringstream out, err;
  EXPECT_EQ(cli::Dupes(folder.Path(), cli::Io{out, err}), cli::kOk);
  // BEACHA~3 and BEACHA~4: OLDDISK's is of no known whole name, and its 8.3
  // name differs: no copy.
  EXPECT_EQ(out.str(),
            "BEACHA~1  2.9M  HOLIDAY      OLDDISK\n"
            "BEACHA~1  2.9M  HOLIDAY      CAMERA       Beach at noon.GIF\n");
  EXPECT_EQ(err.str(), "");
}

// `export` writes the same columns whatever the folder holds: the facts
// empty (CSV) or null (JSON) where GIF.DB does not know them or is missing.
TEST_F(WithFacts, ExportColumnsStayTheSameWithoutGifDb) {
  const std::string header = "name,size_k,volume,long_name,folder,size,modified,width,height\r\n";
  const char* const keys[] = {"name", "size_k", "volume", "long_name", "folder", "size", "modified", "width", "height"};
  for (bool withDb : {true, false}) {
    SCOPED_TRACE(withDb ? "with GIF.DB" : "without GIF.DB");
    // The second pass runs without GIF.DB, and the columns must not change.
    if (!withDb) std::filesystem::remove(folder.Path() / "GIF.DB");
    std::ostringstream csv, json, err;
    ASSERT_EQ(cli::Export(folder.Path(), cli::ExportFormat::Csv, cli::Io{csv, err}), cli::kOk);
    ASSERT_EQ(cli::Export(folder.Path(), cli::ExportFormat::Json, cli::Io{json, err}), cli::kOk);
    EXPECT_TRUE(csv.str().starts_with(header)) << csv.str();
    EXPECT_NE(csv.str().find("\r\nTREE,5,OLDDISK,,,,,,\r\n"), std::string::npos) << csv.str();
    std::istringstream rows(csv.str());
    for (std::string row; std::getline(rows, row);)
      EXPECT_EQ(std::count(row.begin(), row.end(), ','), 8) << row;
    const std::string tree = json.str().substr(json.str().find(R"({"name":"TREE")"));
    size_t at = 0;
    for (const char* key : keys) {
      // Each key is searched from where the last was found, so the keys must appear in this order.
      at = tree.find(std::string("\"") + key + "\":", at);
      EXPECT_NE(at, std::string::npos) << key << " in " << tree;
    }
  }
}

TEST_F(WithFacts, UnusableFactsAreSaidOnceAndGifCatStillAnswers) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* says;
  };
  const Case cases[] = {
      {"empty", [&] { folder.Write("GIF.DB", ""); }, "holds no picture table"},
      {"garbage", [&] { folder.Write("GIF.DB", std::string(8192, '\x55')); }, "not a database"},
      {"truncated", [&] { folder.Write("GIF.DB", folder.Read("GIF.DB").substr(0, 1500)); }, "GIF.DB: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs again so each case spoils a fresh GIF.DB, not one the previous case left.
    SetUp();
    c.spoil();
    auto r = Find({"beach"});
    EXPECT_EQ(Names(r.out), "BEACHA~1@HOLIDAY BEACHA~1@OLDDISK BEACHA~2@HOLIDAY ");
    EXPECT_EQ(r.status, cli::kOk);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // The only newline must be the last character: the problem is said once, not once per picture.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "said more than once: " << r.err;
  }
}

TEST_F(WithFacts, CheckFindsRowsOfGoneVolumesAndRepairDropsThem) {
  FactsStore::Open((folder.Path() / "GIF.DB").string(), FactsStore::Access::Write)
      ->PutVolume(VolumeName("GONE"), {Picture("GONE", "X", "x.gif", 1)});
  std::ostringstream out, err;
  // GONE's rows have no line in GIF.VOL, so check reports them with kNone; repair drops them and
  // returns kOk, and a third check finds nothing.
  EXPECT_EQ(cli::Check(folder.Path(), false, cli::Io{out, err}), cli::kNone);
  EXPECT_NE(out.str().find("GIF.DB: volume \"GONE\" has 1 rows but no line in GIF.VOL"), std::string::npos)
      << out.str();
  std::ostringstream repaired;
  EXPECT_EQ(cli::Check(folder.Path(), true, cli::Io{repaired, err}), cli::kOk);
  EXPECT_NE(repaired.str().find("dropped the rows of volume \"GONE\""), std::string::npos) << repaired.str();
  std::ostringstream again;
  EXPECT_EQ(cli::Check(folder.Path(), false, cli::Io{again, err}), cli::kOk) << again.str();
}

TEST(FindOptions, SizesDatesAndPictureSizesAreReadOrRefused) {
  EXPECT_EQ(cli::ParseSize("2000000"), 2000000);
  EXPECT_EQ(cli::ParseSize("500k"), 500000);
  EXPECT_EQ(cli::ParseSize("2.9M"), 2900000);
  EXPECT_EQ(cli::ParseSize("1G"), 1000000000);
  // A fraction needs a unit and digits after the point, and a size too large to hold is refused.
  for (const char* bad : {"", "k", "1.5", "-3", "1.M", "abc", "99999999999999999999"})
    EXPECT_FALSE(cli::ParseSize(bad)) << bad;
  EXPECT_TRUE(cli::ParseDate("2024-02-29"));
  // Leap years are checked: 2024-02-29 is read, 2023-02-29 refused.
  for (const char* bad : {"2023-02-29", "2024-13-01", "24-07-05", "2024/07/05", ""})
    EXPECT_FALSE(cli::ParseDate(bad)) << bad;
  EXPECT_EQ(cli::ParseDimensions("1024x768"), (std::pair<int, int>(1024, 768)));
  for (const char* bad : {"1024", "x768", "1024x", "70000x1"}) EXPECT_FALSE(cli::ParseDimensions(bad)) << bad;
}

TEST(WordMatcher, FindsAnyOfManyWordsInOnePass) {
  std::vector<std::string> words;
  // "w0x" to "w999x" only, so "w1000x" below must not match.
  for (int i = 0; i < 1000; ++i) words.push_back("w" + std::to_string(i) + "x");
  words.push_back("she");
  words.push_back("hers");
  cli::WordMatcher m(words);
  EXPECT_TRUE(m.Holds("USHERS"));  // overlapping words found through the failure links
  EXPECT_TRUE(m.Holds("aW999Xb"));
  EXPECT_FALSE(m.Holds("w1000x"));
  std::vector<int64_t> lines;
  // Lines count from 0: "her she" holds "she", "w5x" holds itself, "he" holds neither word.
  m.ForEachLineHolding("none\nher she\nw5x\nhe\n", [&](int64_t n) { lines.push_back(n); });
  EXPECT_EQ(lines, (std::vector<int64_t>{1, 2}));
  EXPECT_TRUE(cli::WordMatcher({}).Empty());
  // One word takes another road through the lines: the same answer.
  lines.clear();
  // The lone word matches "light" in any case; "light light" counts once and the last line counts
  // without a newline.
  cli::WordMatcher({"Light"}).ForEachLineHolding("a\nxlightx\nb\nlight light\n\nlight", [&](int64_t n) {
    lines.push_back(n);
  });
  EXPECT_EQ(lines, (std::vector<int64_t>{1, 3, 5}));
}

TEST(WildcardMatches, DosWildcardsOnAWholeName) {
  // Matching ignores case; '*' matches an empty run, while '?' needs exactly one character.
  EXPECT_TRUE(cli::WildcardMatches("sun*.gif", "Sunset at the beach.GIF"));
  EXPECT_TRUE(cli::WildcardMatches("*", ""));
  EXPECT_TRUE(cli::WildcardMatches("b?ach*", "beach"));
  EXPECT_FALSE(cli::WildcardMatches("sun*.gif", "Sunset.png"));
  EXPECT_FALSE(cli::WildcardMatches("?", ""));
  EXPECT_TRUE(cli::WildcardMatches("*a*a*a*a*b", std::string(50, 'a') + "b"));
}

}  // namespace
