// Reading an input file in large pieces, mixed with byte-at-a-time reads.
#include <gtest/gtest.h>

#include <string>

#include "dos_fixture.h"

namespace dos_test {
namespace {

// Peeks and gets first, then pieces of `piece` bytes to the end: together
// they give every byte once, in order.
struct PieceCase {
  // The case name, the file's size, how many single-byte gets come first, and the size of the
  // buffer each Read fills.
  const char* name;
  size_t size;
  int getsFirst;
  size_t piece;
};

class ReadPieces : public DosTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(ReadPieces, GiveTheFileOnceInOrder) {
  const PieceCase& c = GetParam();
  std::string bytes;
  // Byte i is 'a' + (7i mod 26), so a piece that goes missing or repeats would shift the letters
  // and fail the comparison.
  for (size_t i = 0; i < c.size; ++i) bytes += static_cast<char>('a' + i * 7 % 26);
  folder.Write("GIF.CAT", bytes);

  // The name is opened in lower case while the file was written as GIF.CAT.
  int handle = dos.Open("gif.cat", dos::OpenMode::Input);
  std::string got;
  for (int i = 0; i < c.getsFirst; ++i) {
    auto byte = dos.Get(handle);
    // Past the end Get gives nothing, so GetsToTheEnd's 20 gets on 10 bytes collect all 10 and
    // nothing more.
    if (byte) got += static_cast<char>(*byte);
  }
  std::string piece(c.piece, '\0');
  // Read returns how many bytes it put in the buffer and 0 at the end; only those n bytes are
  // appended, because the last piece may be short.
  for (size_t n; (n = dos.Read(handle, piece)) > 0;) got.append(piece, 0, n);
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(dos.AtEof(handle));
  EXPECT_EQ(dos.Read(handle, piece), 0u) << "again at the end";
  dos.Close(handle);
  // `errors` collects the error numbers raised during the run; empty means every call went
  // through.
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadPieces,
                         ::testing::Values(PieceCase{"EmptyFile", 0, 0, 16}, PieceCase{"ReadOnly", 1000, 0, 64},
                                           PieceCase{"AfterGets", 1000, 3, 64},
                                           PieceCase{"PiecesSmallerThanReadAhead", 200000, 5, 100},
                                           PieceCase{"PiecesLargerThanTheFile", 1000, 1, 1 << 20},
                                           PieceCase{"GetsToTheEnd", 10, 20, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosTest, ReadingAnOutputFileIsBadFileMode) {
  int handle = dos.Open("OUT.TXT", dos::OpenMode::Output);
  char piece[8];
  // Reading a handle opened for output throws Unwound and records only kBadFileMode.
  EXPECT_THROW(dos.Read(handle, piece), Unwound);
  EXPECT_EQ(errors, std::vector<int>{dos::kBadFileMode});
  // The handle is still open after the failed Read, so CloseAll closes it.
  dos.CloseAll();
}

}  // namespace
}  // namespace dos_test
