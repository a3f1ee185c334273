#include "catalogue/files.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(session.Items("mixed.txt"), (std::vector<std::string>{"  a, b ", "c", "d", "", "", "last"}));
  EXPECT_TRUE(session.errors.empty());
}

TEST(CatalogueFilesTest, ReadingPastTheEndIsErrorSixtyTwoThroughTheCallback) {
  TempFolder folder;
  folder.Write("ONE.TXT", "\"only\"\r\n");
  Session session(folder.Path());
  int handle = session.files.Open("ONE.TXT", dos::OpenMode::Input);
  EXPECT_EQ(session.files.ReadItem(handle), "only");
  EXPECT_TRUE(session.files.AtEnd(handle));
  EXPECT_THROW(session.files.ReadItem(handle), Abandoned);
  EXPECT_EQ(session.errors, std::vector<int>{dos::kInputPastEnd});
}

TEST(CatalogueFilesTest, CallbackThatReturnsHasTheReadTriedAgain) {
  TempFolder folder;
  folder.Write("EMPTY.TXT", "");
  Session session(folder.Path());
  int calls = 0;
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
  const std::vector<std::string> texts{"SUNSET    345k  HOLIDAY    ", std::string(26, ' '), "  lead, comma ", ""};
  TempFolder folder;
  Session session(folder.Path());
  int handle = session.files.Open("OUT.TXT", dos::OpenMode::Output);
  for (const std::string& t : texts) session.files.WriteLine(handle, t);
  session.files.Close(handle);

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
