/*
 * Tests the DOS file layer against a temporary folder: finding existing names in any case,
 * creating new names in upper case, moving large data through buffered reads and writes, numbering
 * handles, reporting failures by DOS number, views of one folder, and finishing replacements that
 * a crash cut short. Most tests use the fixture's `dos`, `folder` and `errors`; there, a failure
 * is expected to add its number to `errors` and throw Unwound. The DosFolderTest cases build their
 * own Dos to try a missing folder, a Dos with no callback, and the views that WithHandler and
 * Quiet return.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dos/dos.h"
#include "dos_fixture.h"
#include "support/case_name.h"

namespace dos_test {
namespace {

// Calls Get one byte at a time until it returns an empty optional, so every read also runs through
// the end-of-file path.
std::string ReadAll(dos::Dos& dos, int handle) {
  std::string s;
  while (auto b = dos.Get(handle)) s += static_cast<char>(*b);
  return s;
}

// The spelling written to disk and the spelling passed to Open, which differ only in the case of
// their letters.
struct AnyCase {
  const char* onDisk;
  const char* openedAs;
};

class AnyCaseTest : public DosTest, public ::testing::WithParamInterface<AnyCase> {};

// Open, Exists and Resolve must all find the one existing entry; for example, "TempDir" opened as
// "tempdir" resolves to folder/TempDir, the entry's own spelling.
TEST_P(AnyCaseTest, OpensTheExistingFileWhateverTheCase) {
  folder.Write(GetParam().onDisk, "data");
  int h = dos.Open(GetParam().openedAs, dos::OpenMode::Input);
  EXPECT_EQ(ReadAll(dos, h), "data");
  EXPECT_TRUE(dos.Exists(GetParam().openedAs));
  EXPECT_EQ(dos.Resolve(GetParam().openedAs), folder.Path() / GetParam().onDisk);
}

// Each test name joins the two spellings with "As", so cases that differ only in capitals still
// get distinct names.
INSTANTIATE_TEST_SUITE_P(Names, AnyCaseTest,
                         ::testing::Values(AnyCase{"TempDir", "tempdir"}, AnyCase{"TEMPDIR", "tempdir"},
                                           AnyCase{"gif.cat", "GIF.CAT"}, AnyCase{"Gif.Cat", "gIF.cAT"}),
                         [](const auto& info) { return testsupport::Spelled(info.param.onDisk) + "As" + testsupport::Spelled(info.param.openedAs); });

// Lower-case names given to Output and Append make upper-case entries; Append on a missing file
// creates it, empty.
TEST_F(DosTest, NewFilesAreCreatedInUpperCase) {
  int h = dos.Open("tempfile", dos::OpenMode::Output);
  dos.Write(h, "\"x\"\r\n");
  dos.Close(h);
  h = dos.Open("temp.vol", dos::OpenMode::Append);
  dos.Close(h);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"TEMP.VOL", "TEMPFILE"}));
  EXPECT_EQ(folder.Read("TEMPFILE"), "\"x\"\r\n");
}

// Output to "GIF.VOL" truncates the existing "gif.vol" and keeps its spelling, rather than making
// a second entry beside it.
TEST_F(DosTest, OutputReplacesTheFileOfAnyCaseInPlace) {
  folder.Write("gif.vol", "old contents\r\n");
  int h = dos.Open("GIF.VOL", dos::OpenMode::Output);
  dos.Write(h, "new\r\n");
  dos.Close(h);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"gif.vol"});
  EXPECT_EQ(folder.Read("gif.vol"), "new\r\n");
}

// The lower-case name finds "GIF.VOL", and the new line lands after the existing one.
TEST_F(DosTest, AppendAddsToTheEnd) {
  folder.Write("GIF.VOL", "one\r\n");
  int h = dos.Open("gif.vol", dos::OpenMode::Append);
  dos.Write(h, "two\r\n");
  dos.Close(h);
  EXPECT_EQ(folder.Read("GIF.VOL"), "one\r\ntwo\r\n");
}

TEST_F(DosTest, LargeFilesGoThroughTheBuffersUnchanged) {
  std::string big;
  // Lines run "\"LINE0\"\r\n", "\"LINE1\"\r\n" and so on; the loop stops once the text reaches at
  // least 300000 bytes.
  for (int i = 0; big.size() < 300000; ++i) big += "\"LINE" + std::to_string(i) + "\"\r\n";
  int h = dos.Open("BIG.TXT", dos::OpenMode::Output);
  // Pieces that straddle the buffer's size, and one larger than it.
  dos.Write(h, big.substr(0, 70000));
  // A single byte written between the two large pieces.
  dos.Write(h, big.substr(70000, 1));
  dos.Write(h, big.substr(70001));
  dos.Close(h);
  EXPECT_EQ(folder.Read("BIG.TXT"), big);
  h = dos.Open("big.txt", dos::OpenMode::Input);
  // Peek returns the first byte without using it up, because ReadAll still returns the whole text,
  // starting with that quote.
  EXPECT_EQ(dos.Peek(h), '"');
  EXPECT_EQ(ReadAll(dos, h), big);
  // At the end, AtEof reports true and Get returns an empty optional rather than calling the error
  // callback.
  EXPECT_TRUE(dos.AtEof(h));
  EXPECT_EQ(dos.Get(h), std::nullopt);
}

// Handles start at 1 and take the lowest free number; one file opened twice gives two handles, and
// both Close and CloseAll free numbers for reuse.
TEST_F(DosTest, HandlesAreTheLowestFreeNumbers) {
  folder.Write("A", "");
  int a = dos.Open("A", dos::OpenMode::Input);
  int b = dos.Open("A", dos::OpenMode::Input);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  dos.Close(a);
  EXPECT_EQ(dos.Open("A", dos::OpenMode::Input), 1);
  dos.CloseAll();
  EXPECT_EQ(dos.Open("A", dos::OpenMode::Input), 1);
}

// Data written but never closed reaches the disk only through CloseAll here, and CloseAll reports
// no error.
TEST_F(DosTest, CloseAllWritesOutEveryOpenFile) {
  int a = dos.Open("A.TXT", dos::OpenMode::Output);
  int b = dos.Open("B.TXT", dos::OpenMode::Append);
  dos.Write(a, "aaa");
  dos.Write(b, "bbb");
  dos.CloseAll();
  EXPECT_EQ(folder.Read("A.TXT"), "aaa");
  EXPECT_EQ(folder.Read("B.TXT"), "bbb");
  EXPECT_TRUE(errors.empty());
}

// Each failure reaches the callback with its DOS number at the point of
// failure, and the operation does not pretend to have worked.
struct FailureCase {
  const char* what;
  // Prepares the folder before the operation runs.
  std::function<void(TempFolder&)> setUp;
  // Must fail, so the callback throws Unwound out of it.
  std::function<void(dos::Dos&)> operation;
  // The one DOS number the callback must receive.
  int number;
};

class FailureTest : public DosTest, public ::testing::WithParamInterface<FailureCase> {};

// Exactly one error and an unchanged list of names: a failed Output open leaves no file behind,
// and a failed rename moves nothing.
TEST_P(FailureTest, GoesToTheCallbackWithItsNumber) {
  GetParam().setUp(folder);
  auto before = folder.Names();
  EXPECT_THROW(GetParam().operation(dos), Unwound) << GetParam().what;
  EXPECT_EQ(errors, std::vector<int>{GetParam().number}) << GetParam().what;
  EXPECT_EQ(folder.Names(), before) << GetParam().what;
}

// Set-up for the cases that start from an empty folder.
void Nothing(TempFolder&) {}

// In the rename-onto-existing case, "gif.cat" blocks "GIF.CAT" even though its case differs; in
// the write case, Open succeeds and only Write fails.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(
        FailureCase{"opening a missing file", Nothing,
                    [](dos::Dos& d) { d.Open("GIF.CFG", dos::OpenMode::Input); }, dos::kFileNotFound},
        FailureCase{"deleting a missing file", Nothing, [](dos::Dos& d) { d.Delete("TEMPDIR"); },
                    dos::kFileNotFound},
        FailureCase{"renaming a missing file", Nothing,
                    [](dos::Dos& d) { d.Rename("T.CAT", "GIF.CAT"); }, dos::kFileNotFound},
        FailureCase{"renaming onto an existing file",
                    [](TempFolder& f) { f.Write("T.CAT", "t"); f.Write("gif.cat", "g"); },
                    [](dos::Dos& d) { d.Rename("T.CAT", "GIF.CAT"); }, dos::kFileAlreadyExists},
        FailureCase{"a name too long", Nothing,
                    [](dos::Dos& d) { d.Open("TEMPDATA.CATX", dos::OpenMode::Output); },
                    dos::kBadFileName},
        FailureCase{"a path in the name", Nothing,
                    [](dos::Dos& d) { d.Open("../GIF.CAT", dos::OpenMode::Output); },
                    dos::kBadFileName},
        FailureCase{"a device name", Nothing,
                    [](dos::Dos& d) { d.Open("NUL", dos::OpenMode::Output); }, dos::kBadFileName},
        FailureCase{"a wildcard in a deletion", [](TempFolder& f) { f.Write("GIF.CAT", "g"); },
                    [](dos::Dos& d) { d.Delete("*.CAT"); }, dos::kBadFileName},
        FailureCase{"a folder where the file should be",
                    [](TempFolder& f) { std::filesystem::create_directory(f.Path() / "GIF.CAT"); },
                    [](dos::Dos& d) { d.Open("gif.cat", dos::OpenMode::Output); },
                    dos::kPathFileAccessError},
        FailureCase{"deleting a folder",
                    [](TempFolder& f) { std::filesystem::create_directory(f.Path() / "TEMPDIR"); },
                    [](dos::Dos& d) { d.Delete("TEMPDIR"); }, dos::kPathFileAccessError},
        FailureCase{"a pipe where the file should be",
                    [](TempFolder& f) { ::mkfifo((f.Path() / "TEMPDIR").c_str(), 0600); },
                    [](dos::Dos& d) { d.Open("TEMPDIR", dos::OpenMode::Input); },
                    dos::kPathFileAccessError},
        FailureCase{"reading a file number that is not open", Nothing,
                    [](dos::Dos& d) { d.Get(7); }, dos::kBadFileNumber},
        FailureCase{"writing to a file open for input",
                    [](TempFolder& f) { f.Write("GIF.CAT", "g"); },
                    [](dos::Dos& d) { d.Write(d.Open("GIF.CAT", dos::OpenMode::Input), "x"); },
                    dos::kBadFileMode}),
                         testsupport::ByName());

// Get on an Output handle fails with kBadFileMode, but the handle stays open: Close still works,
// and the file exists under its upper-case name.
TEST_F(DosTest, ReadingAFileOpenForOutputIsBadFileMode) {
  int h = dos.Open("NEW.TXT", dos::OpenMode::Output);
  EXPECT_THROW(dos.Get(h), Unwound);
  EXPECT_EQ(errors, std::vector<int>{dos::kBadFileMode});
  dos.Close(h);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"NEW.TXT"});
}

// The Dos is rooted at a folder that does not exist, so both Input and Output report kPathNotFound
// rather than kFileNotFound, and Output does not create the folder.
TEST(DosFolderTest, AMissingFolderIsPathNotFound) {
  TempFolder folder;
  std::vector<int> errors;
  dos::Dos dos(folder.Path() / "gone", [&](int n) {
    errors.push_back(n);
    throw Unwound{n};
  });
  EXPECT_THROW(dos.Open("GIF.CFG", dos::OpenMode::Input), Unwound);
  EXPECT_THROW(dos.Open("GIF.CFG", dos::OpenMode::Output), Unwound);
  EXPECT_EQ(errors, (std::vector<int>{dos::kPathNotFound, dos::kPathNotFound}));
}

// A Dos built without a callback throws RunError carrying the DOS number.
TEST(DosFolderTest, WithoutACallbackAFailureThrowsRunError) {
  TempFolder folder;
  dos::Dos dos(folder.Path());
  try {
    dos.Open("GIF.CFG", dos::OpenMode::Input);
    // Reached only if Open returned instead of throwing.
    FAIL() << "opened a missing file";
  } catch (const dos::RunError& e) {
    EXPECT_EQ(e.number, dos::kFileNotFound);
  }
  // A handled view of the folder leaves the quiet one quiet, and the quiet
  // view of a handled one is quiet too.
  dos::Dos handled = dos.WithHandler([](int n) { throw Unwound{n}; });
  EXPECT_THROW(dos.Delete("GIF.CFG"), dos::RunError);
  EXPECT_THROW(handled.Delete("GIF.CFG"), Unwound);
  EXPECT_THROW(handled.Quiet().Delete("GIF.CFG"), dos::RunError);
}

// A handle opened through one view can be read through another, and CloseAll on either view closes
// it for both, so the later Get fails.
TEST(DosFolderTest, ViewsShareTheOpenFiles) {
  TempFolder folder;
  folder.Write("GIF.CFG", "\"A:\"\r\n");
  dos::Dos dos(folder.Path());
  dos::Dos handled = dos.WithHandler([](int n) { throw Unwound{n}; });
  int h = handled.Open("GIF.CFG", dos::OpenMode::Input);
  EXPECT_EQ(dos.Get(h), '"');
  dos.CloseAll();
  EXPECT_THROW(handled.Get(h), Unwound);
}

// A callback that returns means "try again": the first Open fails with kFileNotFound, the callback
// writes the file, and the retry succeeds, with only one error recorded.
TEST_F(DosTest, WhenTheCallbackReturnsTheOperationRunsAgain) {
  dos::Dos retrying = dos.WithHandler([this](int n) {
    errors.push_back(n);
    folder.Write("GIF.CFG", "\"A:\"\r\n");  // the user puts the file back
  });
  int h = retrying.Open("gif.cfg", dos::OpenMode::Input);
  EXPECT_EQ(errors, std::vector<int>{dos::kFileNotFound});
  EXPECT_EQ(ReadAll(retrying, h), "\"A:\"\r\n");
}

// Fail hands a number found by higher code to the same callback: with the fixture's callback it
// throws, and with a callback that returns, Fail returns after one call.
TEST_F(DosTest, FailRunsTheCallbackForErrorsFoundAbove) {
  EXPECT_THROW(dos.Fail(dos::kInputPastEnd), Unwound);
  int calls = 0;
  dos::Dos counting = dos.WithHandler([&](int) { ++calls; });
  counting.Fail(dos::kInputPastEnd);  // returns: the caller retries
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(errors, std::vector<int>{dos::kInputPastEnd});
}

// Delete finds "tempdir" under "TEMPDIR"; Rename finds "temp.vol" and gives it the upper-case name
// "GIF.VOL".
TEST_F(DosTest, DeleteAndRenameFindNamesInAnyCase) {
  folder.Write("tempdir", "x");
  folder.Write("temp.vol", "v");
  dos.Delete("TEMPDIR");
  dos.Rename("TEMP.VOL", "gif.vol");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"GIF.VOL"});
  EXPECT_EQ(folder.Read("GIF.VOL"), "v");
}

// A missing file gives an empty optional without calling the callback; an existing one gives its
// exact bytes, zero byte included.
TEST_F(DosTest, ReadWholeGivesNothingForAMissingFile) {
  EXPECT_EQ(dos.ReadWhole("PICTDEX.API"), std::nullopt);
  folder.Write("pictdex.api", std::string("\0\1\2", 3));
  EXPECT_EQ(dos.ReadWhole("PICTDEX.API"), (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_TRUE(errors.empty());
}

// Each file holds its own first name, so the result shows what moved.
struct RecoveryCase {
  const char* what;
  // Names to create, each file holding its own name as its contents.
  std::vector<std::string> before;
  // Expected entries afterwards, with their contents.
  std::vector<std::pair<std::string, std::string>> after;  // name, contents
};

class RecoveryTest : public DosTest, public ::testing::WithParamInterface<RecoveryCase> {};

// Each target maps to its candidate names in order. When the target is missing, the first
// candidate present is renamed to it. When the target is present, the candidates stay where they
// are.
TEST_P(RecoveryTest, FinishesARenameThatACrashCutOff) {
  for (const auto& name : GetParam().before) folder.Write(name, name);
  dos.FinishCutReplacements({{"GIF.CAT", {"T.CAT", "TEMP.CAT"}}, {"GIF.VOL", {"TEMP.VOL"}}});
  std::vector<std::pair<std::string, std::string>> after;
  for (const auto& name : folder.Names()) after.emplace_back(name, folder.Read(name));
  EXPECT_EQ(after, GetParam().after) << GetParam().what;
}

using P = std::pair<std::string, std::string>;

// For example, with "T.CAT" and "TEMP.CAT" present, T.CAT becomes GIF.CAT and TEMP.CAT stays; with
// "temp.vol" present, it is renamed to "GIF.VOL", and "gif.cat" counts as a catalogue that is
// already there.
INSTANTIATE_TEST_SUITE_P(
    States, RecoveryTest,
    ::testing::Values(
        RecoveryCase{"nothing was cut", {"GIF.CAT", "GIF.VOL"},
                     {P{"GIF.CAT", "GIF.CAT"}, P{"GIF.VOL", "GIF.VOL"}}},
        RecoveryCase{"a new file beside the old one stays", {"GIF.CAT", "T.CAT"},
                     {P{"GIF.CAT", "GIF.CAT"}, P{"T.CAT", "T.CAT"}}},
        RecoveryCase{"the catalogue cut after its deletion", {"T.CAT", "GIF.VOL"},
                     {P{"GIF.CAT", "T.CAT"}, P{"GIF.VOL", "GIF.VOL"}}},
        RecoveryCase{"the first candidate wins", {"T.CAT", "TEMP.CAT"},
                     {P{"GIF.CAT", "T.CAT"}, P{"TEMP.CAT", "TEMP.CAT"}}},
        RecoveryCase{"the second when the first is missing", {"TEMP.CAT"}, {P{"GIF.CAT", "TEMP.CAT"}}},
        RecoveryCase{"names in any case", {"gif.cat", "temp.vol"},
                     {P{"GIF.VOL", "temp.vol"}, P{"gif.cat", "gif.cat"}}},
        RecoveryCase{"no catalogue at all", {}, {}}),
                         testsupport::ByName());

}  // namespace
}  // namespace dos_test
