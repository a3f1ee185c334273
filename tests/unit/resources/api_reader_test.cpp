/*
 * Tests the resource readers for settings, menus, menu sets and forms against files built byte by
 * byte. MainFile and ApiFixture lay out a directory of section counts and 1-based pointers, and
 * ErrorOf runs one reader and checks that a value comes back exactly when the error is kLoadOk.
 * Lookup cases check which section and resource numbers the directory yields, damage cases feed
 * directories and bodies with negative, oversized or cut fields and expect kLoadNotFound, and
 * resource 0 reads a bare body with no directory. A missing file (nullopt) gives kLoadFileMissing,
 * while every truncated file, even an empty one, gives kLoadNotFound.
 */
#include "resources/api_reader.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace resources {
namespace {

using testing::ApiFixture;
using testing::Bytes;
using File = std::optional<std::vector<uint8_t>>;

// An item is its kind byte, a 16-bit help topic, a hot-key byte, a 16-bit text length and the
// text, so 6 bytes plus the text, with integers written little-endian by Bytes.
Bytes Item(uint8_t kind, int help, uint8_t hotKey, std::string_view text) {
  return Bytes().U8({kind}).I16(help).U8({hotKey}).I16(static_cast<int>(text.size())).Text(text);
}

// Menu: C = 2, W = 10, item 0 kept, a choosable item and a separator.
Bytes MenuBody() {
  // The count 2 is followed by three items, because item 0 is stored on top of the counted ones;
  // MenuWithItems relies on the same rule.
  return Bytes().I16(2).I16(10).Append(Item(0, 0, 0, "").Get())
      .Append(Item(kItemNormal, 7, 'R', "Read disk").Get()).Append(Item('}', 0, 0, "").Get());
}

Menu ExpectedMenu() {
  return Menu{10, {MenuItem{0, 0, 0, ""}, MenuItem{kItemNormal, 7, 'R', "Read disk"}, MenuItem{'}', 0, 0, ""}}};
}

// A field is its 20-byte caption, a hot-key byte and 17 little-endian words, 55 bytes in all,
// which sets the padding in FieldCut and NegativeFieldCount; number lands in word 11, which the
// reader gives back as fieldNumber.
Bytes FieldBytes(int number) {
  Bytes b;
  b.Text("Read                ").U8({'R'});
  for (int word : {2, 3, 8, 0, 0x1F, 0x4E, 21, 0, 2, 6, 0, number, 0, 0, 0, 0, 2}) b.I16(word);
  return b;
}

Bytes FormBody(int count) {
  Bytes b;
  b.I16(count);
  for (int k = 1; k <= count; ++k) b.Append(FieldBytes(k).Get());
  return b;
}

// Word w holds 3w, so each settings accessor can be traced to the word it reads; the body is 46
// bytes, and 45 is one short.
Bytes SettingsBody() {
  Bytes b;
  for (int w = 0; w < 23; ++w) b.I16(w * 3);
  return b;
}

// Sections 1 to 5 with counts 1, 0, 2, 0, 1; menu 2 has pointer 0.
File MainFile() {
  return ApiFixture({1, 0, 2, 0, 1})
      .Put(kSectionForm, 1, FormBody(1))
      .Put(kSectionMenu, 1, MenuBody())
      .Put(kSectionMenuSettings, 1, SettingsBody())
      .Get();
}

enum class Reader { kSettings, kMenu, kMenuSet, kForm };

// The load's error code; a value must come with kLoadOk and only with it.
int ErrorOf(Reader reader, const File& file, int resource) {
  // Holds every loaded result to the rule that a value is present exactly when the error is
  // kLoadOk, then passes on only the error.
  auto check = [](const auto& loaded) {
    EXPECT_EQ(loaded.value.has_value(), loaded.error == kLoadOk);
    return loaded.error;
  };
  switch (reader) {
    case Reader::kSettings: return check(ReadMenuSettings(file, resource));
    case Reader::kMenu: return check(ReadMenu(file, resource));
    case Reader::kMenuSet: return check(ReadMenuSet(file, resource));
    case Reader::kForm: return check(ReadForm(file, resource));
  }
  // Reached only if reader holds a value outside the four enumerators, and keeps every path
  // returning a value.
  return -1;
}

constexpr Reader kAllReaders[] = {Reader::kSettings, Reader::kMenu, Reader::kMenuSet, Reader::kForm};

struct LookupCase {
  const char* name;
  Reader reader;
  int resource;
  int error;
};

class ApiLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ApiLookup, FindsOnlyWhatTheDirectoryHolds) {
  const auto& c = GetParam();
  EXPECT_EQ(ErrorOf(c.reader, MainFile(), c.resource), c.error);
}

// In MainFile, menu 2 has a slot whose pointer stays 0, menu 3 is one past the menu count of 2,
// and form 2 and settings 2 are one past counts of 1; negative numbers down to -32768 must find
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Directory, ApiLookup,
    ::testing::Values(LookupCase{"Form1", Reader::kForm, 1, kLoadOk},
                      LookupCase{"Menu1", Reader::kMenu, 1, kLoadOk},
                      LookupCase{"Settings1", Reader::kSettings, 1, kLoadOk},
                      LookupCase{"PointerZero", Reader::kMenu, 2, kLoadNotFound},
                      LookupCase{"MenuOnePastCount", Reader::kMenu, 3, kLoadNotFound},
                      LookupCase{"FormOnePastCount", Reader::kForm, 2, kLoadNotFound},
                      LookupCase{"SettingsOnePastCount", Reader::kSettings, 2, kLoadNotFound},
                      LookupCase{"EmptySection", Reader::kMenuSet, 1, kLoadNotFound},
                      LookupCase{"NegativeResource", Reader::kMenu, -1, kLoadNotFound},
                      LookupCase{"NegativeForm", Reader::kForm, -32768, kLoadNotFound}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture counts three sections, so the settings section lies past the section count and must
// not be read from whatever bytes follow.
TEST(ApiReader, SectionPastNIsNotFound) {
  const File file = ApiFixture({0, 0, 1}).Put(kSectionMenu, 1, MenuBody()).Get();
  EXPECT_EQ(ErrorOf(Reader::kMenu, file, 1), kLoadOk);
  EXPECT_EQ(ErrorOf(Reader::kSettings, file, 1), kLoadNotFound);
}

// The empty optional is a file that does not exist, told apart from an empty or cut file, and
// resource 0 must report it the same way.
TEST(ApiReader, MissingFileIsError53ForEveryLoad) {
  for (Reader reader : kAllReaders)
    for (int resource : {0, 1}) EXPECT_EQ(ErrorOf(reader, std::nullopt, resource), kLoadFileMissing);
}

TEST(ApiReader, ReadsBodiesAsStored) {
  const File file = MainFile();
  EXPECT_EQ(ReadMenu(file, 1).value, ExpectedMenu());

  const auto form = ReadForm(file, 1).value;
  ASSERT_TRUE(form);
  ASSERT_EQ(form->fields.size(), 1u);
  const FieldRecord& f = form->fields[0];
  EXPECT_EQ(f.caption, "Read                ");
  EXPECT_EQ(f.hotKey, 'R');
  // Words 3, 7, 10 and 12 to 15 of FieldBytes are zeros not compared here; the other ten give
  // these fields in order.
  EXPECT_EQ(std::vector<int>({f.row, f.column, f.width, f.attr, f.focusAttr, f.helpTopic, f.kind, f.valueType,
                              f.fieldNumber, f.size}),
            std::vector<int>({2, 3, 8, 0x1F, 0x4E, 21, 2, 6, 1, 2}));

  const auto settings = ReadMenuSettings(file, 1).value;
  ASSERT_TRUE(settings);
  // 24, 45 and 48 are words 8, 15 and 16 of SettingsBody, since word w holds 3w.
  EXPECT_EQ(settings->NormalAttr(), 24);
  EXPECT_EQ(settings->FrameStyle(), 45);
  EXPECT_EQ(settings->ShadowPosition(), 48);
}

// Resource 0: the body starts at the first byte, with no integer skipped.
// Skipping one would read the menu's width 10 as its count, and so on.
TEST(ApiReader, ResourceZeroReadsFromTheFirstByte) {
  EXPECT_EQ(ReadMenu(MenuBody().Get(), 0).value, ExpectedMenu());
  EXPECT_EQ(ReadForm(FormBody(1).Get(), 0).value->fields.at(0).fieldNumber, 1);
  EXPECT_EQ(ReadMenuSettings(SettingsBody().Get(), 0).value->words[1], 3);
  // A menu set body is a count followed by exactly that many menus, so MenuSetShort's count of 3
  // over one menu fails.
  const auto set = ReadMenuSet(Bytes().I16(2).Append(MenuBody().Get()).Append(MenuBody().Get()).Get(), 0);
  EXPECT_EQ(set.value, std::vector<Menu>({ExpectedMenu(), ExpectedMenu()}));
}

struct DamageCase {
  const char* name;
  Reader reader;
  int resource;
  File file;
  int error;
};

class ApiDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ApiDamage, LoadsNothing) {
  const auto& c = GetParam();
  EXPECT_EQ(ErrorOf(c.reader, c.file, c.resource), c.error);
}

// Writes count + 1 items after the declared count and a width of 4, as a menu keeps item 0 beyond
// its counted items: 45 declared with 46 items loads, and 46 is one over the limit.
Bytes MenuWithItems(int count, int declared) {
  Bytes b;
  b.I16(declared).I16(4);
  for (int i = 0; i <= count; ++i) b.Append(Item(kItemNormal, 0, 'x', "x").Get());
  return b;
}

std::vector<int> Zeros(size_t n) { return std::vector<int>(n, 0); }

// 65 section counts, one more than a directory may hold, with a single entry in the third section
// so only the count is out of bounds.
std::vector<int> SixtyFiveSections() {
  auto counts = Zeros(65);
  counts[2] = 1;
  return counts;
}

// A directory whose pointer table runs past the end of the file.
File ShortPointerTable() {
  Bytes b;
  // 82 head bytes, a zero, 3 sections counted 0, 0 and 1000, then one slot at offset 92; 1000
  // entries need 2000 bytes of table, far past the file's end.
  b.Fill(82).I16(0).I16(3).I16(0).I16(0).I16(1000).I16(200);
  // The slot points, 1-based, at the body appended next, so the pointer is sound and only the
  // table's length overruns.
  b.Set16(92, static_cast<int>(b.Size() + 1));
  return b.I16(0).Append(MenuBody().Get()).Get();
}

File PointerTo(int position) {
  Bytes b;
  // With counts 0, 0, 1 the file ends at byte 94, so position 94 names its last byte and leaves no
  // room for a body.
  b.Fill(82).I16(0).I16(3).I16(0).I16(0).I16(1).I16(position);
  return b.Get();
}

// NegativeSectionCount puts -1 at offset 84, where the section count sits.
INSTANTIATE_TEST_SUITE_P(
    Files, ApiDamage,
    ::testing::Values(
        DamageCase{"MoreThan64Sections", Reader::kMenu, 1,
                   ApiFixture(SixtyFiveSections()).Put(kSectionMenu, 1, MenuBody()).Get(), kLoadNotFound},
        DamageCase{"NegativeSectionCount", Reader::kMenu, 1, Bytes().Fill(84).I16(-1).Fill(40).Get(), kLoadNotFound},
        // A reader that summed the -1 would take menu 1's pointer for menu 2.
        DamageCase{"NegativeEntryCount", Reader::kMenu, 2,
                   ApiFixture({-1, 0, 2}).Put(kSectionMenu, 1, MenuBody()).Put(kSectionMenu, 2, MenuBody()).Get(),
                   kLoadNotFound},
        DamageCase{"PointerTableBeyondFile", Reader::kMenu, 1, ShortPointerTable(), kLoadNotFound},
        DamageCase{"PointerBeyondFile", Reader::kMenu, 1, PointerTo(60000), kLoadNotFound},
        DamageCase{"PointerAtLastByte", Reader::kMenu, 1, PointerTo(94), kLoadNotFound},
        DamageCase{"TooShortAtResourceZero", Reader::kSettings, 0, Bytes().Fill(45).Get(), kLoadNotFound},
        DamageCase{"FortyFiveItems", Reader::kMenu, 0, MenuWithItems(45, 45).Get(), kLoadOk},
        DamageCase{"FortySixItems", Reader::kMenu, 0, MenuWithItems(46, 46).Get(), kLoadNotFound},
        DamageCase{"NegativeItemCount", Reader::kMenu, 0, MenuWithItems(0, -1).Get(), kLoadNotFound},
        DamageCase{"NegativeWidth", Reader::kMenu, 0, Bytes().I16(0).I16(-1).Append(Item(0, 0, 0, "").Get()).Get(),
                   kLoadNotFound},
        DamageCase{"NegativeTextLength", Reader::kMenu, 0,
                   Bytes().I16(0).I16(4).U8({kItemNormal}).I16(0).U8({0}).I16(-2).Fill(8).Get(), kLoadNotFound},
        DamageCase{"TextPastEnd", Reader::kMenu, 0,
                   Bytes().I16(0).I16(4).U8({kItemNormal}).I16(0).U8({0}).I16(9).Text("12345678").Get(),
                   kLoadNotFound},
        DamageCase{"SixtyFourFields", Reader::kForm, 0, FormBody(64).Get(), kLoadOk},
        DamageCase{"SixtyFiveFields", Reader::kForm, 0, FormBody(65).Get(), kLoadNotFound},
        DamageCase{"NegativeFieldCount", Reader::kForm, 0, Bytes().I16(-1).Fill(55).Get(), kLoadNotFound},
        DamageCase{"FieldCut", Reader::kForm, 0, Bytes().I16(2).Append(FieldBytes(1).Get()).Fill(54).Get(),
                   kLoadNotFound},
        DamageCase{"NegativeMenuSetCount", Reader::kMenuSet, 0, Bytes().I16(-1).Append(MenuBody().Get()).Get(),
                   kLoadNotFound},
        DamageCase{"MenuSetShort", Reader::kMenuSet, 0, Bytes().I16(3).Append(MenuBody().Get()).Get(),
                   kLoadNotFound}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that holds one resource last: every shorter file cuts into it.
TEST(ApiReader, EveryTruncationLoadsNothing) {
  const std::pair<Reader, File> files[] = {
      {Reader::kMenu, ApiFixture({0, 0, 1}).Put(kSectionMenu, 1, MenuBody()).Get()},
      {Reader::kForm, ApiFixture({1}).Put(kSectionForm, 1, FormBody(2)).Get()},
      {Reader::kSettings, ApiFixture({0, 0, 0, 0, 1}).Put(kSectionMenuSettings, 1, SettingsBody()).Get()},
      {Reader::kMenuSet, ApiFixture({0, 1}).Put(kSectionMenuSet, 1, Bytes().I16(2).Append(MenuBody().Get())
                                                                       .Append(MenuBody().Get())).Get()},
  };
  for (const auto& [reader, file] : files) {
    // Asserting the full file loads first makes each failure below come from the cut alone.
    ASSERT_EQ(ErrorOf(reader, file, 1), kLoadOk);
    // Length 0 is included: an empty file exists, so it must give kLoadNotFound, not
    // kLoadFileMissing.
    for (size_t length = 0; length < file->size(); ++length) {
      const File cut = std::vector<uint8_t>(file->begin(), file->begin() + static_cast<long>(length));
      EXPECT_EQ(ErrorOf(reader, cut, 1), kLoadNotFound) << "length " << length;
    }
  }
}

}  // namespace
}  // namespace resources
