// Each command on a small catalogue: copies of pictures across volumes, and
// hostile names (commas, quotes, control bytes) as anyone's files may hold.
#include "cli/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <clocale>
#include <sstream>
#include <unistd.h>

#include "catalogue/lines.h"
#include "cli/main.h"
#include "support/fixture.h"

namespace {

using catalogue::CatalogueLine;
using catalogue::VolumeLine;

// A name holding a raw control byte, which each output must show escaped rather than pass through.
const std::string kEscape = "E\x1b[2JX";

struct Catalogue {
  testsupport::TempFolder folder;

  Catalogue() {
    folder.WriteDefaultSettings();
    // Nine quoted lines and, below, one unquoted line, on five volumes whose lines agree with the
    // catalogue.
    std::vector<std::string> lines = {
        CatalogueLine("A,B", 12000, "ODD"),          CatalogueLine("BEACH", 345678, "SUMMER98"),
        CatalogueLine("BEACH", 345999, "TRAVEL"),    CatalogueLine(kEscape, 1000, "ODD"),
        CatalogueLine("SUNSET", 212345, "SUMMER98"), CatalogueLine("SUNSET", 212000, "TRAVEL"),
        CatalogueLine("SUNSET", 99000, "WINTER99"),  CatalogueLine("TREE", 1500, "WINTER99"),
        CatalogueLine("TREE", 1500, "WINTER99"),
    };
    // Sorting the text puts SUNSET 99k before SUNSET 212k: column 11 is a blank in the first and
    // '2' in the second, and a blank sorts lower.
    std::sort(lines.begin(), lines.end());
    std::string bytes;
    for (const auto& line : lines) bytes += "\"" + line + "\"\r\n";
    // A line some other tool wrote without quotes, with a quote in its name;
    // it sorts last, after every quoted line.
    bytes += "ZA\"QUOTE  12k  HOSTILEDISK\r\n";
    folder.Write("GIF.CAT", bytes);
    // Each total sums its lines in k: ODD 12 + 1 = 13, SUMMER98 and TRAVEL 345 + 212 = 557,
    // WINTER99 99 + 1 + 1 = 101.
    folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), VolumeLine("HOSTILEDISK", 12, 1),
                                   VolumeLine("ODD", 13, 2),
                                   VolumeLine("SUMMER98", 557, 2), VolumeLine("TRAVEL", 557, 2),
                                   VolumeLine("WINTER99", 101, 3)});
  }
};

struct Result {
  int status;
  std::string out, err;
};

template <class Command>
Result Capture(Command&& command) {
  std::ostringstream out, err;
  int status = command(cli::Io{out, err});
  return {status, out.str(), err.str()};
}

// Joins the lines, each ended by a newline, as the commands print them.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(Find, MatchesInCatalogueOrderWithStatusLikeGrep) {
  Catalogue c;
  struct Case {
    std::vector<std::string> patterns;
    std::string out;
    int status;
  };
  // Matching ignores case and the name's missing extension, and patterns may use * and ?. Several
  // patterns give one list in catalogue order, so A,B comes before TREE. "[2J" matches the raw
  // bytes of the escaped name, and that name is printed escaped. A.B.C is refused as a pattern
  // with status 2.
  const Case cases[] = {
      {{"sunset"},
       Lines({"SUNSET     99k  WINTER99", "SUNSET    212k  SUMMER98", "SUNSET    212k  TRAVEL"}),
       0},
      {{"BEA*"}, Lines({"BEACH     345k  SUMMER98", "BEACH     345k  TRAVEL"}), 0},
      {{"s?nset.gif"},
       Lines({"SUNSET     99k  WINTER99", "SUNSET    212k  SUMMER98", "SUNSET    212k  TRAVEL"}),
       0},
      {{"tree", "a,b"},
       Lines({"A,B        12k  ODD", "TREE        1k  WINTER99", "TREE        1k  WINTER99"}),
       0},
      {{"*.JPG"}, "", 1},  // the settings say the pictures are GIFs
      {{"moon"}, "", 1},
      {{"quote"}, Lines({"ZA\"QUOTE  12k  HOSTILEDISK"}), 0},
      {{"[2J"}, Lines({"E\\x1b[2JX      1k  ODD"}), 0},
      {{"A.B.C"}, "", 2},
  };
  for (const auto& k : cases) {
    auto r = Capture([&](cli::Io io) { return cli::Find(c.folder.Path(), k.patterns, io); });
    EXPECT_EQ(r.out, k.out) << k.patterns[0];
    EXPECT_EQ(r.status, k.status) << k.patterns[0];
    // Only trouble writes to err; a miss is just status 1.
    EXPECT_EQ(r.err.empty(), k.status != 2) << r.err;
  }
}

TEST(Find, NoCatalogueYetFindsNothingAndNoCatalogueFolderIsTrouble) {
  testsupport::TempFolder settingsOnly;
  settingsOnly.WriteDefaultSettings();
  // A folder with settings but no catalogue files finds nothing: status 1.
  auto r = Capture([&](cli::Io io) { return cli::Find(settingsOnly.Path(), {"x"}, io); });
  EXPECT_EQ(r.status, 1);
  testsupport::TempFolder empty;
  // A folder without settings is no catalogue folder: status 2.
  r = Capture([&](cli::Io io) { return cli::Find(empty.Path(), {"x"}, io); });
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no catalogue"), std::string::npos) << r.err;
}

// A name of the old code page found by what a UTF-8 terminal types and
// shows, and written as that in each output; export is UTF-8 whatever the locale.
TEST(Find, NamesInTheLocalesEncodingBothWays) {
  testsupport::TempFolder f;
  f.WriteDefaultSettings();
  f.WriteQuoted("GIF.CAT", {CatalogueLine("CAF\x82", 2000, "PARIS")});
  f.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), VolumeLine("PARIS", 2, 1)});
  // Copied, because the string setlocale returns may be overwritten by its next call.
  const std::string old = std::setlocale(LC_CTYPE, nullptr);
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr);
    const bool utf8 = std::string(locale) == "C.UTF-8";
    auto r = Capture([&](cli::Io io) { return cli::Find(f.Path(), {"caf\xc3\xa9"}, io); });
    if (utf8) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "CAF\xc3\xa9        2k  PARIS\n");
    } else {
      // In plain C the typed pattern's bytes name no character, so the pattern is trouble.
      EXPECT_EQ(r.status, 2) << "no such character in plain C";
    }
    r = Capture([&](cli::Io io) { return cli::Find(f.Path(), {"CAF*"}, io); });
    // Bytes that cannot be converted are shown as an escape in the C locale.
    EXPECT_EQ(r.out, utf8 ? "CAF\xc3\xa9        2k  PARIS\n" : "CAF\\x82        2k  PARIS\n");
    r = Capture([&](cli::Io io) { return cli::Export(f.Path(), cli::ExportFormat::Csv, io); });
    // With no picture facts for the line, every column after volume is empty.
    EXPECT_EQ(r.out, "name,size_k,volume,long_name,folder,size,modified,width,height\r\nCAF\xc3\xa9,2,PARIS,,,,,,\r\n");
    r = Capture([&](cli::Io io) { return cli::Export(f.Path(), cli::ExportFormat::Json, io); });
    EXPECT_EQ(nlohmann::json::parse(r.out)[0]["name"], "CAF\xc3\xa9");
  }
  // Restores the locale so that later tests see the one they started with.
  std::setlocale(LC_CTYPE, old.c_str());
}

TEST(Volumes, ListsTheVolumeLines) {
  Catalogue c;
  auto r = Capture([&](cli::Io io) { return cli::Volumes(c.folder.Path(), io); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({"HOSTILEDISK     12 k     1", "ODD             13 k     2",
                          "SUMMER98       557 k     2",
                          "TRAVEL         557 k     2", "WINTER99       101 k     3"}));
  // Without GIF.VOL, volumes has nothing to list and is trouble.
  std::filesystem::remove(c.folder.Path() / "GIF.VOL");
  r = Capture([&](cli::Io io) { return cli::Volumes(c.folder.Path(), io); });
  EXPECT_EQ(r.status, 2);
}

TEST(Dupes, SameNameAndSizeOnMoreThanOneVolume) {
  Catalogue c;
  auto r = Capture([&](cli::Io io) { return cli::Dupes(c.folder.Path(), io); });
  // Each copy is printed once: its name and size, then every volume that holds it.
  EXPECT_EQ(r.status, 0);
  // TREE twice on one volume is no copy on another disk; SUNSET 99k is another picture.
  EXPECT_EQ(r.out, Lines({"BEACH     345k  SUMMER98     TRAVEL", "SUNSET    212k  SUMMER98     TRAVEL"}));
  EXPECT_EQ(r.err, "");
}

TEST(Dupes, NoneIsStatusOneAndDisorderIsSaid) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  // B on V1 and B on V2 would be a copy, but A lies between them out of order; dupes reports none
  // (status 1) and says the catalogue is out of order.
  folder.WriteQuoted("GIF.CAT", {CatalogueLine("B", 5000, "V1"), CatalogueLine("A", 5000, "V2"),
                                 CatalogueLine("B", 5000, "V2")});
  auto r = Capture([&](cli::Io io) { return cli::Dupes(folder.Path(), io); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("out of order"), std::string::npos);
}

TEST(Export, CsvKeepsHostileNamesInTheirCells) {
  Catalogue c;
  auto r = Capture([&](cli::Io io) { return cli::Export(c.folder.Path(), cli::ExportFormat::Csv, io); });
  EXPECT_EQ(r.status, 0);
  // A cell with a comma or a quote is quoted and its quote doubled, the control byte is escaped as
  // find shows it, and the six fact columns are empty.
  EXPECT_EQ(r.out,
            "name,size_k,volume,long_name,folder,size,modified,width,height\r\n"
            "\"A,B\",12,ODD,,,,,,\r\n"
            "BEACH,345,SUMMER98,,,,,,\r\n"
            "BEACH,345,TRAVEL,,,,,,\r\n"
            "E\\x1b[2JX,1,ODD,,,,,,\r\n"
            "SUNSET,99,WINTER99,,,,,,\r\n"
            "SUNSET,212,SUMMER98,,,,,,\r\n"
            "SUNSET,212,TRAVEL,,,,,,\r\n"
            "TREE,1,WINTER99,,,,,,\r\n"
            "TREE,1,WINTER99,,,,,,\r\n"
            "\"ZA\"\"QUOTE\",12,HOSTILEDISK,,,,,,\r\n");
}

TEST(Export, JsonReadsBackToTheNamesAndIsPlainAscii) {
  Catalogue c;
  auto r = Capture([&](cli::Io io) { return cli::Export(c.folder.Path(), cli::ExportFormat::Json, io); });
  EXPECT_EQ(r.status, 0);
  // Every byte is printable ASCII or a newline, so any other byte can appear only as an escape.
  for (char ch : r.out) {
    auto u = static_cast<unsigned char>(ch);
    EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u < 0x7f)) << int(u);
  }
  auto doc = nlohmann::json::parse(r.out);
  // The nine quoted lines and the unquoted one, in catalogue order: index 3 is the escaped name,
  // index 5 the SUNSET on SUMMER98, and index 9 the unquoted line.
  ASSERT_EQ(doc.size(), 10u);
  EXPECT_EQ(doc[0], (nlohmann::json{{"name", "A,B"}, {"size_k", 12}, {"volume", "ODD"}, {"long_name", nullptr},
                                    {"folder", nullptr}, {"size", nullptr}, {"modified", nullptr},
                                    {"width", nullptr}, {"height", nullptr}}));
  // Shown as find and CSV show it: the escape, not the control character.
  EXPECT_EQ(doc[3]["name"], "E\\x1b[2JX");
  EXPECT_EQ(doc[9]["name"], "ZA\"QUOTE");
  EXPECT_EQ(doc[5]["volume"], "SUMMER98");

  testsupport::TempFolder empty;
  empty.WriteDefaultSettings();
  r = Capture([&](cli::Io io) { return cli::Export(empty.Path(), cli::ExportFormat::Json, io); });
  // A catalogue folder with no catalogue exports an empty JSON array, not nothing.
  EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::array());
}

// Photos of megabytes: dupes keeps the unit in the size it compares and
// shows, export gives the k value the line stands for.
TEST(LargerUnits, DupesCompareAndExportCountWithTheUnit) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  folder.WriteQuoted("GIF.CAT", {CatalogueLine("BEACH", 1200000, "V1"), CatalogueLine("BEACH", 1200000000, "V2"),
                                 CatalogueLine("PHOTO", 2999550, "V1"), CatalogueLine("PHOTO", 2950000, "V2")});
  // The BEACH sizes differ a thousandfold, so they are no copy. PHOTO's 2999550 and 2950000 bytes
  // both show as 2.9M and count as one picture.
  auto r = Capture([&](cli::Io io) { return cli::Dupes(folder.Path(), io); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({"PHOTO     2.9M  V1           V2"}));
  r = Capture([&](cli::Io io) { return cli::Export(folder.Path(), cli::ExportFormat::Csv, io); });
  // Export gives the k each line stands for: 1200 and 1200000 for BEACH, and 2900 for both PHOTO
  // lines, however many bytes each has.
  EXPECT_EQ(r.out, "name,size_k,volume,long_name,folder,size,modified,width,height\r\nBEACH,1200,V1,,,,,,\r\n"
                   "BEACH,1200000,V2,,,,,,\r\nPHOTO,2900,V1,,,,,,\r\nPHOTO,2900,V2,,,,,,\r\n");
}

TEST(Init, WritesDefaultsAndNeverOverwrites) {
  testsupport::TempFolder folder;
  auto r = Capture([&](cli::Io io) { return cli::Init(folder.Path(), std::nullopt, io); });
  EXPECT_EQ(r.status, 0);
  // The default settings: drive A:, three empty lines, then the mask *.GIF, each quoted and ended
  // by CR LF.
  EXPECT_EQ(folder.Read("GIF.CFG"), "\"A:\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"*.GIF\"\r\n");

  r = Capture([&](cli::Io io) { return cli::Init(folder.Path(), std::string("B:"), io); });
  // An existing GIF.CFG is refused even when a drive is given, and it is left unchanged.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(folder.Read("GIF.CFG"), "\"A:\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"*.GIF\"\r\n");

  // A settings file in another case is the same file to the program.
  testsupport::TempFolder lower;
  lower.Write("gif.cfg", "mine");
  r = Capture([&](cli::Io io) { return cli::Init(lower.Path(), std::nullopt, io); });
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(lower.Read("gif.cfg"), "mine");
  EXPECT_FALSE(lower.Has("GIF.CFG"));
}

TEST(Init, DrivesGivenOrFoundAndRefused) {
  struct Case {
    std::optional<std::string> drive;
    bool disksFolder;
    std::string line1;  // empty: refused
  };
  // With no drive given, a disks folder in the catalogue folder is chosen as "disks/". A given
  // drive is kept as typed, except that a path without a final slash gets one. Refused here: an
  // empty drive, a quote, a control byte, and this 32-character path.
  const Case cases[] = {
      {std::nullopt, true, "disks/"}, {std::string("B:"), true, "B:"},
      {std::string("/media/ann/CAMERA/"), false, "/media/ann/CAMERA/"},
      {std::string("A:\\PICS\\"), false, "A:\\PICS\\"},
      // A folder, image or device path without its final "/", as `read` takes it.
      {std::string("nodrive"), false, "nodrive/"}, {std::string("floppies/DISK07.IMG"), false, "floppies/DISK07.IMG/"},
      {std::string(""), false, ""}, {std::string("say\"/"), false, ""},
      {std::string("\x1b/"), false, ""}, {std::string(31, 'x') + "/", false, ""},
  };
  for (const auto& k : cases) {
    testsupport::TempFolder folder;
    if (k.disksFolder) std::filesystem::create_directory(folder.Path() / "disks");
    auto r = Capture([&](cli::Io io) { return cli::Init(folder.Path(), k.drive, io); });
    if (k.line1.empty()) {
      EXPECT_EQ(r.status, 2) << *k.drive;
      EXPECT_FALSE(folder.Has("GIF.CFG"));
      // The refused drive's control byte never reaches err raw.
      for (char ch : r.err) EXPECT_NE(ch, '\x1b');
    } else {
      EXPECT_EQ(r.status, 0) << k.line1;
      EXPECT_EQ(folder.Read("GIF.CFG"), "\"" + k.line1 + "\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"*.GIF\"\r\n");
    }
  }
}

// The command line: usage errors are status 2, the program runs only
// without a command, and -C picks the folder.
TEST(CommandLine, ParsesCommandsAndFolders) {
  Catalogue c;
  std::string ran;
  // Records the folder it ran on and returns 7, so a status of 7 shows that the program ran rather
  // than a command.
  auto program = [&](const std::filesystem::path& folder) {
    ran = folder.string();
    return 7;
  };
  auto main = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "pictdex");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int status = cli::Main(static_cast<int>(argv.size()), argv.data(), out, err, program);
    return Result{status, out.str(), err.str()};
  };
  const std::string dir = c.folder.Path().string();

  // -C alone, with no command, runs the program on that folder.
  EXPECT_EQ(main({"-C", dir}).status, 7);
  EXPECT_EQ(ran, dir);
  ran.clear();
  auto r = main({"-C", dir, "find", "sunset"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
  // -C may also follow the command and its patterns.
  EXPECT_EQ(main({"find", "sunset", "-C", dir}).status, 0);
  EXPECT_EQ(main({"-C", dir, "export", "--format", "json"}).status, 0);
  // When a command is given, the program never runs.
  EXPECT_TRUE(ran.empty());

  // Each is a usage error: a command with missing or extra arguments, an unknown command, format
  // or option, or a -C folder that does not exist.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"find"}, {"bogus"}, {"export"}, {"export", "--format", "xml"},
        {"--nonsense"}, {"-C", dir + "/missing", "volumes"}, {"volumes", "extra"}}) {
    r = main(bad);
    EXPECT_EQ(r.status, 2) << bad[0];
    EXPECT_FALSE(r.err.empty()) << bad[0];
  }
  EXPECT_TRUE(ran.empty());

  r = main({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"find", "volumes", "dupes", "export", "check", "init", "-C"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  r = main({"--version"});
  EXPECT_EQ(r.status, 0);
  // rfind at position 0 finds only a match at the very start, so this checks that the output
  // starts with "pictdex ".
  EXPECT_EQ(r.out.rfind("pictdex ", 0), 0u) << r.out;
}

}  // namespace

namespace {

// -C on a folder that cannot be worked in says what is wrong with it.
TEST(CommandLine, FolderProblemsSayWhatIsReallyWrong) {
  // A plain file, for paths that run into a file, and a folder with no permissions.
  testsupport::TempFolder f;
  f.Write("FILE.TXT", "x");
  std::filesystem::create_directory(f.Path() / "locked");
  std::filesystem::permissions(f.Path() / "locked", std::filesystem::perms::none);
  struct Case { std::string path; const char* says; };
  std::vector<Case> cases = {
      {(f.Path() / "missing").string(), "No such file or directory"},
      {(f.Path() / "FILE.TXT").string(), "Not a directory"},
      {(f.Path() / "FILE.TXT/below").string(), "Not a directory"},
      {f.Path().string(), ""},
  };
  // Root reads any folder: the refusal is seen by other users only.
  if (::geteuid() != 0) cases.push_back({(f.Path() / "locked").string(), "Permission denied"});
  for (const Case& c : cases) {
    // The expected texts are the system's own messages for each error code.
    const std::error_code problem = cli::FolderProblem(c.path);
    if (*c.says) {
      EXPECT_EQ(problem.message(), c.says) << c.path;
    } else {
      // The catalogue folder itself has no problem, so no error is set.
      EXPECT_FALSE(problem) << c.path << ": " << problem.message();
    }
  }
  // Permissions are restored so that the temporary folder and its contents can be removed.
  std::filesystem::permissions(f.Path() / "locked", std::filesystem::perms::owner_all);
}

}  // namespace
