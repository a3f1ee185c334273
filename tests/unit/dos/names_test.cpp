/*
 * Checks the DOS name rules: turning one name into its canonical 8.3 form or refusing it, turning
 * a folder's long names into distinct short names, matching wildcard patterns against 8.3 names,
 * and refusing patterns with forbidden characters. Each area is a table of cases passed straight
 * to one dos:: function and compared with the expected result. Each case's test name is built from
 * its inputs through testsupport::Spelled. The bulk test near the end works out its expected tails
 * on its own instead of listing them.
 */
#include "dos/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

// A name with the canonical form CanonicalDosName must return for it, or nullopt when the name
// must be refused.
struct CanonicalCase {
  const char* name;
  std::optional<std::string> canonical;
};

class CanonicalNameTest : public ::testing::TestWithParam<CanonicalCase> {};

// Comparing optionals checks two things at once: whether the name is accepted, and the exact
// spelling that comes back.
TEST_P(CanonicalNameTest, ValidNamesComeBackInUpperCaseOthersAreRefused) {
  EXPECT_EQ(dos::CanonicalDosName(GetParam().name), GetParam().canonical);
}

// The cases fix the edges. "FOO." becomes "FOO", so a dot with nothing after it is dropped, but
// ".CAT" with an empty base is refused. "LPT" is accepted while "lpt1", "nul" and "PRN.TXT" are
// refused, so those device names are refused in any case and with an extension. Path parts, a
// drive prefix, blanks, wildcards and quote, comma, bar or newline characters each make a name
// refused.
INSTANTIATE_TEST_SUITE_P(
    Names, CanonicalNameTest,
    ::testing::Values(CanonicalCase{"tempdir", "TEMPDIR"}, CanonicalCase{"Gif.Cat", "GIF.CAT"},
                      CanonicalCase{"TEMPDATA", "TEMPDATA"}, CanonicalCase{"A", "A"},
                      CanonicalCase{"FOO.", "FOO"}, CanonicalCase{"~$X-1_!.{}", "~$X-1_!.{}"},
                      CanonicalCase{"TEMPDATAX", std::nullopt},   // nine in the base
                      CanonicalCase{"GIF.CATS", std::nullopt},    // four in the extension
                      CanonicalCase{"", std::nullopt}, CanonicalCase{".CAT", std::nullopt},
                      CanonicalCase{"A.B.C", std::nullopt}, CanonicalCase{"..", std::nullopt},
                      CanonicalCase{"../GIF.CAT", std::nullopt},
                      CanonicalCase{"SUB/GIF.CAT", std::nullopt},
                      CanonicalCase{"C:GIF.CAT", std::nullopt},
                      CanonicalCase{"\\GIF.CAT", std::nullopt},
                      CanonicalCase{"GIF CAT", std::nullopt}, CanonicalCase{"*.CAT", std::nullopt},
                      CanonicalCase{"GIF?.CAT", std::nullopt},
                      CanonicalCase{"A\"B", std::nullopt}, CanonicalCase{"A,B", std::nullopt},
                      CanonicalCase{"A|B", std::nullopt}, CanonicalCase{"A\nB", std::nullopt},
                      CanonicalCase{"nul", std::nullopt}, CanonicalCase{"PRN.TXT", std::nullopt},
                      CanonicalCase{"lpt1", std::nullopt}, CanonicalCase{"LPT", "LPT"}),
                         [](const auto& info) { return testsupport::Spelled(info.param.name); });

// One folder's long names, and the short names expected at the same positions: ShortNames must
// return exactly one name per input, in input order.
struct ShortCase {
  std::vector<std::string> longNames;
  std::vector<std::string> shortNames;
};

// The test name is the spelled form of every long name, joined by underscores; the empty check
// puts a separator only between names, never before the first.
std::string ShortCaseName(const ::testing::TestParamInfo<ShortCase>& info) {
  std::string name;
  for (const auto& longName : info.param.longNames) name += (name.empty() ? "" : "_") + testsupport::Spelled(longName);
  return name;
}

class ShortNamesTest : public ::testing::TestWithParam<ShortCase> {};

// Comparing whole vectors checks the count, the order and each spelling.
TEST_P(ShortNamesTest, MadeAsLongNameFileSystemsMakeThem) {
  EXPECT_EQ(dos::ShortNames(GetParam().longNames), GetParam().shortNames);
}

// A worked trace: "Holiday Sunset.gif" loses its blank and is cut to six letters plus ~1, giving
// HOLIDA~1.GIF. The extension is upper-cased and cut to three letters (jpeg becomes JPE), and only
// the last dot starts it. In the last case both spaced names shorten to AB, and the real names
// already hold ~1 and ~2. "A  B.GIF" sorts before "A B.GIF" because a blank is below 'B', so it
// takes ~3 and the other takes ~4. At ~10 the base gives up one more letter (ABCDE~10).
INSTANTIATE_TEST_SUITE_P(
    Folders, ShortNamesTest,
    ::testing::Values(
        ShortCase{{"sunset.gif", "README"}, {"SUNSET.GIF", "README"}},
        ShortCase{{"Holiday Sunset.gif"}, {"HOLIDA~1.GIF"}},
        ShortCase{{"a\"b,c d.gif"}, {"A_B_CD~1.GIF"}},
        ShortCase{{"a+b;c=d[1].jpeg"}, {"A_B_C_~1.JPE"}},
        ShortCase{{"my.photo.v2.gif"}, {"MYPHOT~1.GIF"}},
        ShortCase{{"caf\xc3\xa9.gif"}, {"CAF_~1.GIF"}},
        ShortCase{{"...x.gif"}, {"X~1.GIF"}},
        ShortCase{{" .gif"}, {"_~1.GIF"}},
        // Shortening makes them alike: numbered in name order.
        ShortCase{{"Holiday Sunset 2.gif", "Holiday Sunset 1.gif"},
                  {"HOLIDA~2.GIF", "HOLIDA~1.GIF"}},
        // A name that is already 8.3 keeps it; the shortened one moves.
        ShortCase{{"Sunset Long.gif", "SUNSETLO.GIF"}, {"SUNSET~1.GIF", "SUNSETLO.GIF"}},
        // Linux may hold two names that differ only in case.
        ShortCase{{"sunset.gif", "SUNSET.GIF"}, {"SUNSET~1.GIF", "SUNSET.GIF"}},
        // A tail never takes a name that a file has already.
        ShortCase{{"HOLIDA~1.GIF", "holiday photo 1.gif", "holiday photo 2.gif"},
                  {"HOLIDA~1.GIF", "HOLIDA~2.GIF", "HOLIDA~3.GIF"}},
        ShortCase{{"abcdefghij1.gif", "abcdefghij2.gif", "abcdefghij3.gif", "abcdefghij4.gif",
                   "abcdefghij5.gif", "abcdefghij6.gif", "abcdefghij7.gif", "abcdefghij8.gif",
                   "abcdefghij9.gif", "abcdefghijA.gif"},
                  {"ABCDEF~1.GIF", "ABCDEF~2.GIF", "ABCDEF~3.GIF", "ABCDEF~4.GIF",
                   "ABCDEF~5.GIF", "ABCDEF~6.GIF", "ABCDEF~7.GIF", "ABCDEF~8.GIF",
                   "ABCDEF~9.GIF", "ABCDE~10.GIF"}},
        // An editor's backup or a longer extension is never taken for the
        // file it is named after.
        ShortCase{{"GIF.CAT~"}, {"GIF~1.CAT"}},
        ShortCase{{"gif.catalogue", "GIF.CAT~", "GIF.CAT"}, {"GIF~2.CAT", "GIF~1.CAT", "GIF.CAT"}},
        ShortCase{{"Gif.Cat"}, {"GIF.CAT"}},  // case alone changes nothing
        ShortCase{{"GIF..CAT"}, {"GIF~1.CAT"}},
        ShortCase{{"abcdefgh.gif.bak"}, {"ABCDEF~1.BAK"}},
        // Tails of other lengths from bases that share their start.
        ShortCase{{"AB~1.GIF", "ab cd.gif", "ab.c.gif"}, {"AB~1.GIF", "ABCD~1.GIF", "ABC~1.GIF"}},
        ShortCase{{"A B.GIF", "AB~1.GIF", "AB~2.GIF", "A  B.GIF"},
                  {"AB~4.GIF", "AB~1.GIF", "AB~2.GIF", "AB~3.GIF"}}),
                         ShortCaseName);

// Hundreds of names that shorten alike, among real names that look like
// tails: every one gets the lowest tail free when its turn comes (in name
// order), counted here the slow, obvious way.
TEST(ShortNamesManyTest, LowestFreeTailInNameOrder) {
  // 1200 long names that all shorten to the same base, plus four real 8.3 names shaped like tails
  // of two to five characters.
  std::vector<std::string> names;
  // Adding 100000 keeps every number at six digits, so the names sort in the same order as i,
  // which the check below treats as name order.
  for (int i = 0; i < 1200; ++i) names.push_back("IMG_2024 " + std::to_string(100000 + i) + ".jpg");
  // These hold ~3, ~57, ~10 and ~1000, each with the base cut so the name stays within eight
  // characters; the long names must skip them.
  for (const char* real : {"IMG_20~3.JPG", "IMG_2~57.JPG", "IMG_2~10.JPG", "IMG~1000.JPG"})
    names.push_back(real);
  const std::vector<std::string> shorts = dos::ShortNames(names);

  // The four real names come first in `taken` because they keep their own spelling.
  std::vector<std::string> taken(names.end() - 4, names.end());
  for (int i = 0; i < 1200; ++i) {
    std::string expected;
    // Tries ~1, ~2, … until a candidate is free, cutting the base to eight characters minus the
    // tail: for k=10 the tail is "~10" and the base is cut to five characters.
    for (int k = 1; expected.empty(); ++k) {
      const std::string tail = "~" + std::to_string(k);
      const std::string candidate = std::string("IMG_2024").substr(0, 8 - tail.size()) + tail + ".JPG";
      if (std::find(taken.begin(), taken.end(), candidate) == taken.end()) expected = candidate;
    }
    taken.push_back(expected);
    // ASSERT stops at the first wrong name, so one mistake does not produce hundreds of failures;
    // the long name is printed with it.
    ASSERT_EQ(shorts[static_cast<size_t>(i)], expected) << names[static_cast<size_t>(i)];
  }
}

// A pattern, an 8.3 name, and whether the pattern must match that name.
struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class WildcardTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardTest, MatchesOnTheEightThreeNameInAnyCase) {
  EXPECT_EQ(dos::MatchesPattern(GetParam().pattern, GetParam().name), GetParam().matches)
      << GetParam().pattern << " against " << GetParam().name;
}

// The rows show the rules. An empty pattern matches anything. "*." matches only names without an
// extension. A pattern without a dot accepts any extension. A '?' at the end of a part may match
// nothing, but one inside must match a character (S?N.GIF against SN.GIF fails). Case is ignored
// on both sides.
INSTANTIATE_TEST_SUITE_P(
    Patterns, WildcardTest,
    ::testing::Values(MatchCase{"*.GIF", "SUNSET.GIF", true}, MatchCase{"*.gif", "SUNSET.GIF", true},
                      MatchCase{"*.GIF", "SUNSET.JPG", false}, MatchCase{"*.GIF", "SUNSET", false},
                      MatchCase{"*", "SUNSET.GIF", true}, MatchCase{"*", "README", true},
                      MatchCase{"*.*", "README", true}, MatchCase{"*.*", "A.B", true},
                      MatchCase{"", "A.B", true}, MatchCase{"*.", "README", true},
                      MatchCase{"*.", "A.B", false}, MatchCase{"SUN*.GIF", "SUNSET.GIF", true},
                      MatchCase{"SUN*.GIF", "MOON.GIF", false},
                      MatchCase{"*SET.GIF", "MOON.GIF", true},  // DOS ignores what follows '*'
                      MatchCase{"S?NSET.G?F", "SUNSET.GIF", true},
                      MatchCase{"SUNSE?.GIF", "SUNSE.GIF", true},  // '?' matches nothing at the end
                      MatchCase{"S?N.GIF", "SN.GIF", false},
                      MatchCase{"SUNSET", "SUNSET.GIF", true},  // no dot: any extension
                      MatchCase{"*.G*", "A.GIF", true}, MatchCase{"*.G*", "A.JPG", false},
                      MatchCase{"HOLIDA~1.*", "HOLIDA~1.GIF", true}),
                         [](const auto& info) { return testsupport::Spelled(info.param.pattern) + "_" + testsupport::Spelled(info.param.name); });

// A second dot, ';', a blank, '|', '$', '(', ')', '"' and '>' each make a pattern invalid; an
// empty pattern, "*" and "*." are accepted.
TEST(PatternTest, PatternsWithForbiddenCharactersAreRefused) {
  for (const char* bad : {"A.B.C", "*.GIF;X", "a b.gif", "$(x)|y.*", "x\">y"})
    EXPECT_FALSE(dos::IsValidPattern(bad)) << bad;
  for (const char* good : {"*.GIF", "*", "", "S?N*.g*", "*."}) EXPECT_TRUE(dos::IsValidPattern(good)) << good;
}

}  // namespace
