#include "catalogue/fast_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogue/lines.h"
#include "catalogue/reading_rule.h"
#include "catalogue/size_units.h"
#include "temp_folder.h"

namespace catalogue {
namespace {

using testing_support::Quoted;
using testing_support::Session;
using testing_support::TempFolder;

std::string Line(const std::string& text, const std::string& end = "\r\n") { return "\"" + text + "\"" + end; }

// A catalogue line with the k field as given, or the whole size field.
std::string WithK(const std::string& field) { return "PICTURE1  " + field + "k  HOLIDAY    "; }
std::string WithSize(const std::string& field) { return "PICTURE1  " + field + "  HOLIDAY    "; }

// Every way the file layer could see the bytes must count as reading them one
// item at a time does: in memory, in pieces of many sizes (so that a line is
// cut at every place), and as a file through the DOS layer.
void ExpectSameCount(const std::string& bytes, const std::string& what) {
  const ItemTally expected = CountItemsOneByOne(bytes);
  EXPECT_EQ(CountItems(bytes), expected) << what;
  for (size_t piece : {1, 7, 31, 32, 33, 64, 4096})
    for (size_t buffer : {64, 65, 97, 4096}) {
      const ItemTally got = CountItemsInPieces(bytes, piece, buffer);
      ASSERT_EQ(got, expected) << what << " piece " << piece << " buffer " << buffer;
    }
}

}  // namespace

void PrintTo(const ItemTally& t, std::ostream* os) { *os << "{items " << t.items << ", k " << t.kTotal << "}"; }

namespace {

struct Case {
  const char* name;
  std::string bytes;
  int64_t items, kTotal;
};

class FastCount : public testing::TestWithParam<Case> {};

TEST_P(FastCount, CountsAsTheReadingRuleReads) {
  const Case& c = GetParam();
  const ItemTally expected{c.items, c.kTotal};
  ASSERT_EQ(CountItemsOneByOne(c.bytes), expected) << "the table itself";
  ExpectSameCount(c.bytes, c.name);
  // Repeated, the odd line falls at many places of the fast path's window.
  if (c.bytes.size() > 1000) return;
  std::string many;
  for (int i = 0; i < 40; ++i) many += Line(WithK(" 12")) + c.bytes;
  ExpectSameCount(many, std::string(c.name) + " repeated");
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FastCount,
    testing::Values(
        Case{"Empty", "", 0, 0},
        Case{"CatalogueLines", Repeat(Line(WithK("345")) + Line(WithK("  7")) + Line(WithK("   ")), 20), 60,
             20 * 352},
        Case{"VolumeLines", Line(std::string(26, ' ')) + Line("HOLIDAY       1234 k    12"), 2, 0},
        Case{"NoFinalLineEnd", Line(WithK(" 12")) + Line(WithK(" 30"), ""), 2, 42},
        Case{"LfOnly", Repeat(Line(WithK(" 12"), "\n"), 5), 5, 60},
        Case{"CrOnly", Repeat(Line(WithK(" 12"), "\r"), 5), 5, 60},
        Case{"CrCrLf", Line(WithK(" 12"), "\r\r\n"), 2, 12},
        Case{"CommaAfterQuote", Line(WithK(" 12"), ",\r\n") + Line(WithK(" 10")), 3, 22},
        Case{"BlanksAfterQuote", Line(WithK(" 12"), "  \r\n"), 1, 12},
        Case{"TextAfterQuote", Line(WithK(" 12"), "xy\r\n"), 2, 12},
        Case{"CommaInsideQuotes", Line("A,B       99k  V          "), 1, 99},
        Case{"UnquotedWithComma", "PICTURE1  123k, HOLIDAY\r\n" + Line(WithK("  5")), 3, 128},
        Case{"MissingClosingQuote", "\"PICTURE1   45k  HOLIDAY\r\n" + Line(WithK("  5")), 2, 50},
        Case{"QuoteInside", "\"PICTURE1  \"45k  HOLIDAY\"\r\n", 2, 0},
        Case{"BlankLines", "\r\n  \r\n\t\r\n" + Line(WithK("  1")), 4, 1},
        Case{"LeadingBlanks", "   " + Line(WithK("  1")) + "\t" + Line(WithK("  2")), 2, 3},
        Case{"ShortItems", Line("") + Line("ABCDEFGHIJ1") + Line("ABCDEFGHIJ12") + Line("ABCDEFGHIJ 3x"), 4,
             1 + 12 + 3},
        Case{"KFieldForms", Line(WithK("1 2")) + Line(WithK(" x1")) + Line(WithK("-12")) + Line(WithK("12 ")) +
                                Line(WithK("\t12")) + Line(WithK("+12")),
             6, 1 + 12 + 12},
        Case{"LargerUnits", Line(WithSize("2.9M")) + Line(WithSize(" 12M")) + Line(WithSize("1.2G")) +
                                Line(WithSize("  7K")) + Line(WithSize("1.5k")),
             5, 2900 + 12000 + 1200000 + 7 + 1},
        Case{"LongerThanTheWindow", Line(std::string(40, 'A') + "  999k") + Line(WithK("  4")), 2, 4},
        Case{"OverLongItem", Line(std::string(100000, 'A')) + Line(WithK("  4")), 2, 4},
        Case{"NulAndHighBytes", Line(std::string("PIC\0\xff\x80   ", 10) + " 77k  V          "), 1, 77},
        Case{"LoneQuoteAtEnd", Line(WithK(" 12")) + "\"", 2, 12}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every k field over the characters that matter to it, each in a line the
// fast path takes.
TEST(FastCountKField, EveryFieldCountsAsKValueReadsIt) {
  const std::string alphabet = " 0159x\t.-+";
  std::string bytes;
  for (char a : alphabet)
    for (char b : alphabet)
      for (char c : alphabet)
        for (char unit : {'k', 'M', 'G', 'x'}) bytes += Line(WithSize(std::string{a, b, c, unit}));
  ExpectSameCount(bytes, "k fields");
}

// Quoted lines whose ends fall at and around the edge of the bytes the fast
// path looks at together, with each kind of line end.
TEST(FastCountWidths, LinesAroundTheWindowEdgeCountAsTheReadingRuleReads) {
  for (size_t width = 0; width <= 34; ++width)
    for (const char* end : {"\r\n", "\r", "\n", ""}) {
      std::string bytes;
      std::string text = (WithK("123") + std::string(10, 'X')).substr(0, width);
      for (int i = 0; i < 3; ++i) bytes += Line(text, end);
      ExpectSameCount(bytes, "width " + std::to_string(width));
    }
}

// Lines of the program's kind with random damage: one byte changed, taken
// out or put in, at random places.
TEST(FastCountDamage, RandomDamageCountsAsTheReadingRuleReads) {
  std::mt19937 random(20260512);
  const std::string specials = "\"\r\n, \tk0M.+";
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int lines = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < lines; ++i)
      // Sizes up to some gigabytes: fields in k, M and G.
      bytes += random() % 4 ? Line(WithSize(SizeField(static_cast<int64_t>(random() % 5000000000))))
                            : Line("V" + std::to_string(i) + std::string(10, ' ') + " 1234 k    12");
    for (int hits = static_cast<int>(random() % 4); hits >= 0; --hits) {
      const size_t at = random() % (bytes.size() + 1);
      const char c = specials[random() % specials.size()];
      switch (random() % 3) {
        case 0: if (at < bytes.size()) bytes[at] = c; break;
        case 1: if (at < bytes.size()) bytes.erase(at, 1); break;
        default: bytes.insert(at, 1, c);
      }
    }
    ExpectSameCount(bytes, "round " + std::to_string(round));
  }
}

// Through the DOS layer: the count of an open file equals the file layer's
// own item-by-item read, and leaves the file at its end.
TEST(FastCountFile, CountsAFileAsReadingItsItems) {
  TempFolder folder;
  Session session(folder.Path());
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += Line(WithSize(SizeField(int64_t{1000} * (i % 1000) * (i % 3 ? 1 : 1001))));
  bytes += "damaged, line\r\n" + Line(WithK(" 12"), "\n") + Line(WithK("  3"), "");
  folder.Write("GIF.CAT", bytes);

  int64_t kTotal = 0;
  const std::vector<std::string> items = session.Items("GIF.CAT");
  for (const std::string& item : items) kTotal += KValue(item);

  const int handle = session.files.Open("GIF.CAT", dos::OpenMode::Input);
  EXPECT_EQ(CountItems(session.files, handle), (ItemTally{static_cast<int64_t>(items.size()), kTotal}));
  EXPECT_TRUE(session.files.AtEnd(handle));
  session.files.Close(handle);
  EXPECT_TRUE(session.errors.empty());
}

// A file already partly read counts from where it stands.
TEST(FastCountFile, CountsFromWhereTheFileStands) {
  TempFolder folder;
  Session session(folder.Path());
  folder.Write("GIF.VOL", Quoted({HeaderLine(), VolumeLine("A", 1, 1), VolumeLine("B", 2, 2)}));
  const int handle = session.files.Open("GIF.VOL", dos::OpenMode::Input);
  EXPECT_EQ(session.files.ReadItem(handle), HeaderLine());
  EXPECT_EQ(CountItems(session.files, handle).items, 2);
  session.files.Close(handle);
}

}  // namespace
}  // namespace catalogue
