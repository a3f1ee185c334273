// `check` on a damaged catalogue with every kind of fault it names, each at
// its line, and on sound and half-made folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "catalogue/lines.h"
#include "cli/commands.h"
#include "support/fixture.h"

namespace {

using catalogue::CatalogueLine;
using catalogue::VolumeLine;

struct Result {
  int status;
  std::string out, err;
};

// Runs check directly on the folder and keeps its status and both output texts.
Result Check(const testsupport::TempFolder& folder) {
  std::ostringstream out, err;
  int status = cli::Check(folder.Path(), cli::Io{out, err});
  return {status, out.str(), err.str()};
}

TEST(Check, SoundCatalogue) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  folder.WriteQuoted("GIF.CAT", {CatalogueLine("BEACH", 345678, "SUMMER98"),
                                 CatalogueLine("SUNSET", 999, "SUMMER98"),
                                 CatalogueLine("SUNSET", 212000, "WINTER99")});
  // SUMMER98's 345 k is 345678 bytes as 345 k plus 999 bytes as 0 k.
  folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), VolumeLine("SUMMER98", 345, 2),
                                 VolumeLine("WINTER99", 212, 1)});
  // check must leave both files byte for byte as they were.
  const std::string before = folder.Read("GIF.CAT") + folder.Read("GIF.VOL");
  auto r = Check(folder);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "sound: 3 catalogue lines, 2 volumes\n");
  EXPECT_EQ(folder.Read("GIF.CAT") + folder.Read("GIF.VOL"), before);
}

TEST(Check, EveryKindOfFaultAtItsLine) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  auto quoted = [](const std::string& text) { return "\"" + text + "\"\r\n"; };
  folder.Write("GIF.CAT",
               quoted(CatalogueLine(" TREE", 1000, "SUMMER98")) +          // 1 name not in column 1
               quoted(CatalogueLine("ALPHA", 12000, "SUMMER98")) +         // 2 sound
               "\"" + CatalogueLine("BEACH", 345000, "SUMMER98") + "\"\n" +  // 3 LF alone
               quoted(CatalogueLine("AARDVARK", 12000, "SUMMER98")) +      // 4 out of order
               quoted("CASTLE  xy1 2K--           ") +                     // 5 every column wrong
               quoted("SHORT 1k  SUMMER98") +                              // 6 too short
               quoted(CatalogueLine("T\x1bX", 1000, "SUMMER98")) +         // 7 control byte
               "\"" + CatalogueLine("UNCLOSED", 1000, "SUMMER98") + "\r\n" +  // 8 no closing quote
               quoted(CatalogueLine("VOLCANO", 1000, "ORPHAN")) +          // 9 volume without a line
               "\"WITH\"QUOTE 1k  SUMMER98   \"\r\n"                        // 10 quote inside
               "PLAIN,COMMA\r\n"                                            // 11 unquoted, a comma
               "ZZ");                                                       // 12 no line end
  // Of GIF.VOL's lines, only 2, 3 and 6 get their figures compared below; the second SUMMER98 line
  // and the too-short line get none.
  folder.Write("GIF.VOL",
               quoted(std::string(25, ' ')) +                              // 1 header one short
               quoted(VolumeLine("EMPTY", 5, 1)) +                         // 2 no catalogue lines
               quoted(VolumeLine("SUMMER98", 9, 3)) +                      // 3 wrong figures
               quoted(VolumeLine("SUMMER98", 99, 3)) +                     // 4 second line
               quoted("X  k") +                                            // 5 too short
               quoted("ZED        " "  " "   12" " k  " "  ab"));           // 6 no file count
  // Faults come in groups: each GIF.CAT line in order, then GIF.VOL's lines, then the volume
  // figures against the catalogue, then catalogue volumes with no volume line.
  auto r = Check(folder);
  // Faults are the answer, not trouble: they go to out, err stays empty, and the status is 1.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "GIF.CAT:1: has no name starting in column 1\n"
            "GIF.CAT:3: ends in LF alone, not CR LF\n"
            "GIF.CAT:4: is out of order: it sorts before line 3\n"
            "GIF.CAT:5: columns 9-10 are not blank\n"
            "GIF.CAT:5: columns 11-13 are not a size in k\n"
            "GIF.CAT:5: column 14 is not k, M, G or a larger unit\n"
            "GIF.CAT:5: columns 15-16 are not blank\n"
            "GIF.CAT:5: has no volume name starting in column 17\n"
            "GIF.CAT:6: is 18 characters long, not 27\n"
            "GIF.CAT:7: holds a control character\n"
            "GIF.CAT:8: is not a quoted text\n"
            "GIF.CAT:10: reads as 2 items, so every line after it is read out of step\n"
            "GIF.CAT:11: reads as 2 items, so every line after it is read out of step\n"
            "GIF.CAT:11: is not a quoted text\n"
            "GIF.CAT:12: has no line end\n"
            "GIF.CAT:12: is not a quoted text\n"
            "GIF.VOL:1: is not the header line of 26 blanks\n"
            "GIF.VOL:4: volume \"SUMMER98\" has a line already, line 3\n"
            "GIF.VOL:5: is 4 characters long, not 26\n"
            "GIF.VOL:6: columns 23-26 are not a file count\n"
            "GIF.VOL:2: volume \"EMPTY\" says 1 files of 5 k; GIF.CAT holds 0 files of 0 k\n"
            "GIF.VOL:3: volume \"SUMMER98\" says 3 files of 9 k; GIF.CAT holds 5 files of 371 k\n"
            "GIF.VOL:6: volume \"ZED\" says 0 files of 12 k; GIF.CAT holds 0 files of 0 k\n"
            "GIF.CAT:5: volume \"\" has 1 catalogue line but no line in GIF.VOL\n"
            "GIF.CAT:9: volume \"ORPHAN\" has 1 catalogue line but no line in GIF.VOL\n"
            "GIF.CAT:6: volume \"k  SUMMER98\" has 1 catalogue line but no line in GIF.VOL\n"
            "26 faults\n");
}

// A volume of `files` pictures of `bytes` each, written as the program
// writes it: sound at every edge of the units.
struct Edge {
  const char* name;
  int64_t bytes, files;
};

class CheckAtSizeEdges : public testing::TestWithParam<Edge> {};

// Names run P0000000, P0000001 and so on, eight characters each, so the lines sort in the order
// written; i = 42 gives "P0000042".
TEST_P(CheckAtSizeEdges, WhatTheProgramWritesIsSound) {
  const Edge& e = GetParam();
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  std::vector<std::string> lines;
  int64_t total = 0;
  for (int64_t i = 0; i < e.files; ++i) {
    const std::string number = std::to_string(i);
    lines.push_back(CatalogueLine("P" + std::string(7 - number.size(), '0') + number, e.bytes, "EDGES"));
    // KValue gives what a line stands for in k, whatever unit it shows, so the sum is the total
    // that the volume line must state.
    total += catalogue::KValue(lines.back());
  }
  folder.WriteQuoted("GIF.CAT", lines);
  // EDGES gets the summed k and the file count, as the program would write them for this volume.
  folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), VolumeLine("EDGES", total, e.files)});
  auto r = Check(folder);
  // Only the start of a long fault list is shown on failure.
  EXPECT_EQ(r.out, "sound: " + std::to_string(e.files) + " catalogue lines, 1 volumes\n") << r.out.substr(0, 300);
  EXPECT_EQ(r.status, 0);
}

// TotalFullInK: 100 × 999 k = 99900 k, which fills the five total columns. TotalInM: 120 × 999 k =
// 119880 k, which needs six digits, so a larger unit must be used. FullCount: 9999 fills the four
// count columns, and 20000 does not fit in them.
INSTANTIATE_TEST_SUITE_P(
    Units, CheckAtSizeEdges,
    testing::Values(Edge{"NoBytes", 0, 1}, Edge{"UnderAThousand", 999, 2}, Edge{"AThousand", 1000, 1},
                    Edge{"UnderAMillion", 999999, 3}, Edge{"AMillion", 1000000, 1},
                    Edge{"UnderTenMillion", 9999999, 2}, Edge{"TenMillion", 10000000, 1},
                    Edge{"UnderABillion", 999999999, 2}, Edge{"ABillion", 1000000000, 1},
                    Edge{"TotalFullInK", 999000, 100}, Edge{"TotalInM", 999000, 120},
                    Edge{"TotalInG", 1500000000, 70}, Edge{"FullCount", 1000, 9999},
                    Edge{"CountInThousands", 1000, 20000}),
    [](const testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

// Fields the program never writes are faults, even where they read as a size.
TEST(Check, FieldsTheProgramWouldNotWrite) {
  struct Case {
    const char* size;   // columns 11-14 of the catalogue line
    const char* total;  // columns 14-20 of the volume line
    const char* count;  // columns 23-26
    const char* fault;
  };
  // In each case the other two fields agree with the size, so the fault named is the first one
  // check reports.
  const Case cases[] = {
      {"005k", "    5 k", "   1", "GIF.CAT:1: columns 11-13 are not a size in k\n"},
      {"0.5M", "  500 k", "   1", "GIF.CAT:1: columns 11-13 are not a size in M\n"},
      {"  0k", "    0 k", "   1", "GIF.CAT:1: columns 11-13 are not a size in k\n"},
      {"12 M", "12000 k", "   1", "GIF.CAT:1: columns 11-13 are not a size in M\n"},
      {"2.9M", "   99 M", "   1", "GIF.VOL:2: columns 14-18 are not a size in M\n"},
      {"2.9M", "   2900", "   1", "GIF.VOL:2: columns 19-22 are not \" k  \" nor a larger unit\n"},
      {"2.9M", " 2900 k", "01  ", "GIF.VOL:2: columns 23-26 are not a file count\n"},
      {"2.9M", " 2900 k", "0.5k", "GIF.VOL:2: columns 23-26 are not a file count\n"},
      {"2.9M", " 2900 k", " 1k ", "GIF.VOL:2: columns 23-26 are not a file count\n"},
  };
  for (const Case& c : cases) {
    testsupport::TempFolder folder;
    folder.WriteDefaultSettings();
    // Ten columns of name, the four size columns 11-14, two blanks, then V at column 17, padded to
    // 27 characters.
    folder.WriteQuoted("GIF.CAT", {std::string("BEACH     ") + c.size + "  V          "});
    folder.WriteQuoted("GIF.VOL",
                       {catalogue::HeaderLine(), std::string("V            ") + c.total + "  " + c.count});
    auto r = Check(folder);
    EXPECT_EQ(r.status, 1) << c.size << " / " << c.total << " / " << c.count;
    // Only the first fault is pinned down; others may follow it.
    EXPECT_TRUE(r.out.starts_with(c.fault)) << r.out;
  }
}

TEST(Check, HalfMadeFolders) {
  struct Case {
    bool cat, vol, cfg;
    std::string out;
    int status;
  };
  // The last case, a folder with none of the three files, is trouble: status 2 and nothing on out.
  const Case cases[] = {
      {true, false, true, "GIF.VOL: is missing, yet there is a catalogue\n1 fault\n", 1},
      {false, true, false,
       "GIF.CFG: is missing, so the program will not start; `pictdex init` writes one\n"
       "GIF.VOL: lists 1 volumes, yet there is no catalogue; the program will empty it\n"
       "2 faults\n",
       1},
      {false, false, true, "sound: 0 catalogue lines, 0 volumes\n", 0},
      {false, false, false, "", 2},
  };
  for (const auto& k : cases) {
    testsupport::TempFolder folder;
    if (k.cfg) folder.WriteDefaultSettings();
    if (k.cat) folder.WriteQuoted("GIF.CAT", {CatalogueLine("A", 1000, "V")});
    // Written in lower case: check still finds it and reports it as GIF.VOL.
    if (k.vol) folder.WriteQuoted("gif.vol", {catalogue::HeaderLine(), VolumeLine("V", 1, 1)});
    auto r = Check(folder);
    EXPECT_EQ(r.out, k.out);
    EXPECT_EQ(r.status, k.status) << k.out;
    // Something goes to err exactly when the status is 2.
    EXPECT_EQ(r.err.empty(), k.status != 2) << r.err;
  }
}

}  // namespace
