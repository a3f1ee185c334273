/*
 * Runs command lines through Dos::RunCommand on the fixture's temporary folder. After each line it
 * checks every file left there and its bytes, and that no error code reached the fixture. SORT
 * with < and > or >>, and REN, change the folder the way DOS would, while every other line leaves
 * it untouched. Failing SORTs throw Unwound after reporting one DOS error code. The last test
 * checks that MergeAndReplace and SortAndReplace each leave the catalogue exactly as appending
 * with SORT and then sorting the whole would, across many catalogue shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos_fixture.h"
#include "support/case_name.h"

namespace dos_test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A command line run on a folder of given files, and the folder after it
// (hidden files included, so a leftover temporary shows).
struct CommandCase {
  // Names the case; testsupport::ByName builds the test name from it.
  const char* what;
  // Each file's name and bytes, written before the line runs.
  Files before;
  // The line given to RunCommand as it stands.
  const char* line;
  // Every file expected afterwards, in the order folder.Names returns them.
  Files after;
};

// DosTest provides folder, dos and errors; the parameter supplies the case.
class CommandTest : public DosTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, LeavesTheFolderAsDosWould) {
  // The files go in before the command, so names of any case already exist when it looks them up.
  for (const auto& [name, bytes] : GetParam().before) folder.Write(name, bytes);
  dos.RunCommand(GetParam().line);
  Files after;
  // Reading every name, hidden ones too, makes any temporary left behind fail the comparison.
  for (const auto& name : folder.Names()) after.emplace_back(name, folder.Read(name));
  EXPECT_EQ(after, GetParam().after) << GetParam().what;
  // Ignored lines must stay silent as well: no case may report an error.
  EXPECT_TRUE(errors.empty()) << GetParam().what;
}

using F = std::pair<std::string, std::string>;

// The output lines always end in CR LF, even when the input had only LF. An existing output found
// in another case is replaced under its own spelling (temp.cat stays lower case). >> adds the
// sorted lines after the old ones without sorting them together. A file sorted onto itself works,
// and an empty input gives an empty output.
INSTANTIATE_TEST_SUITE_P(
    Sort, CommandTest,
    ::testing::Values(
        CommandCase{"SORT into a new file", {F{"TEMPDATA", "\"b\"\r\n\"a\"\r\n"}},
                    "SORT < TEMPDATA > TEMP.CAT",
                    {F{"TEMP.CAT", "\"a\"\r\n\"b\"\r\n"}, F{"TEMPDATA", "\"b\"\r\n\"a\"\r\n"}}},
        CommandCase{"any case, names found in any case",
                    {F{"tempdata", "b\na\n"}, F{"temp.cat", "old\r\n"}}, "sort < TempData > Temp.Cat",
                    {F{"temp.cat", "a\r\nb\r\n"}, F{"tempdata", "b\na\n"}}},
        CommandCase{"no blanks around the redirections", {F{"GIF.VOL", "y\r\nx\r\n"}},
                    "SORT<GIF.VOL>TEMP.VOL", {F{"GIF.VOL", "y\r\nx\r\n"}, F{"TEMP.VOL", "x\r\ny\r\n"}}},
        CommandCase{">> appends the sorted lines to what is there",
                    {F{"GIF.CAT", "\"m\"\r\n\"z\"\r\n"}, F{"TEMP.CAT", "\"b\"\r\n\"a\"\r\n"}},
                    "SORT < TEMP.CAT >> GIF.CAT",
                    {F{"GIF.CAT", "\"m\"\r\n\"z\"\r\n\"a\"\r\n\"b\"\r\n"},
                     F{"TEMP.CAT", "\"b\"\r\n\"a\"\r\n"}}},
        CommandCase{">> creates a missing file", {F{"TEMP.CAT", "\"b\"\r\n\"a\"\r\n"}},
                    "SORT < TEMP.CAT >> GIF.CAT",
                    {F{"GIF.CAT", "\"a\"\r\n\"b\"\r\n"}, F{"TEMP.CAT", "\"b\"\r\n\"a\"\r\n"}}},
        CommandCase{"sorting a file onto itself", {F{"GIF.CAT", "b\r\na\r\n"}},
                    "SORT < GIF.CAT > gif.cat", {F{"GIF.CAT", "a\r\nb\r\n"}}},
        CommandCase{"an empty input gives an empty output", {F{"TEMPDATA", ""}},
                    "SORT < TEMPDATA > TEMP.CAT", {F{"TEMP.CAT", ""}, F{"TEMPDATA", ""}}}),
                         testsupport::ByName());

// The new name is stored in upper case. A target that exists under any spelling leaves both files
// as they were, and a missing source changes nothing, with no error in either case.
INSTANTIATE_TEST_SUITE_P(
    Ren, CommandTest,
    ::testing::Values(
        CommandCase{"renames, the new name in upper case", {F{"t.cat", "t"}}, "REN t.cat gif.cat",
                    {F{"GIF.CAT", "t"}}},
        CommandCase{"any case", {F{"TEMP.VOL", "v"}}, "ren temp.vol gif.vol", {F{"GIF.VOL", "v"}}},
        CommandCase{"an existing target stops it", {F{"TEMP.VOL", "v"}, F{"gif.vol", "g"}},
                    "REN TEMP.VOL GIF.VOL", {F{"TEMP.VOL", "v"}, F{"gif.vol", "g"}}},
        CommandCase{"a missing source does nothing", {F{"GIF.CAT", "g"}}, "REN T.CAT GIF.CAT",
                    {F{"GIF.CAT", "g"}}}),
                         testsupport::ByName());

// Only SORT with one input and one output, REN with exactly two plain names, and DIR with > into a
// plain name are carried out. Any other line, a name with a path in it, or text after the command
// leaves the folder as it was and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    NotUnderstood, CommandTest,
    ::testing::Values(
        CommandCase{"an empty line", {F{"GIF.CAT", "g"}}, "", {F{"GIF.CAT", "g"}}},
        CommandCase{"another command", {F{"GIF.CAT", "g"}}, "DEL GIF.CAT", {F{"GIF.CAT", "g"}}},
        CommandCase{"a shell line", {F{"GIF.CAT", "g"}}, "rm GIF.CAT; touch X", {F{"GIF.CAT", "g"}}},
        CommandCase{"SORT without output", {F{"GIF.CAT", "b\r\na\r\n"}}, "SORT < GIF.CAT",
                    {F{"GIF.CAT", "b\r\na\r\n"}}},
        CommandCase{"SORT with more after it", {F{"GIF.CAT", "b\r\na\r\n"}},
                    "SORT < GIF.CAT > T.CAT & DEL GIF.CAT", {F{"GIF.CAT", "b\r\na\r\n"}}},
        CommandCase{"SORT onto a bad name", {F{"GIF.CAT", "b\r\na\r\n"}},
                    "SORT < GIF.CAT > ../T.CAT", {F{"GIF.CAT", "b\r\na\r\n"}}},
        CommandCase{"REN with a third word", {F{"T.CAT", "t"}}, "REN T.CAT GIF.CAT X",
                    {F{"T.CAT", "t"}}},
        CommandCase{"REN to a path", {F{"T.CAT", "t"}}, "REN T.CAT ../GIF.CAT", {F{"T.CAT", "t"}}},
        CommandCase{"DIR appending", {}, "DIR >> TEMP.DIR", {}},
        CommandCase{"DIR into a bad name", {}, "DIR > A/B", {}},
        CommandCase{"DIRECTORY is not DIR", {}, "DIRX > TEMP.DIR", {}}),
                         testsupport::ByName());

// Large enough to go through the write buffers many times over.
TEST_F(DosTest, SortOfALargeCatalogueWithNewLinesAfterIt) {
  std::vector<std::string> lines;
  // (i * 7919) % 120000 visits every number from 0 to 119999 once, because 7919 shares no factor
  // with 120000 = 2^6 * 3 * 5^4, so every line is unique.
  for (int i = 0; i < 120000; ++i) {
    // Each line takes 31 characters with its CR LF, so 40 leaves room for the terminating zero.
    char line[40];
    std::snprintf(line, sizeof line, "\"N%07d  %3dk  VOL%-8d\"\r\n", (i * 7919) % 120000, i % 1000,
                  i % 50);
    lines.push_back(line);
  }
  // The first 119800 lines form a sorted catalogue, and the last 200 are sorted only among
  // themselves. This mirrors a catalogue with new lines appended after it.
  std::sort(lines.begin(), lines.end() - 200);
  std::sort(lines.end() - 200, lines.end());
  std::string in;
  for (const auto& l : lines) in += l;
  folder.Write("GIF.CAT", in);
  dos.RunCommand("SORT < GIF.CAT > T.CAT");
  // The expected output is the whole set sorted at once.
  std::sort(lines.begin(), lines.end());
  std::string expected;
  for (const auto& l : lines) expected += l;
  // The comparison is done with == inside EXPECT_TRUE, so a failure does not print several
  // megabytes of text.
  EXPECT_TRUE(folder.Read("T.CAT") == expected);
  // No temporary remains beside the input and the output.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"GIF.CAT", "T.CAT"}));
}

// With no input file, kFileNotFound is reported once and Unwound is thrown, and the old output is
// neither replaced nor removed.
TEST_F(DosTest, SortWithoutItsInputIsFileNotFoundAndTouchesNothing) {
  folder.Write("T.CAT", "old\r\n");
  EXPECT_THROW(dos.RunCommand("SORT < GIF.CAT > T.CAT"), Unwound);
  EXPECT_EQ(errors, std::vector<int>{dos::kFileNotFound});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"T.CAT"});
  EXPECT_EQ(folder.Read("T.CAT"), "old\r\n");
}

// When the output name is a folder, kPathFileAccessError is reported. The folder stays, and no
// temporary file is left next to it.
TEST_F(DosTest, SortIntoAFolderNameFailsAndLeavesNoTemporary) {
  folder.Write("GIF.CAT", "b\r\na\r\n");
  std::filesystem::create_directory(folder.Path() / "T.CAT");
  EXPECT_THROW(dos.RunCommand("SORT < GIF.CAT > T.CAT"), Unwound);
  EXPECT_EQ(errors, std::vector<int>{dos::kPathFileAccessError});
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"GIF.CAT", "T.CAT"}));
}

TEST_F(DosTest, DriveTextIsNeverRunAsACommand) {
  // The place in a DIR line is only ever treated as a path. Here it names nothing, so the listing
  // comes out empty rather than any part being run.
  dos.RunCommand("DIR $(touch PWNED)/`touch PWNED2`;touch PWNED3/*.GIF > TempDir");
  // The output name TempDir is stored in upper case.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"TEMPDIR"});
  EXPECT_EQ(folder.Read("TEMPDIR"), "");
  // The relative name also checks the process's working directory, in case anything was run
  // outside the folder.
  EXPECT_FALSE(std::filesystem::exists("PWNED"));
}

}  // namespace
}  // namespace dos_test

namespace dos_test {
namespace {

// The commit in one pass leaves the catalogue exactly as appending the new
// lines and sorting the whole with SORT does, in every shape a catalogue can
// have, and nothing else.
TEST(MergeAndReplaceTest, LeavesWhatAppendThenSortLeaves) {
  // Each case differs only in what GIF.CAT holds beforehand.
  struct Case {
    const char* what;
    // nullopt writes no GIF.CAT at all, which is not the same as an empty file.
    std::optional<std::string> catalogue;  // nullopt: no GIF.CAT yet
  };
  // 60000 already sorted lines, N0000000 to N0179997 in steps of 3, so the catalogue is larger
  // than the read-ahead.
  std::string large;
  for (int i = 0; i < 60000; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "\"N%07d  %3dk  VOL%-8d\"\r\n", i * 3, i % 1000, i % 50);
    large += line;
  }
  const Case cases[] = {{"no catalogue", std::nullopt},
                        {"empty catalogue", ""},
                        {"sorted", "\"A\"\r\n\"C\"\r\n\"E\"\r\n"},
                        {"out of order", "\"E\"\r\n\"A\"\r\n"},
                        {"line feeds only", "\"A\"\n\"E\"\n"},
                        {"no line end at the end", "\"A\"\r\n\"E\""},
                        {"larger than the read-ahead", large}};
  // The new lines are out of order. N0000004 falls between the large catalogue's N0000003 and
  // N0000006, and N9999999 sorts after all of them.
  const std::string added = "\"N0000004  1k  NEW\"\r\n\"D\"\r\n\"B\"\r\n\"N9999999\"\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Three folders start alike: one for the two-command reference and one for each single-call
    // way.
    TempFolder viaCommands, onePass, sortedWhole;
    for (TempFolder* f : {&viaCommands, &onePass, &sortedWhole})
      if (c.catalogue) f->Write("GIF.CAT", *c.catalogue);
    viaCommands.Write("TEMP.CAT", added);
    dos::Dos a(viaCommands.Path());
    // The reference: append the sorted new lines, then sort the whole into T.CAT.
    a.RunCommand("SORT < TEMP.CAT >> GIF.CAT");
    a.RunCommand("SORT < GIF.CAT > T.CAT");
    dos::Dos b(onePass.Path());
    // Takes the new lines as text, the catalogue's name and a temporary name. Afterwards only
    // GIF.CAT may be left, so the temporary must replace it.
    b.MergeAndReplace(added, "GIF.CAT", "T.CAT");
    // The reference's T.CAT holds CR LF endings even where the catalogue had only LF or lacked a
    // final line end, so the single-call ways must give them too.
    EXPECT_TRUE(onePass.Read("GIF.CAT") == viaCommands.Read("T.CAT"));
    EXPECT_EQ(onePass.Names(), std::vector<std::string>{"GIF.CAT"});
    // The small file's way (the volume file) leaves the same.
    dos::Dos d(sortedWhole.Path());
    // Gets the same new lines and names as MergeAndReplace and must leave the same single file
    // with the same bytes.
    d.SortAndReplace(added, "GIF.CAT", "T.CAT");
    EXPECT_TRUE(sortedWhole.Read("GIF.CAT") == viaCommands.Read("T.CAT"));
    EXPECT_EQ(sortedWhole.Names(), std::vector<std::string>{"GIF.CAT"});
  }
}

}  // namespace
}  // namespace dos_test
