// The contract header: res/'s names as constants, each scope's names once.
#include "tools/pictdexrc/contract.h"

#include <gtest/gtest.h>

#include <string>

namespace pictdexrc {
namespace {

// Each field's source line is the form's line, number * 10, plus the field number, so field 2 of
// form 1 sits at forms.toml:12. The where strings in the duplicate cases below rest on this.
FormSource Form(int number, std::string name, std::vector<std::pair<int, std::string>> fields) {
  FormSource f;
  f.number = number;
  f.name = std::move(name);
  f.recordSize = 2;
  f.where = {"forms.toml", number * 10};
  for (const auto& [field, fieldName] : fields) {
    resources::FieldRecord record;
    record.fieldNumber = static_cast<int16_t>(field);
    f.form.fields.push_back(record);
    f.fieldNames.push_back(fieldName);
    f.fieldOrigins.push_back({"forms.toml", number * 10 + field});
  }
  return f;
}

ScreenSource Screen(int topic, std::string name) {
  ScreenSource s;
  s.number = topic;
  s.name = std::move(name);
  s.where = {"screens/" + std::to_string(topic) + ".toml", 1};
  return s;
}

// Item i's origin is menus.toml line i, so the item at index 2 reports menus.toml:2.
MenuFile Menus(int loadedAs, std::vector<std::string> itemNames) {
  MenuFile file;
  MenuSource menu;
  menu.name = "Main";
  menu.loadedAs = loadedAs;
  menu.itemNames = std::move(itemNames);
  for (size_t i = 0; i < menu.itemNames.size(); ++i) menu.itemOrigins.push_back({"menus.toml", static_cast<int>(i)});
  file.menus.emplace(1, menu);
  return file;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// loadedAs gives the Menu constant, and 100 times it plus the item index gives each item's code,
// so Read at index 1 of menu 11 gets 1101. Items, fields and screens with an empty name get no
// constant.
TEST(ContractHeader, GivesEachNameItsNumber) {
  Faults faults;
  const std::string header = ContractHeader(
      Menus(11, {"", "Read", "", "Quit"}),
      {{1, Form(1, "Reading", {{1, "Go"}, {2, ""}, {3, "Back"}})}, {2, Form(2, "Deleting", {{1, "Back"}})}},
      {Screen(2, "Reading"), Screen(3, "")}, faults);
  EXPECT_TRUE(faults.empty());
  const char* expected[] = {
      "namespace Topic {\ninline constexpr int Reading = 2;\n}",
      "namespace Form {\ninline constexpr int Reading = 1;\ninline constexpr int Deleting = 2;\n}",
      "namespace Menu {\ninline constexpr int Main = 11;\n}",
      "namespace MenuCode {\ninline constexpr int Read = 1101;\ninline constexpr int Quit = 1103;\n}",
      // Fields without a name are left out; the same name in two forms is two names.
      "namespace Reading {\ninline constexpr int Go = 1;\ninline constexpr int Back = 3;\n}",
      "namespace Deleting {\ninline constexpr int Back = 1;\n}",
  };
  for (const char* part : expected) EXPECT_TRUE(Has(header, part)) << part << "\nin:\n" << header;
  // Screen 3 has no name, so no constant of value 3 may appear just before Reading.
  EXPECT_FALSE(Has(header, "= 3;\ninline constexpr int Reading")) << "an unnamed screen was written";
}

TEST(ContractHeader, ANameTwiceInOneScopeIsAFaultAtItsSecondPlace) {
  struct Case {
    const char* what;
    MenuFile menus;
    std::map<int, FormSource> forms;
    std::vector<ScreenSource> screens;
    std::string where;
  };
  const Case cases[] = {
      {"two fields of one form", Menus(11, {}), {{1, Form(1, "F", {{1, "Back"}, {2, "Back"}})}}, {}, "forms.toml:12"},
      {"two forms", Menus(11, {}), {{1, Form(1, "F", {})}, {2, Form(2, "F", {})}}, {}, "forms.toml:20"},
      {"two screens", Menus(11, {}), {}, {Screen(2, "S"), Screen(4, "S")}, "screens/4.toml:1"},
      {"two menu items", Menus(11, {"", "Go", "Go"}), {}, {}, "menus.toml:2"},
  };
  for (const Case& c : cases) {
    Faults faults;
    ContractHeader(c.menus, c.forms, c.screens, faults);
    // Only the second place of a duplicate is reported, so each case expects exactly one fault, at
    // the place given in where.
    ASSERT_EQ(faults.size(), 1u) << c.what;
    EXPECT_EQ(faults[0].where.Where(), c.where) << c.what;
    EXPECT_TRUE(Has(faults[0].message, "given twice")) << c.what;
  }
}

// loadedAs 0 leaves the menu's items out of MenuCode, even though they are named, and this raises
// no fault.
TEST(ContractHeader, AMenuNotLoadedByTheProgramGivesNoCodes) {
  Faults faults;
  const std::string header = ContractHeader(Menus(0, {"", "Read"}), {}, {}, faults);
  EXPECT_FALSE(Has(header, "Read"));
  EXPECT_TRUE(faults.empty());
}

}  // namespace
}  // namespace pictdexrc
