/*
 * Tests the catalogue file layer against real files in a temporary folder: reading items,
 * reporting errors, writing lines and deleting files. Quoted items keep their blanks and commas,
 * unquoted lines are split at commas and trimmed, and blank lines read as empty items. End-of-file
 * and missing-file errors reach the DOS error handler, and the tests check the numbers it recorded
 * as well as the Abandoned it throws. The last test checks the file layer against ReadItemFrom
 * over a TextSource holding the same bytes.
 */
#include "catalogue/files.h"

#include <gtest/gtest.h>

#include "catalogue/reading_rule.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Abandoned;
using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

TEST(CatalogueFilesTest, ReadsItemsOfARealFile) {
  TempFolder folder;
  folder.Write("MIXED.TXT", "\"  a, b \"\r\n  c , d\r\n\r\n   \r\nlast");
  Session session(folder.Path());
  // The lowercase name still finds MIXED.TXT. The two blank lines give two empty items, and the
  // last item is read without any line end.
  EXPECT_EQ(session.Items("mixed.txt"), (std::vector<std::string>{"  a, b ", "c", "d", "", "", "last"}));
  EXPECT_TRUE(session.errors.empty());
}

TEST(CatalogueFilesTest, ReadingPastTheEndIsErrorSixtyTwoThroughTheCallback) {
  TempFolder folder;
  folder.Write("ONE.TXT", "\"only\"\r\n");
  Session session(folder.Path());
  int handle = session.files.Open("ONE.TXT", dos::OpenMode::Input);
  EXPECT_EQ(session.files.ReadItem(handle), "only");
  // AtEnd is already true after the only item, so its line end is taken with the item and another
  // read has nothing left.
  EXPECT_TRUE(session.files.AtEnd(handle));
  EXPECT_THROW(session.files.ReadItem(handle), Abandoned);
  EXPECT_EQ(session.errors, std::vector<int>{dos::kInputPastEnd});
}

TEST(CatalogueFilesTest, CallbackThatReturnsHasTheReadTriedAgain) {
  TempFolder folder;
  folder.Write("EMPTY.TXT", "");
  Session session(folder.Path());
  int calls = 0;
  // A handler that returns, rather than throws, has the read tried again, so the first two calls
  // each lead to another attempt and the third throw ends the loop.
  dos::Dos retrying = session.dos.WithHandler([&](int number) {
    EXPECT_EQ(number, dos::kInputPastEnd);
    if (++calls == 3) throw Abandoned{number};
  });
  CatalogueFiles files(retrying);
  int handle = files.Open("EMPTY.TXT", dos::OpenMode::Input);
  EXPECT_THROW(files.ReadItem(handle), Abandoned);
  EXPECT_EQ(calls, 3);
}

TEST(CatalogueFilesTest, WrittenLinesAreQuotedAndReadBackExactly) {
  // The texts cover a catalogue line, an all-blank volume line, blanks around a comma, and an
  // empty text. Read unquoted, each of them would come back changed.
  const std::vector<std::string> texts{"SUNSET    345k  HOLIDAY    ", std::string(26, ' '), "  lead, comma ", ""};
  TempFolder folder;
  Session session(folder.Path());
  int handle = session.files.Open("OUT.TXT", dos::OpenMode::Output);
  for (const std::string& t : texts) session.files.WriteLine(handle, t);
  session.files.Close(handle);

  // The bytes on disk must equal the quoted form exactly, and reading them back must give the
  // texts unchanged.
  EXPECT_EQ(folder.Read("OUT.TXT"), Quoted(texts));
  EXPECT_EQ(session.Items("out.txt"), texts);
}

TEST(CatalogueFilesTest, DeletingAMissingFileIsErrorFiftyThree) {
  TempFolder folder;
  Session session(folder.Path());
  EXPECT_THROW(session.files.DeleteFile("NONE.TXT"), Abandoned);
  EXPECT_EQ(session.errors, std::vector<int>{dos::kFileNotFound});
}

}  // namespace
}  // namespace catalogue

namespace catalogue::testing_support {
namespace {

// Reading through the files reads exactly what the reading rule reads from
// the same bytes, whatever the lines hold and wherever the read-ahead ends.
TEST(CatalogueFilesTest, ReadsWhatTheReadingRuleReads) {
  // Hand-picked edge cases: LF or CR alone as a line end, no closing quote, text after the closing
  // quote, doubled quotes, a CR inside quotes, a long line and no final line end.
  std::vector<std::string> files{
      "\"SUNSET    345k  HOLIDAY    \"\r\n\"TREE        5k  PARK       \"\r\n",
      "\"a\"\n\"b\"\r\"c\"\r\n", "\"no end", "\"x\" , y\r\n", "\"q\"\"r\"\r\n", "\"\"\r\n\r\n",
      "  \"lead\"\r\n", "\"cr\rinside\"\r\n", "\"" + std::string(300, 'L') + "\"\r\n\"z\"\r\n",
      "\"last\"", "\"last\"\r", "plain, two\r\n\"q\"\r\n"};
  // Lines that run across the 64 KiB read-ahead at every offset near its end.
  std::string across;
  // Item lengths cycle from 1 to 40 and the letter changes with the size so far, so line ends fall
  // at many offsets around 64 KiB. For example, the first line is one 'A' in quotes plus CRLF, 6
  // bytes.
  while (across.size() < 64 * 1024 + 200)
    across += "\"" + std::string(1 + across.size() % 40, 'A' + across.size() % 26) + "\"\r\n";
  files.push_back(across);
  // A fixed seed keeps the 40 random files the same on every run.
  uint32_t seed = 7;
  for (int f = 0; f < 40; ++f) {
    std::string bytes;
    // The quote is listed three times, so about three bytes in ten are quotes.
    const char alphabet[] = {'"', '"', '"', ',', ' ', '\r', '\n', 'A', 'k', '7'};
    for (int i = 0; i < 200; ++i) {
      seed = seed * 1103515245 + 12345;
      bytes += alphabet[(seed >> 16) % sizeof alphabet];
    }
    files.push_back(bytes);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    TempFolder folder;
    folder.Write("F.TXT", files[i]);
    Session session(folder.Path());
    std::vector<std::string> expected;
    // The expected items come from the reading rule alone, read until the source is at its end.
    catalogue::TextSource source(files[i]);
    while (!source.AtEnd()) expected.push_back(catalogue::ReadItemFrom(source));
    EXPECT_EQ(session.Items("F.TXT"), expected);
  }
}

}  // namespace
}  // namespace catalogue::testing_support
