/*
 * Tests that dos::Replacement leaves the old target readable until Commit, then holds exactly the
 * written bytes with no extra file, and that dropping it uncommitted keeps the target and leaves
 * nothing else. It also checks that Dos::RemoveLeftoverTemporaries deletes a temporary named for
 * an ended process but keeps those of this process, its parent, a malformed name and an ordinary
 * file.
 */
#include "dos/sysio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos_fixture.h"
#include "support/case_name.h"

namespace dos_test {
namespace {

// Pieces of sizes around the buffer's (a megabyte) in every order: the file
// holds them in the order written.
std::string PiecesName(const ::testing::TestParamInfo<std::vector<size_t>>& info) {
  std::string name = "Pieces";
  for (size_t size : info.param) name += "_" + std::to_string(size);
  // An empty list would give a bare "Pieces", so it gets its own name; {100, 600000, 100} becomes
  // Pieces_100_600000_100.
  return info.param.empty() ? "NoPieces" : name;
}

class ReplacementTest : public ::testing::TestWithParam<std::vector<size_t>> {};

TEST_P(ReplacementTest, WritesThePiecesInOrder) {
  TempFolder folder;
  folder.Write("GIF.CAT", "old");
  std::string expected;
  {
    dos::Replacement out(folder.Path(), folder.Path() / "GIF.CAT");
    char fill = 'a';
    for (size_t size : GetParam()) {
      // Each piece gets the next fill letter, so a piece that is lost, repeated or out of order
      // changes the content.
      std::string piece(size, fill++);
      out.Write(piece);
      expected += piece;
    }
    EXPECT_EQ(folder.Read("GIF.CAT"), "old");  // untouched until committed
    out.Commit();
  }
  // Compared with == rather than EXPECT_EQ so that a failure does not print strings megabytes
  // long.
  EXPECT_TRUE(folder.Read("GIF.CAT") == expected);
  // Only the target remains, so the committed write left no temporary beside it.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"GIF.CAT"});
}

// The last list straddles the megabyte: after two pieces 524288 + 524287 = 1048575, one byte
// short, and the third piece carries it to 1572864.
INSTANTIATE_TEST_SUITE_P(Pieces, ReplacementTest,
                         ::testing::Values(std::vector<size_t>{},
                                           std::vector<size_t>{100, 600000, 100},
                                           std::vector<size_t>{600000, 600000, 10},
                                           std::vector<size_t>{1, 3000000, 1, 1048576, 1},
                                           std::vector<size_t>{524288, 524287, 524289}),
                         PiecesName);

TEST(ReplacementDropTest, WithoutCommitTheTargetStaysAndNoTemporaryIsLeft) {
  TempFolder folder;
  folder.Write("GIF.CAT", "old");
  {
    dos::Replacement out(folder.Path(), folder.Path() / "GIF.CAT");
    // Two million bytes is more than the megabyte buffer holds, yet the uncommitted drop must
    // still leave the old content and no other file.
    out.Write(std::string(2000000, 'x'));
  }
  EXPECT_EQ(folder.Read("GIF.CAT"), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"GIF.CAT"});
}

}  // namespace
}  // namespace dos_test

namespace dos_test {
namespace {

TEST(LeftoverTemporaries, ThoseOfEndedProcessesGoTheirOwnersStay) {
  TempFolder folder;
  // No process has a number above the kernel's limit: its owner has ended.
  const std::string ended = ".pictdex-2147483646-0.tmp";
  // This process is alive, so its own temporary must stay whatever its trailing counter.
  const std::string mine = ".pictdex-" + std::to_string(::getpid()) + "-3.tmp";
  // The parent runs the test, so its temporary is also not a leftover.
  const std::string parent = ".pictdex-" + std::to_string(::getppid()) + "-0.tmp";
  for (const std::string& name : {ended, mine, parent, std::string(".pictdex-x-0.tmp"),
                                  std::string("GIF.CAT")})
    folder.Write(name, "bytes");

  dos::Dos dos(folder.Path());
  dos.RemoveLeftoverTemporaries();
  EXPECT_FALSE(folder.Has(ended));
  for (const std::string& kept : {mine, parent, std::string(".pictdex-x-0.tmp"), std::string("GIF.CAT")})
    EXPECT_TRUE(folder.Has(kept)) << kept;
}

}  // namespace
}  // namespace dos_test
