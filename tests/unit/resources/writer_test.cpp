/*
 * Writes menus, forms, menu settings and help topics with WriteApi, WriteHelp and WriteTopic. It
 * then reads them back with the API and help readers and expects the same values, so both sides
 * agree on the file layout. Two tests pin the exact bytes of the directory and of the topic table
 * after offset 80. The remaining cases require that contents the format cannot hold make the
 * writers throw WriteError.
 */
#include "resources/writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "resources/api_reader.h"
#include "resources/help_reader.h"
#include "resources/rle.h"

namespace resources {
namespace {

using Bytes = std::vector<uint8_t>;

// Item zero carries the menu's title. The eleven items after it alternate normal items, with codes
// 101, 103 up to 111, and separators, and item 3 is then marked checked, so three item kinds get
// written.
Menu MainMenu() {
  Menu menu{20, {MenuItem{0, 0, 0, "Main"}}};
  for (int i = 1; i <= 11; ++i)
    menu.items.push_back(i % 2 ? MenuItem{kItemNormal, static_cast<int16_t>(100 + i), 'R', "Read a disk"}
                               : MenuItem{kItemSeparator, 0, 0, ""});
  menu.items[3].kind = kItemChecked;
  return menu;
}

// Pads the caption with blanks to 20 characters and takes its first character as the hot key, or 0
// for an empty caption. Field 1 takes record bytes 0 to 21; fields 2 and 3 share the two bytes at
// 22, and only field 3 has state -1.
FieldRecord Field(int number, std::string caption) {
  FieldRecord f;
  f.caption = caption + std::string(20 - caption.size(), ' ');
  f.hotKey = static_cast<uint8_t>(caption.empty() ? 0 : caption[0]);
  f.row = static_cast<int16_t>(number + 1);
  f.column = 3;
  f.width = 22;
  f.attr = 0x1F;
  f.focusAttr = 0x4E;
  f.helpTopic = 21;
  f.kind = number == 1 ? 1 : 2;
  f.valueType = number == 1 ? 1 : 6;
  f.fieldNumber = static_cast<int16_t>(number);
  f.state = number == 3 ? -1 : 0;
  f.offset = static_cast<int16_t>(number == 1 ? 0 : 22);
  f.size = static_cast<int16_t>(number == 1 ? 22 : 2);
  return f;
}

// Word w is 7w - 40, so the first words are negative and the later ones positive, which exercises
// signed words in both directions.
MenuSettings Settings() {
  MenuSettings s;
  for (size_t w = 0; w < s.words.size(); ++w) s.words[w] = static_cast<int16_t>(w * 7 - 40);
  return s;
}

// Menu 2 is left as a gap between menus 1 and 3, form 4 is empty and form 7 is never written, so
// the not-found paths are checked alongside the stored records.
TEST(ApiWriter, RoundTripsMenusFormsAndSettings) {
  ApiContents contents;
  contents.menuSettings[1] = Settings();
  contents.menus[1] = MainMenu();
  contents.menus[3] = Menu{0, {MenuItem{}}};
  for (int f = 1; f <= 6; ++f) contents.forms[f] = Form{{Field(1, "Drive"), Field(2, "OK"), Field(3, "")}};
  contents.forms[4] = Form{};

  const std::optional<Bytes> file = WriteApi(contents);
  EXPECT_EQ(ReadMenuSettings(file, 1).value, Settings());
  EXPECT_EQ(ReadMenu(file, 1).value, MainMenu());
  EXPECT_EQ(ReadMenu(file, 3).value, contents.menus[3]);
  EXPECT_EQ(ReadMenu(file, 2).error, kLoadNotFound);  // the gap gets pointer 0
  for (int f = 1; f <= 6; ++f) EXPECT_EQ(ReadForm(file, f).value, contents.forms[f]) << "form " << f;
  EXPECT_EQ(ReadForm(file, 7).error, kLoadNotFound);
}

// The directory of a file with one settings record, byte for byte from offset 82.
TEST(ApiWriter, WritesTheDirectoryLayout) {
  ApiContents contents;
  contents.menuSettings[1] = Settings();
  const Bytes file = WriteApi(contents);
  Bytes expected = {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 99, 0, 0, 0};
  // The 18 bytes before the settings words are fixed for this contents. Each word then follows low
  // byte first, so word 0, -40, becomes 0xD8, 0xFF.
  for (int16_t w : Settings().words) {
    expected.push_back(static_cast<uint8_t>(w));
    expected.push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
  }
  // ASSERT comes first so that a wrong size stops the test before the slice from offset 82 is
  // compared.
  ASSERT_EQ(file.size(), 82 + expected.size());
  EXPECT_EQ(Bytes(file.begin() + 82, file.end()), expected);
}

// The header values are fixed and only rows, columns and title vary. The cell vectors are sized
// from the row count CutContentRows gives rather than from rows, so a 100-row topic still has
// matching cells.
Topic MakeTopic(int rows, int columns, std::string title) {
  Topic t;
  t.header.bits = 0x4000 | 0x20 | 1;
  t.header.attr = 0x1F;
  t.header.row = 2;
  t.header.column = 4;
  t.header.rows = 12;
  t.header.columns = 60;
  t.header.contentRows = static_cast<uint8_t>(rows);
  t.header.contentColumns = static_cast<uint8_t>(columns);
  t.header.flags = 0x400;
  t.header.titlePosition = 2;
  t.title = std::move(title);
  t.contentRows = CutContentRows(rows, columns);
  t.contentColumns = columns;
  // Long runs, short runs and both escape bytes in both streams.
  for (int i = 0; i < t.contentRows * columns; ++i) {
    // In attributes, the first 40 of every 97 cells form a long run of 0x1F. Otherwise every
    // seventh cell is kAttrEscape, and the rest range from kCharEscape to kCharEscape + 4, which
    // are literals in this stream.
    t.attrs.push_back(static_cast<uint8_t>(i % 97 < 40 ? 0x1F : i % 7 == 0 ? kAttrEscape : i % 5 + kCharEscape));
    // Characters mirror this: long blank runs, kAttrEscape appearing as a literal, and values from
    // kCharEscape to kCharEscape + 2.
    t.chars.push_back(static_cast<uint8_t>(i % 89 < 30 ? ' ' : i % 11 == 0 ? kAttrEscape : i % 3 + kCharEscape));
  }
  return t;
}

// The reader fills in the lengths the writer worked out; the rest must match.
Topic WithoutLengths(Topic t) {
  t.header.attrStreamLength = t.header.charStreamLength = 0;
  t.header.titleLength = 0;
  return t;
}

TEST(HelpWriter, RoundTripsTopics) {
  const std::map<int, Topic> topics = {{0, MakeTopic(3, 10, "Index")},
                                       {2, MakeTopic(20, 74, "Read a disk")},
                                       {12, MakeTopic(100, 100, "Too large: cut to 81 rows")}};
  const std::optional<Bytes> file = WriteHelp(topics);
  // Topics 1, 5 and 13 are not written and come back as topic 0, the one topic WriteHelp refuses
  // to go without. Topic 13 also lies past the highest number written.
  for (int t : {0, 1, 2, 5, 12, 13}) {
    const auto loaded = ReadTopic(file, t, HelpRequest{});
    ASSERT_EQ(loaded.error, kLoadOk) << "topic " << t;
    const Topic& expected = topics.contains(t) ? topics.at(t) : topics.at(0);
    EXPECT_EQ(WithoutLengths(*loaded.value), WithoutLengths(expected)) << "topic " << t;
  }
  // With fileMode 1 the reader takes a single topic as WriteTopic writes it, with no topic table
  // in front.
  HelpRequest ownFiles;
  ownFiles.fileMode = 1;
  const auto own = ReadTopic(WriteTopic(topics.at(2)), 2, ownFiles);
  ASSERT_EQ(own.error, kLoadOk);
  EXPECT_EQ(WithoutLengths(*own.value), WithoutLengths(topics.at(2)));
}

// Topic 1 is a gap, so its table entry points at topic 0's body, and only two bodies follow the
// table.
TEST(HelpWriter, WritesTheTopicTableLayout) {
  const Topic topic = MakeTopic(1, 4, "T");
  const Bytes file = WriteHelp({{0, topic}, {2, topic}});
  const Bytes body = WriteTopic(topic);
  // T = 3 at 80; positions (from 1) of topic 0, of topic 0 again, of topic 2.
  const uint8_t first = 82 + 12 + 1, second = static_cast<uint8_t>(first + body.size());
  EXPECT_EQ(Bytes(file.begin() + 80, file.begin() + 94), Bytes({3, 0, first, 0, 0, 0, first, 0, 0, 0, second, 0, 0, 0}));
  EXPECT_EQ(Bytes(file.begin() + 94, file.end()), [&] { Bytes b = body; b.insert(b.end(), body.begin(), body.end()); return b; }());
  // The header carries the title and stream lengths of what follows it.
  EXPECT_EQ(body[19], 1);
  // Bytes 12 to 13 and 14 to 15 hold the two stream lengths, low byte first. The 20-byte header,
  // the title and those two streams make up the whole body.
  EXPECT_EQ(body.size(), 20u + 1 + (body[12] | body[13] << 8) + (body[14] | body[15] << 8));
}

struct RefusalCase {
  const char* name;
  std::function<void()> write;
};

class WriterRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each case is a closure, so the write runs inside EXPECT_THROW rather than when the cases are
// built.
TEST_P(WriterRefusal, ThrowsWriteError) { EXPECT_THROW(GetParam().write(), WriteError); }

ApiContents WithMenu(Menu menu, int number = 1) {
  ApiContents c;
  c.menus[number] = std::move(menu);
  return c;
}

// Menus of 45 items with 600-byte texts take 27,882 bytes each: the third
// still starts in the first 65,535 bytes, the fourth would not.
ApiContents BigMenus(int count) {
  // The vector holds 46 entries, item zero included; a menu of 47 entries is refused below.
  Menu big{4, std::vector<MenuItem>(46, MenuItem{kItemNormal, 0, 'x', std::string(600, 'x')})};
  ApiContents c;
  for (int m = 1; m <= count; ++m) c.menus[m] = big;
  return c;
}

// Three such menus end past byte 65535 yet still read back, so only where a resource starts is
// bounded; four menus are refused below.
TEST(ApiWriter, ResourceMayEndPastTheFirst65535Bytes) {
  const std::optional<Bytes> file = WriteApi(BigMenus(3));
  ASSERT_GT(file->size(), 65535u);
  EXPECT_EQ(ReadMenu(file, 3).value, BigMenus(1).menus[1]);
}

Topic WrongCells() {
  Topic t = MakeTopic(2, 5, "");
  // Dropping one character leaves chars a cell short of attrs, which WriteTopic refuses.
  t.chars.pop_back();
  return t;
}

// A title of 256 characters cannot be stored because its length takes one header byte, body[19]
// above. Resource number 0, a negative topic, a menu with no items and a 21-character caption are
// refused as well.
INSTANTIATE_TEST_SUITE_P(
    Contents, WriterRefusal,
    ::testing::Values(
        RefusalCase{"MenuWithoutItemZero", [] { WriteApi(WithMenu(Menu{})); }},
        RefusalCase{"FortySixItems", [] { WriteApi(WithMenu(Menu{4, std::vector<MenuItem>(47)})); }},
        RefusalCase{"NegativeWidth", [] { WriteApi(WithMenu(Menu{-1, std::vector<MenuItem>(1)})); }},
        RefusalCase{"ResourceNumberZero", [] { WriteApi(WithMenu(Menu{0, std::vector<MenuItem>(1)}, 0)); }},
        RefusalCase{"CaptionOf21", [] { ApiContents c; c.forms[1] = Form{{Field(1, std::string(20, 'c'))}}; c.forms[1].fields[0].caption += 'c'; WriteApi(c); }},
        RefusalCase{"SixtyFiveFields", [] { ApiContents c; c.forms[1] = Form{std::vector<FieldRecord>(65)}; WriteApi(c); }},
        RefusalCase{"PastTheFirst65535Bytes", [] { WriteApi(BigMenus(4)); }},
        RefusalCase{"HelpWithoutTopicZero", [] { WriteHelp({{1, MakeTopic(1, 1, "")}}); }},
        RefusalCase{"NegativeTopic", [] { WriteHelp({{-1, MakeTopic(1, 1, "")}, {0, MakeTopic(1, 1, "")}}); }},
        RefusalCase{"CellsNotMatchingSize", [] { WriteTopic(WrongCells()); }},
        RefusalCase{"TitleOf256", [] { WriteTopic(MakeTopic(1, 1, std::string(256, 't'))); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace resources
