// What the program needs of PICTDEX.API and PICTDEX.HLP, checked on the files
// compiled from the real res/ and read back through the program's readers.
#include <gtest/gtest.h>

#include <set>

#include "resources/api_reader.h"
#include "resources/help_reader.h"
#include "resources/writer.h"
#include "tools/pictdexrc/project.h"
#include "support/case_name.h"

namespace pictdexrc {
namespace {

// Compiles res/ once for the whole suite into the static byte images api_ and help_. Every test,
// including those of FormFields and Screens, which derive from this class, reads those images only
// through the program's readers.
class Compiled : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. If res/ has faults, the assertion returns from here
  // before anything is written, so api_ and help_ stay empty.
  static void SetUpTestSuite() {
    const Project p = LoadProject(PICTDEX_RES_DIR);
    ASSERT_TRUE(p.faults.empty());
    api_ = resources::WriteApi(p.Api());
    help_ = resources::WriteHelp(p.Topics());
  }
  // Loads topic t with a default request and records a non-fatal failure if the load reports an
  // error. When no value comes back it returns a default Topic, so the calling test can go on
  // checking.
  static resources::Topic Topic(int t) {
    const auto loaded = resources::ReadTopic(help_, t, resources::HelpRequest{});
    EXPECT_EQ(loaded.error, resources::kLoadOk);
    return loaded.value.value_or(resources::Topic{});
  }
  // A help number counts only if its topic loads, is a help window and, for any t other than 0,
  // differs from topic 0. So a number that silently falls back to topic 0 fails.
  static bool HelpTopicExists(int t) {
    const auto loaded = resources::ReadTopic(help_, t, resources::HelpRequest{});
    // A number the file lacks reads topic 0: only topic 0 itself may be that.
    return loaded.value && loaded.value->header.IsHelpWindow() && (t == 0 || *loaded.value != Topic(0));
  }
  // Shared by all suites derived from Compiled. They are defined out of class just below.
  static std::vector<uint8_t> api_, help_;
};
std::vector<uint8_t> Compiled::api_, Compiled::help_;

TEST_F(Compiled, MainMenuGivesTheSixCodesWithSeparatorsBetween) {
  const auto menu = resources::ReadMenu(api_, 1);
  ASSERT_TRUE(menu.value);
  // Eleven entries: six item codes with a separator between each pair.
  ASSERT_EQ(menu.value->Count(), 11);
  std::set<int> keys;
  // Entries are taken at indexes 1 through 11. The odd indexes 1, 3, …, 11 must be the six codes
  // and the even ones the separators.
  for (int i = 1; i <= 11; ++i) {
    const resources::MenuItem& item = menu.value->items[i];
    if (i % 2 == 1) {
      // The code in the message is menu 1 × 100 + item, so item 3 is shown as 1103.
      EXPECT_EQ(item.kind, resources::kItemNormal) << "item " << i << " (code " << 1100 + i << ")";
      // The hot key must appear in the item's text exactly as stored, with its case unchanged.
      EXPECT_NE(item.text.find(static_cast<char>(item.hotKey)), std::string::npos) << "item " << i;
      // Upper-casing makes the keys case-blind, so 'a' on one item and 'A' on another count as a
      // repeat.
      EXPECT_TRUE(keys.insert(std::toupper(item.hotKey)).second) << "item " << i << " repeats a hot key";
      EXPECT_TRUE(HelpTopicExists(item.helpTopic)) << "item " << i << " help " << item.helpTopic;
    } else {
      EXPECT_EQ(item.kind, resources::kItemSeparator) << "item " << i;
    }
  }
  // Popped up at row 9, the menu of C + 2 rows must end above the status line.
  EXPECT_LE(9 + menu.value->Count() + 2 - 1, 24);
  EXPECT_TRUE(resources::ReadMenuSettings(api_, 1).value);
}

// One field the program relies on, named by form number and field number. Field numbers count from
// 1.
struct FieldWanted {
  int form, field;
  bool entry;              // text entry field, else a button
  int width;               // entry fields
  int offset, size;        // -1: the program does not care
};

// Lets gtest name a failing parameter by its form and field instead of dumping raw bytes.
std::ostream& operator<<(std::ostream& out, const FieldWanted& w) {
  return out << "form " << w.form << " field " << w.field;
}

class FormFields : public Compiled, public ::testing::WithParamInterface<FieldWanted> {};

TEST_P(FormFields, KeepTheLayoutTheProgramUses) {
  const FieldWanted& want = GetParam();
  const auto form = resources::ReadForm(api_, want.form);
  ASSERT_TRUE(form.value);
  // Field n is fields[n - 1], so the form needs at least n fields. The next check confirms the
  // records are stored in number order.
  ASSERT_GE(static_cast<int>(form.value->fields.size()), want.field);
  const resources::FieldRecord& f = form.value->fields[want.field - 1];
  EXPECT_EQ(f.fieldNumber, want.field);
  EXPECT_GE(f.state, 0) << "shown";
  if (want.entry) {
    EXPECT_EQ(f.kind, 1);
    // Entry fields must be kind 1 with value type 1, 3 or 5. Buttons must be kind 2, 8 or 10 with
    // value type 6.
    EXPECT_TRUE(f.valueType == 1 || f.valueType == 3 || f.valueType == 5) << f.valueType;
    EXPECT_EQ(f.width, want.width);
  } else {
    EXPECT_TRUE(f.kind == 2 || f.kind == 8 || f.kind == 10) << f.kind;
    EXPECT_EQ(f.valueType, 6);
  }
  // A -1 skips the check. Form 4 field 4 is therefore checked only for its kind, value type and
  // help topic.
  if (want.offset >= 0) {
    EXPECT_EQ(f.offset, want.offset);
  }
  if (want.size >= 0) {
    EXPECT_EQ(f.size, want.size);
  }
  EXPECT_TRUE(HelpTopicExists(f.helpTopic)) << "help " << f.helpTopic;
}

// Offsets tile each record. In form 6 the entries sit at 0, 30, 41 and 52 (30 + 11 + 11 + 11
// bytes), the button at 63 takes 2 bytes, and fields 12 and 13 share bytes 65–66.
INSTANTIATE_TEST_SUITE_P(Forms, FormFields,
                         ::testing::Values(FieldWanted{1, 1, false, 0, 0, 2}, FieldWanted{1, 2, false, 0, 0, 2},
                                           FieldWanted{1, 3, false, 0, 0, 2}, FieldWanted{2, 1, true, 22, 0, 22},
                                           FieldWanted{3, 1, false, 0, 0, 2}, FieldWanted{3, 2, false, 0, 0, 2},
                                           FieldWanted{3, 3, false, 0, 0, 2}, FieldWanted{4, 4, false, 0, -1, -1},
                                           FieldWanted{5, 1, true, 12, 0, 12}, FieldWanted{5, 2, false, 0, 12, 2},
                                           FieldWanted{5, 3, false, 0, 12, 2}, FieldWanted{5, 4, false, 0, 12, 2},
                                           FieldWanted{6, 1, true, 30, 0, 30}, FieldWanted{6, 2, true, 11, 30, 11},
                                           FieldWanted{6, 3, true, 11, 41, 11}, FieldWanted{6, 4, true, 11, 52, 11},
                                           FieldWanted{6, 5, false, 0, 63, 2}, FieldWanted{6, 12, false, 0, 65, 2},
                                           FieldWanted{6, 13, false, 0, 65, 2}),
                         [](const auto& info) { return "Form" + std::to_string(info.param.form) + "Field" + std::to_string(info.param.field); });

// The form records the program hands over: every value lies inside them.
TEST_F(Compiled, FormValuesStayInsideTheRecordsTheProgramGives) {
  // Record sizes the program passes in. Form 6 ends at 65 + 2 = 67, and form 5 at 12 + 2 = 14.
  const std::pair<int, int> records[] = {{1, 2}, {2, 22}, {3, 2}, {4, 2}, {5, 14}, {6, 67}};
  for (const auto& [number, bytes] : records) {
    const auto form = resources::ReadForm(api_, number);
    ASSERT_TRUE(form.value) << "form " << number;
    for (const auto& f : form.value->fields) {
      // Checks every field of the form, including any not listed in the parameter table.
      EXPECT_LE(f.offset + f.size, bytes) << "form " << number << " field " << f.fieldNumber;
      EXPECT_TRUE(HelpTopicExists(f.helpTopic)) << "form " << number << " field " << f.fieldNumber;
    }
  }
}

struct ScreenWanted {
  int topic, minRows, minColumns;
  int form;
};

class Screens : public Compiled, public ::testing::WithParamInterface<ScreenWanted> {};

// Each screen topic is paired with the form it shows. The window's two border rows and two border
// columns are subtracted to get the space inside.
TEST_P(Screens, AreLargeEnoughAndHoldTheirForm) {
  const ScreenWanted& want = GetParam();
  const resources::Topic t = Topic(want.topic);
  const auto& h = t.header;
  EXPECT_FALSE(h.IsHelpWindow());
  // Topic 2, for example, needs at least 18 + 2 = 20 rows and 72 + 2 = 74 columns.
  EXPECT_GE(h.rows - 2, want.minRows);
  EXPECT_GE(h.columns - 2, want.minColumns);
  // The contents are the inside of the window, and the window fits above row 25.
  EXPECT_EQ(t.contentRows, h.rows - 2);
  EXPECT_EQ(t.contentColumns, h.columns - 2);
  // A 20-row window may start no lower than row 5, since 5 + 20 - 1 = 24.
  EXPECT_LE(h.row + h.rows - 1, 24);
  EXPECT_LE(h.column + h.columns - 1, 80);
  const auto form = resources::ReadForm(api_, want.form);
  ASSERT_TRUE(form.value);
  for (const auto& f : form.value->fields) {
    // Hidden fields, those with a negative state, need not fit.
    if (f.state < 0) continue;
    // A kind 8 field reaches two rows below its own row. A field of width 30 at column 1 ends at
    // column 30.
    EXPECT_LE(f.row + (f.kind == 8 ? 2 : 0), t.contentRows) << "field " << f.fieldNumber;
    EXPECT_LE(f.column + f.width - 1, t.contentColumns) << "field " << f.fieldNumber;
  }
}

// Even topics 2 to 12 are the screens of forms 1 to 6, in order.
INSTANTIATE_TEST_SUITE_P(Help, Screens,
                         ::testing::Values(ScreenWanted{2, 18, 72, 1}, ScreenWanted{4, 1, 22, 2}, ScreenWanted{6, 17, 61, 3},
                                           ScreenWanted{8, 3, 25, 4}, ScreenWanted{10, 15, 73, 5},
                                           ScreenWanted{12, 8, 12, 6}),
                         [](const auto& info) { return "Topic" + std::to_string(info.param.topic); });

TEST_F(Compiled, HelpTopicsAreHelpWindowsWithTheFooter) {
  // Topic 0 is the general help. Odd topics 21 to 31 are the other help windows checked here.
  for (int t : {0, 21, 23, 25, 27, 29, 31}) {
    const resources::Topic topic = Topic(t);
    EXPECT_TRUE(topic.header.IsHelpWindow()) << t;
    // The flags must equal 0x400 exactly, with no other bits set.
    EXPECT_EQ(topic.header.flags, 0x400) << t;
    // A help topic's contents may be longer than its window but never shorter.
    EXPECT_GE(topic.contentRows, topic.header.rows - 2) << t;
  }
  // The general help is longer than its window, so the pager scrolls it.
  EXPECT_GT(Topic(0).contentRows, Topic(0).header.rows - 2);
}

}  // namespace
}  // namespace pictdexrc
