/*
 * Tests ReadTopic and HelpFileName on help files built by HelpFile and TopicBytes: an 80-byte
 * head, a topic count, a table of 1-based 32-bit positions, and topics made of a 20-byte header, a
 * title, then attribute and character streams in which 136 and 28 respectively open 4-byte runs.
 * With fileMode 0 the topic is found through the table, while fileMode 1 takes the whole file as
 * one topic from byte 0 and names the file after the topic number. Cases cover topic choice, file
 * naming, the 8,192-cell limit, and damaged or truncated files, which must give kLoadNotFound with
 * no value.
 */
#include "resources/help_reader.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/case_name.h"

namespace resources {
namespace {

using testing::Bytes;
using testing::HelpFile;
using testing::TopicBytes;
using File = std::optional<std::vector<uint8_t>>;

// Only fileMode is set; fileName and directory keep their defaults.
HelpRequest Request(int fileMode) {
  HelpRequest request;
  request.fileMode = static_cast<int16_t>(fileMode);
  return request;
}

// A 1x4 topic whose attribute stream is one run (escape 136, value 31, count 4 as two
// little-endian bytes) and whose character stream is the four literal bytes; with a one-letter
// title it is 29 bytes.
Bytes SmallTopic(std::string_view title) { return TopicBytes(1, 4, title, {136, 31, 4, 0}, {'H', 'e', 'l', 'p'}); }

// T = 13: topics 0 and 12 have their own bodies, the others point at topic 0.
File ThirteenTopics() { return HelpFile(13, {{0, SmallTopic("Zero")}, {12, SmallTopic("Twelve")}}); }

struct TopicCase {
  int topic;
  const char* title;
};

class TopicChoice : public ::testing::TestWithParam<TopicCase> {};

TEST_P(TopicChoice, TopicsNotInTheTableShowTopicZero) {
  // Topic 5 is inside the table but HelpFile points it at topic 0's body; 13, 99 and -1 lie
  // outside the 13 entries and still give topic 0.
  const auto loaded = ReadTopic(ThirteenTopics(), GetParam().topic, Request(0));
  ASSERT_EQ(loaded.error, kLoadOk);
  EXPECT_EQ(loaded.value->title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Table, TopicChoice,
                         ::testing::Values(TopicCase{0, "Zero"}, TopicCase{12, "Twelve"}, TopicCase{5, "Zero"},
                                           TopicCase{13, "Zero"}, TopicCase{99, "Zero"}, TopicCase{-1, "Zero"}),
                         [](const auto& info) { return "Topic" + testsupport::Number(info.param.topic); });

struct NameCase {
  int fileMode;
  const char* fileName;
  const char* directory;
  int topic;
  const char* expected;
};

class FileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileName, NamesTheFileOfTheTopic) {
  const auto& c = GetParam();
  HelpRequest request = Request(c.fileMode);
  request.fileName = c.fileName;
  request.directory = c.directory;
  EXPECT_EQ(HelpFileName(c.topic, request), c.expected);
}

// Trailing blanks are trimmed from both fixed-width fields, the directory is joined to the name
// with no separator added, and a name carrying its own drive is not joined at all. In fileMode 1,
// and with -3 too, the file is named from the topic number with .ggg inside the directory.
INSTANTIATE_TEST_SUITE_P(
    Names, FileName,
    ::testing::Values(NameCase{0, "PICTDEX.HLP ", "                    ", 12, "PICTDEX.HLP"},
                      NameCase{0, "PICTDEX.HLP ", "C:\\HELP\\           ", 12, "C:\\HELP\\PICTDEX.HLP"},
                      NameCase{0, "A:\\PD.HLP   ", "C:\\HELP\\           ", 12, "A:\\PD.HLP"},
                      NameCase{0, "PICTDEX.HLP ", "HELP                ", 12, "HELPPICTDEX.HLP"},
                      NameCase{1, "PICTDEX.HLP ", "                    ", 12, "12.ggg"},
                      NameCase{1, "PICTDEX.HLP ", "HELP\\               ", 12, "HELP\\12.ggg"},
                      NameCase{-3, "PICTDEX.HLP ", "", 0, "0.ggg"}),
                         [](const auto& info) { return "Gives" + testsupport::Spelled(info.param.expected); });

// In the one-file-per-topic mode the topic starts at byte 0: the bytes at
// 80 are part of the topic, not a topic count.
TEST(HelpReader, OwnFileReadsTopicFromFirstByte) {
  // The 70-byte title covers offsets 80 and 81, so a reader that took a topic count there would
  // read two title characters.
  const File file = TopicBytes(1, 4, std::string(70, 'T'), {136, 31, 4, 0}, {'H', 'e', 'l', 'p'}).Get();
  // Topic 12 is asked for, yet the body is read from offset 0.
  const auto loaded = ReadTopic(file, 12, Request(1));
  ASSERT_EQ(loaded.error, kLoadOk);
  EXPECT_EQ(loaded.value->chars, std::vector<uint8_t>({'H', 'e', 'l', 'p'}));
}

TEST(HelpReader, MissingFileIsError53) {
  for (int mode : {0, 1}) {
    const auto loaded = ReadTopic(std::nullopt, 2, Request(mode));
    EXPECT_EQ(loaded.error, kLoadFileMissing);
    EXPECT_FALSE(loaded.value);
  }
}

TEST(HelpReader, KeepsHeaderAndTitleAsStored) {
  const std::string title = "A title longer than twenty characters";
  // The title is longer than 20 characters, so its length must come from the header's length byte.
  const auto loaded = ReadTopic(HelpFile(1, {{0, TopicBytes(2, 3, title, {136, 31, 6, 0}, {'a', 'b', 'c', 'd', 'e', 'f'})}}),
                                0, Request(0));
  ASSERT_EQ(loaded.error, kLoadOk);
  const Topic& t = *loaded.value;
  EXPECT_EQ(t.title, title);
  // The flags 0x4000 | 0x10 | 2 written by TopicBytes come back as frame style 2, shadow position
  // 1 and the help-window bit.
  EXPECT_EQ(std::vector<int>({t.header.FrameStyle(), t.header.ShadowPosition(), t.header.IsHelpWindow(), t.header.attr,
                              t.header.row, t.header.column, t.header.rows, t.header.columns, t.header.flags,
                              t.header.titlePosition, t.contentRows, t.contentColumns}),
            std::vector<int>({2, 1, 1, 0x1F, 3, 5, 10, 40, 0x400, 2, 2, 3}));
  EXPECT_EQ(t.attrs, std::vector<uint8_t>(6, 31));
  EXPECT_EQ(t.chars, std::vector<uint8_t>({'a', 'b', 'c', 'd', 'e', 'f'}));
}

// Streams that stop short leave the rest of the contents blank with attribute 0.
TEST(HelpReader, ShortStreamsLeaveBlankCells) {
  // 6 cells from one attribute and two characters: cells 1 to 5 get attribute 0 and cells 2 to 5 a
  // blank.
  const auto loaded = ReadTopic(HelpFile(1, {{0, TopicBytes(2, 3, "", {31}, {'a', 'b'})}}), 0, Request(0));
  ASSERT_EQ(loaded.error, kLoadOk);
  EXPECT_EQ(loaded.value->attrs, std::vector<uint8_t>({31, 0, 0, 0, 0, 0}));
  EXPECT_EQ(loaded.value->chars, std::vector<uint8_t>({'a', 'b', ' ', ' ', ' ', ' '}));
}

// A run is the escape, the value, then the count's low and high bytes; 10001 is written as 0x11,
// 0x27.
std::vector<uint8_t> RunOf(uint8_t escape, uint8_t value, int count) {
  return {escape, value, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
}

struct CutCase {
  int rows, columns, streamCells;
  int error, keptRows;
};

class CellLimit : public ::testing::TestWithParam<CutCase> {};

// The kit keeps at most 8,192 cells: rows are cut to 8192 / columns, and the
// cells a stream gives for the cut rows are dropped.
TEST_P(CellLimit, CutsRowsToEightThousandCells) {
  const auto& c = GetParam();
  // Both streams are a single run of streamCells cells, attribute 7 and dots.
  const File file = HelpFile(1, {{0, TopicBytes(c.rows, c.columns, "", RunOf(136, 7, c.streamCells),
                                                RunOf(28, '.', c.streamCells))}});
  const auto loaded = ReadTopic(file, 0, Request(0));
  ASSERT_EQ(loaded.error, c.error);
  if (c.error != kLoadOk) return;
  const size_t cells = static_cast<size_t>(c.keptRows) * c.columns;
  EXPECT_EQ(loaded.value->contentRows, c.keptRows);
  EXPECT_EQ(loaded.value->attrs, std::vector<uint8_t>(cells, 7));
  EXPECT_EQ(loaded.value->chars, std::vector<uint8_t>(cells, '.'));
}

// 100x100 keeps 8192 / 100 = 81 rows (8100 cells) and 255x255 keeps 32 rows (8160); runs up to
// rows times columns are trimmed to the kept cells, but 10001 or 2001 cells overrun the declared
// area and fail. Zero rows with no cells loads empty, while zero columns leaves room for none, so
// one cell fails.
INSTANTIATE_TEST_SUITE_P(Sizes, CellLimit,
                         ::testing::Values(CutCase{100, 100, 8100, kLoadOk, 81},
                                           CutCase{100, 100, 10000, kLoadOk, 81},
                                           CutCase{100, 100, 10001, kLoadNotFound, 0},
                                           CutCase{64, 128, 8192, kLoadOk, 64},
                                           CutCase{255, 255, 8160, kLoadOk, 32},
                                           CutCase{25, 80, 2001, kLoadNotFound, 0},
                                           CutCase{0, 80, 0, kLoadOk, 0},
                                           CutCase{25, 0, 1, kLoadNotFound, 0}),
                         [](const auto& info) { const auto& c = info.param; return "Rows" + std::to_string(c.rows) + "Columns" + std::to_string(c.columns) + "Cells" + std::to_string(c.streamCells); });

// A help file whose table says topic 0 is at `position`.
File PointingAt(uint32_t position) {
  // 80 bytes, a count of 1 and one 4-byte position, so the topic that follows starts at index 86,
  // position 87.
  Bytes b;
  b.Fill(80, ' ').I16(1).U32(position).Append(SmallTopic("x").Get());
  return b.Get();
}

// A topic whose header claims more bytes than follow it.
File Overlong(int titleLength, int attrLength, int charLength) {
  // With an empty title SmallTopic is 28 bytes: the 20-byte header, 4 attribute and 4 character
  // bytes.
  Bytes topic = SmallTopic("");
  std::vector<uint8_t> bytes = topic.Get();
  // Offsets 12, 14 and 19 hold the attribute length, character length and title length in
  // TopicBytes' layout.
  bytes[12] = static_cast<uint8_t>(attrLength);
  bytes[14] = static_cast<uint8_t>(charLength);
  bytes[19] = static_cast<uint8_t>(titleLength);
  Bytes b;
  // 87 is the true position, so only the raised lengths overrun: Overlong(9, 4, 4) asks for 9
  // title bytes plus 8 stream bytes while only 8 follow the header.
  b.Fill(80, ' ').I16(1).U32(87).Append(bytes);
  return b.Get();
}

struct HelpDamageCase {
  const char* name;
  File file;
};

class HelpDamage : public ::testing::TestWithParam<HelpDamageCase> {};

TEST_P(HelpDamage, LoadsNothing) {
  const auto loaded = ReadTopic(GetParam().file, 0, Request(0));
  EXPECT_EQ(loaded.error, kLoadNotFound);
  EXPECT_FALSE(loaded.value);
}

// PositionNearEnd's position 100 is index 99 of a 115-byte file, leaving 16 bytes for a 20-byte
// header; TooManyAttributes gives 5 cells to a 1x4 topic, and RunCut leaves escape 28 with one
// byte of its run.
INSTANTIATE_TEST_SUITE_P(
    Files, HelpDamage,
    ::testing::Values(HelpDamageCase{"NoTopics", Bytes().Fill(80).I16(0).Append(SmallTopic("").Get()).Get()},
                      HelpDamageCase{"NegativeTopicCount", Bytes().Fill(80).I16(-4).Append(SmallTopic("").Get()).Get()},
                      HelpDamageCase{"TableCut", Bytes().Fill(80).I16(1).U8({87, 0}).Get()},
                      HelpDamageCase{"PositionZero", PointingAt(0)},
                      HelpDamageCase{"PositionPastEnd", PointingAt(100000)},
                      HelpDamageCase{"PositionNearEnd", PointingAt(100)},
                      HelpDamageCase{"TitlePastEnd", Overlong(9, 4, 4)},
                      HelpDamageCase{"AttributesPastEnd", Overlong(0, 9, 4)},
                      HelpDamageCase{"CharactersPastEnd", Overlong(0, 4, 5)},
                      HelpDamageCase{"TooManyAttributes",
                                 HelpFile(1, {{0, TopicBytes(1, 4, "", RunOf(136, 1, 5), {'a'})}})},
                      HelpDamageCase{"TooManyCharacters", HelpFile(1, {{0, TopicBytes(1, 4, "", {1}, {'a', 'b', 'c', 'd', 'e'})}})},
                      HelpDamageCase{"RunCut", HelpFile(1, {{0, TopicBytes(1, 4, "", {1}, {'a', 28, 'b'})}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpReader, EveryTruncationLoadsNothing) {
  // Mode 0 is cut through its table and mode 1 through the topic that is the whole file; each full
  // file is first checked to load.
  const std::pair<int, File> files[] = {{0, HelpFile(1, {{0, SmallTopic("Title")}})},
                                        {1, SmallTopic("Title").Get()}};
  for (const auto& [mode, file] : files) {
    ASSERT_EQ(ReadTopic(file, 0, Request(mode)).error, kLoadOk);
    for (size_t length = 0; length < file->size(); ++length) {
      const File cut = std::vector<uint8_t>(file->begin(), file->begin() + static_cast<long>(length));
      EXPECT_EQ(ReadTopic(cut, 0, Request(mode)).error, kLoadNotFound) << "mode " << mode << " length " << length;
    }
  }
}

}  // namespace
}  // namespace resources
