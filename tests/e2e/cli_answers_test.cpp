// What the command line answers where a newcomer first stumbles: a folder
// without a catalogue, a mistyped command, a volume named in another case or
// in another locale; and that a refused or failed command writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "e2e/tmux.h"
#include "support/case_name.h"
#include "support/fixture.h"

namespace {

// The result of one run. status is the exit code, or -1 when the process did not end by exiting,
// so it matches no expected status. out is stdout and err is what went to the .err file.
struct Answer {
  int status;
  std::string out, err;
};

// The program with `args` in `folder`, in `locale`; stdout and stderr apart.
Answer Pictdex(const testsupport::TempFolder& folder, const std::vector<std::string>& args,
               const std::string& locale = "C.UTF-8") {
  // The inner shell gets the folder as $1. After cd it shifts that away, so "$@" becomes env, the
  // LC_ALL setting, the program and then args. stderr lands in .err inside the catalogue folder.
  std::vector<std::string> argv{"sh", "-c", "cd \"$1\" && shift && \"$@\" 2>.err", "sh", folder.Path().string(),
                                "env", "LC_ALL=" + locale, PICTDEX_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  int status = 0;
  Answer a;
  a.out = e2e::Run(argv, &status);
  a.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  a.err = folder.Read(".err");
  // Removing .err leaves the folder as it was before the run, for the next call and for the name
  // comparison.
  std::filesystem::remove(folder.Path() / ".err");
  return a;
}

// The catalogue folder's files; hidden ones (the answer's .err, the
// sessions' lock file) are no part of the catalogue.
std::vector<std::string> Names(const testsupport::TempFolder& folder) {
  std::vector<std::string> names;
  // Dot files are skipped, so .err and the lock file never count as a change.
  for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
    if (!e.path().filename().string().starts_with(".")) names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so listings taken before and after the run are
  // compared only once sorted.
  std::sort(names.begin(), names.end());
  return names;
}

// Each value holds the one before it. Nothing writes no file, SettingsOnly writes GIF.CFG, and
// Catalogue adds GIF.CAT and GIF.VOL.
enum class Holds { Nothing, SettingsOnly, Catalogue };

// A volume whose name ends in code page 437's N with a tilde.
const std::string kFotos = "FOTOS\xa5       345 k     1";

void Fill(const testsupport::TempFolder& folder, Holds holds) {
  if (holds == Holds::Nothing) return;
  folder.WriteQuoted("GIF.CFG", {"A:", "", "", "", "*.GIF"});
  if (holds == Holds::SettingsOnly) return;
  // BEACH's volume ends in the same 0xA5 byte as kFotos, so the catalogue line and the volume line
  // agree on the name.
  folder.WriteQuoted("GIF.CAT", {"BEACH     345k  FOTOS\xa5     ", "SUNSET    212k  SUMMER98   "});
  // GIF.VOL opens with a line of 26 blanks, ahead of one line per volume.
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), kFotos, "SUMMER98       212 k     1"});
}

struct AnswerCase {
  const char* name;
  Holds holds;
  std::vector<std::string> args;
  // The exit status expected: 0 for an answer, 1 for a refusal or no such volume, 2 for a usage
  // error or no catalogue.
  int status;
  const char* out;
  const char* err;  // "DIR" stands for the folder
};

class Answers : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, SayWhatIsWrongOnceAndWriteNothing) {
  const AnswerCase& c = GetParam();
  testsupport::TempFolder folder;
  Fill(folder, c.holds);
  const std::vector<std::string> before = Names(folder);
  // The volume file's bytes before the run. They are empty when it is absent, so only a folder
  // that has one is checked for staying unchanged.
  const std::string volumes = folder.Has("GIF.VOL") ? folder.Read("GIF.VOL") : "";
  const Answer a = Pictdex(folder, c.args);
  std::string err = c.err;
  // Only the first "DIR" is replaced, and kNoCatalogue holds exactly one.
  if (auto at = err.find("DIR"); at != std::string::npos) err.replace(at, 3, folder.Path().string());
  EXPECT_EQ(a.status, c.status);
  EXPECT_EQ(a.out, c.out);
  EXPECT_EQ(a.err, err);
  // Equal sorted names mean the run neither made nor removed a visible file, even on the cases
  // that fail.
  EXPECT_EQ(Names(folder), before);
  if (!volumes.empty()) {
    EXPECT_EQ(folder.Read("GIF.VOL"), volumes);
  }
}

const char* const kNoCatalogue =
    "pictdex: no catalogue in DIR (no GIF.CAT nor GIF.CFG); `pictdex init` starts one\n";

// Every case runs in a fresh folder, so the first four find neither GIF.CAT nor GIF.CFG. The last
// two show that volume names are matched in any case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    testing::Values(
        AnswerCase{"DeleteWithoutCatalogue", Holds::Nothing, {"delete", "FOO"}, 2, "", kNoCatalogue},
        AnswerCase{"ReadWithoutCatalogue", Holds::Nothing, {"read", "A:"}, 2, "", kNoCatalogue},
        AnswerCase{"FindWithoutCatalogue", Holds::Nothing, {"find", "sun"}, 2, "", kNoCatalogue},
        AnswerCase{"CheckWithoutCatalogue", Holds::Nothing, {"check"}, 2, "", kNoCatalogue},
        AnswerCase{"DeleteWithSettingsOnly", Holds::SettingsOnly, {"delete", "FOO"}, 1,
                   "refused FOO: not catalogued\n", ""},
        AnswerCase{"ReadOfNothingWithSettingsOnly", Holds::SettingsOnly, {"read", "/nonexistent/disk"}, 2, "",
                   "pictdex: /nonexistent/disk: no disk can be read there (not ready, or no such folder or "
                   "image)\n"},
        AnswerCase{"ReadOfAnEmptyDrive", Holds::Catalogue, {"read", "B:"}, 2, "",
                   "pictdex: B: no disk can be read there (not ready, or no such folder or image)\n"},
        AnswerCase{"ParserError", Holds::Catalogue, {"export"}, 2, "",
                   "pictdex: --format is required\nRun with --help for more information.\n"},
        AnswerCase{"UnknownCommand", Holds::Catalogue, {"frobnicate"}, 2, "",
                   "pictdex: The following argument was not expected: frobnicate\n"
                   "Run with --help for more information.\n"},
        AnswerCase{"UnknownVolume", Holds::Catalogue, {"find", "--volume", "NOPE"}, 1, "",
                   "pictdex: no volume NOPE\n"},
        AnswerCase{"VolumeInAnyCase", Holds::Catalogue, {"find", "--volume", "summer98"}, 0,
                   "SUNSET    212k  SUMMER98\n", ""},
        AnswerCase{"VolumeAndPatternInAnyCase", Holds::Catalogue, {"find", "--volume", "Summer98", "sun*"}, 0,
                   "SUNSET    212k  SUMMER98\n", ""}),
    testsupport::ByName());

// `init --drive` takes a disk image's path as `read` does, with or without
// its final "/".
TEST(Init, TakesAPathWithoutItsFinalSlash) {
  // drive is what is passed. written is the first line GIF.CFG must hold: a path gains a final "/"
  // when it lacks one, and "B:" is kept as given.
  const struct {
    const char* drive;
    const char* written;
  } cases[] = {{"floppies/DISK07.IMG", "floppies/DISK07.IMG/"},
               {"floppies/DISK07.IMG/", "floppies/DISK07.IMG/"},
               {"B:", "B:"}};
  for (const auto& c : cases) {
    // Each case gets its own empty folder, since init in a folder that already has settings is
    // refused.
    testsupport::TempFolder folder;
    const Answer a = Pictdex(folder, {"init", "--drive", c.drive});
    EXPECT_EQ(a.status, 0) << c.drive << ": " << a.err;
    // The expected GIF.CFG has five quoted lines, each ended by CR LF: the drive, three empty
    // lines, then "*.GIF".
    EXPECT_EQ(folder.Read("GIF.CFG"), std::string("\"") + c.written + "\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"*.GIF\"\r\n")
        << c.drive;
  }
}

struct LocaleCase {
  const char* name;
  const char* locale;
  const char* shown;  // how `volumes` shows FOTOS and code page 437's 0xA5
};

class ShownNames : public testing::TestWithParam<LocaleCase> {};

// Every volume name the program shows is taken back as it was shown.
TEST_P(ShownNames, AreTakenBackInTheSameLocale) {
  const LocaleCase& c = GetParam();
  testsupport::TempFolder folder;
  Fill(folder, Holds::Catalogue);
  const std::string shown = c.shown;
  // kFotos.substr(6) skips the five letters and the 0xA5 byte, leaving the blanks, size and count.
  // The listed line therefore differs from the stored one only in how that last letter is written.
  EXPECT_EQ(Pictdex(folder, {"volumes"}, c.locale).out,
            shown + kFotos.substr(6) + "\nSUMMER98       212 k     1\n");
  // The name is given back exactly as `volumes` showed it. find and delete must both turn it into
  // the stored byte in the same locale.
  const Answer found = Pictdex(folder, {"find", "--volume", shown}, c.locale);
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out, "BEACH     345k  " + shown + "\n");
  const Answer deleted = Pictdex(folder, {"delete", shown}, c.locale);
  EXPECT_EQ(deleted.status, 0) << deleted.err;
  // One file of 345 k is reported as 0.3M.
  EXPECT_EQ(deleted.out, "deleted " + shown + " 1 file 0.3M\n");
  // No FOTOS left in GIF.VOL shows that delete matched the stored 0xA5 name, not some other
  // spelling of it.
  EXPECT_EQ(folder.Read("GIF.VOL").find("FOTOS"), std::string::npos);
}

// Under C.UTF-8 the byte shows as the two-byte UTF-8 letter. Under plain C it shows as the four
// characters backslash, x, a, 5.
INSTANTIATE_TEST_SUITE_P(Locales, ShownNames,
                         testing::Values(LocaleCase{"Utf8", "C.UTF-8", "FOTOS\xc3\x91"},
                                         LocaleCase{"Plain", "C", "FOTOS\\xa5"}),
                         testsupport::ByName());

}  // namespace
