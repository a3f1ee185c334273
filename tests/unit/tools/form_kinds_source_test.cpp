// Forms with check boxes, option buttons, scroll bars, number fields and
// masked fields: the compiler takes them, gives each the value it keeps in
// the form record, writes them as read back, and refuses them when wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "resources/api_reader.h"
#include "resources/writer.h"
#include "tools/pictdexrc/form_source.h"

namespace pictdexrc {
namespace {

namespace fs = std::filesystem;

// The record is 28 bytes and the values fill it without overlap. The two options share bytes 2 to
// 3 as one group, the double takes bytes 10 to 17, and the masked field takes bytes 18 to 27, as
// many as its mask has characters.
constexpr const char* kForm = R"(
[[form]]
number = 1
screen = 2
record = 28
fields = [
  { field = 1, kind = "check", caption = "Sound", hot_key = "S", row = 1, column = 2, offset = 0, size = 2, help = 1 },
  { field = 2, kind = "option", caption = "Small", hot_key = "m", row = 2, column = 2, group = 1, offset = 2, size = 2, help = 1 },
  { field = 3, kind = "option", caption = "Large", hot_key = "L", row = 3, column = 2, group = 1, offset = 2, size = 2, help = 1 },
  { field = 4, kind = "vscroll", row = 1, column = 20, width = 5, offset = 4, size = 2, help = 1 },
  { field = 5, kind = "hscroll", row = 6, column = 2, width = 8, offset = 6, size = 2, help = 1 },
  { field = 6, kind = "entry", type = "int16", row = 7, column = 2, width = 6, offset = 8, size = 2, help = 1 },
  { field = 7, kind = "entry", type = "double", decimals = 2, row = 8, column = 2, width = 8, offset = 10, size = 8, help = 1 },
  { field = 8, kind = "entry", type = "mask", mask = "99-99-9999", row = 9, column = 2, width = 10, offset = 18, size = 10, help = 1 },
]
)";

// Each test writes its text to one temporary file named after the process id and loads it from
// there; the destructor removes the file.
class FormFile : public ::testing::Test {
 protected:
  // Each test runs in a process of its own, and several at once.
  FormFile()
      : path_(fs::path(testing::TempDir()) /
              ("pictdexrc_form_kinds_" + std::to_string(::getpid()) + ".toml")) {}
  ~FormFile() override { fs::remove(path_); }
  // Truncates first, so a shorter text leaves no tail of an earlier, longer one when a test loads
  // several texts.
  std::map<int, FormSource> Load(const std::string& text) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    return LoadFormFile(path_);
  }
  fs::path path_;
};

TEST_F(FormFile, TakesEveryKindWithTheValueItKeeps) {
  const auto forms = Load(kForm);
  ASSERT_EQ(forms.count(1), 1u);
  Faults faults;
  CheckForm(forms.at(1), faults);
  // Every fault is reported as a separate failure carrying its text, rather than only as a count.
  for (const Fault& f : faults) ADD_FAILURE() << f.Text();
  struct Want { int kind, type, size; };
  // Type 6 goes with every two-byte value here and 9 with the eight-byte double. 12 is the mask's
  // type, because a mask's type is 11 plus its index in kEditMasks, as the next test checks.
  const Want want[] = {{kCheck, 6, 2}, {kOption, 6, 2}, {kOption, 6, 2}, {kVScroll, 6, 2},
                       {kHScroll, 6, 2}, {kEntry, 6, 2}, {kEntry, 9, 8}, {kEntry, 12, 10}};
  const auto& fields = forms.at(1).form.fields;
  ASSERT_EQ(fields.size(), std::size(want));
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].kind, want[i].kind) << i + 1;
    EXPECT_EQ(fields[i].valueType, want[i].type) << i + 1;
    EXPECT_EQ(fields[i].size, want[i].size) << i + 1;
  }
  EXPECT_EQ(fields[6].decimals, 2);
  EXPECT_TRUE(IsShown(fields[3]));
  EXPECT_EQ(FieldHeight(fields[3]), 5);   // a vertical bar stands its width high
  EXPECT_EQ(FieldHeight(fields[4]), 1);

  // Writing the form into an API file and reading it back must give an equal record, including the
  // kind values and the mask type.
  resources::ApiContents api;
  api.forms[1] = forms.at(1).form;
  const auto read = resources::ReadForm(resources::WriteApi(api), 1);
  ASSERT_TRUE(read.value);
  EXPECT_EQ(*read.value, forms.at(1).form);
}

TEST_F(FormFile, EveryMaskOfTheKitsTableHasItsType) {
  for (size_t i = 0; i < resources::kEditMasks.size(); ++i) {
    const std::string mask(resources::kEditMasks[i]);
    // size is set to the mask's length, which a masked value must take, as the MaskSizeWrong case
    // below shows.
    const auto forms = Load("[[form]]\nnumber = 1\nscreen = 2\nrecord = 20\nfields = [ { field = 1, kind = \"entry\", "
                            "type = \"mask\", mask = \"" + mask + "\", row = 1, column = 1, width = 20, offset = 0, "
                            "size = " + std::to_string(mask.size()) + ", help = 1 } ]\n");
    const auto& f = forms.at(1).form.fields.at(0);
    EXPECT_EQ(f.valueType, 11 + static_cast<int>(i)) << mask;
    EXPECT_EQ(resources::EditMask(f.valueType), mask);
    Faults faults;
    CheckForm(forms.at(1), faults);
    EXPECT_TRUE(faults.empty()) << mask;
  }
}

// Each case rewrites the first occurrence of one part of kForm. A fault may come either as a
// SourceError thrown while loading or from CheckForm, and whichever text results is searched for
// the message. In OptionValueOverAnotherField the option moves to bytes 20 to 21, inside the
// masked field's 18 to 27.
TEST_F(FormFile, RefusesWhatTheKitCannotShow) {
  struct Case { const char* name; const char* find; const char* replace; const char* message; };
  const Case cases[] = {
      {"MaskNotInTable", "mask = \"99-99-9999\"", "mask = \"99/99/99\"", "is not in the kit's table"},
      {"MaskWithoutMaskType", "type = \"int16\"", "type = \"int16\", mask = \"99:99\"", "a mask goes with type"},
      {"MaskSizeWrong", "offset = 18, size = 10", "offset = 18, size = 9", "does not fit its value, which takes 10"},
      {"ScrollBarTooShort", "width = 8, offset = 6", "width = 2, offset = 6", "a scroll bar needs a width of 3"},
      {"ScrollBarValueNotAnInteger", "width = 5, offset = 4, size = 2", "width = 5, offset = 4, size = 4",
       "does not fit its value, which takes 2"},
      {"ScrollBarWithoutValue", "width = 5, offset = 4, size = 2, ", "width = 5, ", "\"offset\""},
      {"CheckBoxHotKeyNotInCaption", "hot_key = \"S\"", "hot_key = \"Z\"", "does not occur in its caption"},
      {"OptionValueOverAnotherField", "group = 1, offset = 2, size = 2, help = 1 },\n  { field = 3",
       "group = 1, offset = 20, size = 2, help = 1 },\n  { field = 3", "overlaps"},
  };
  for (const Case& c : cases) {
    std::string text = kForm;
    const size_t at = text.find(c.find);
    // Stops the case if kForm no longer holds the find text; replace at npos would otherwise throw
    // out_of_range.
    ASSERT_NE(at, std::string::npos) << c.name;
    text.replace(at, std::string(c.find).size(), c.replace);
    std::string all;
    try {
      const auto forms = Load(text);
      Faults faults;
      CheckForm(forms.at(1), faults);
      for (const Fault& f : faults) all += f.Text() + "\n";
    } catch (const SourceError& e) {
      all = e.what();
    }
    // The message is a substring, so its wording may be surrounded by any location or extra
    // detail.
    EXPECT_NE(all.find(c.message), std::string::npos) << c.name << ": " << all;
  }
}

}  // namespace
}  // namespace pictdexrc
