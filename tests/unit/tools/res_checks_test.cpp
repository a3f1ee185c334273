// Each case breaks one thing in a copy of the real res/ sources; the compiler
// must refuse it with a fault that names the file (and line) and says what is
// wrong, and must write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/pictdexrc/build.h"
#include "tools/pictdexrc/project.h"

namespace pictdexrc {
namespace {

namespace fs = std::filesystem;

// One edit to a res/ source and the fault it must bring. where is searched with std::regex_search
// against the fault's file:line, while message is matched as a plain substring.
struct Breakage {
  const char* name;
  const char* file;        // inside res/
  const char* find;        // first occurrence is replaced
  const char* replace;
  const char* where;       // regex the fault's "file:line" must match
  const char* message;     // part of the fault's message
};

// Lets gtest show a case by its name alone when it prints the parameter.
std::ostream& operator<<(std::ostream& out, const Breakage& b) { return out << b.name; }

// Reads the file as raw bytes, so non-ASCII text such as the box-drawing characters some cases
// search for is written back unchanged apart from the edit.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class BrokenSource : public ::testing::TestWithParam<Breakage> {
 protected:
  void SetUp() override {
    // Each test runs in a process of its own, and several at once.
    res_ = fs::path(testing::TempDir()) /
           (std::string("pictdexrc_res_") + GetParam().name + "_" + std::to_string(::getpid()));
    // Removes anything left by an earlier run with the same name and pid, since a recursive copy
    // without overwrite options fails on files that already exist.
    fs::remove_all(res_);
    // The copy is edited, never the real res/ folder that PICTDEX_RES_DIR names.
    fs::copy(PICTDEX_RES_DIR, res_, fs::copy_options::recursive);
    const fs::path file = res_ / GetParam().file;
    std::string text = ReadAll(file);
    const size_t at = text.find(GetParam().find);
    // A fatal failure in SetUp keeps the test body from running on an unedited copy.
    ASSERT_NE(at, std::string::npos) << "the fixture no longer holds: " << GetParam().find;
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    // The temporary stream is flushed and closed at the end of this statement, before any test
    // loads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  // Removing the copy also removes any out folder a build made inside it.
  void TearDown() override { fs::remove_all(res_); }
  fs::path res_;
};

// where and message must both hold for the same fault; a match split across two faults does not
// count.
TEST_P(BrokenSource, IsRefusedWithAFaultNamingTheSource) {
  const Project p = LoadProject(res_);
  ASSERT_FALSE(p.faults.empty());
  const std::regex where(GetParam().where);
  bool found = false;
  std::string all;
  for (const Fault& f : p.faults) {
    all += f.Text() + "\n";
    // An empty message, as in toml_syntax, matches any fault at the right place, since finding an
    // empty string gives 0.
    found = found || (std::regex_search(f.where.Where(), where) &&
                      f.message.find(GetParam().message) != std::string::npos);
  }
  EXPECT_TRUE(found) << "faults were:\n" << all;
}

TEST_P(BrokenSource, BuildWritesNothingAndFails) {
  // Output goes inside the copy, so TearDown cleans it up. A nonzero return, the absence of both
  // output files and the message in the error stream are all required.
  const fs::path out = res_ / "out";
  std::ostringstream errors;
  EXPECT_NE(BuildResources(res_, out, errors), 0);
  EXPECT_FALSE(fs::exists(out / kApiFileName));
  EXPECT_FALSE(fs::exists(out / kHelpFileName));
  EXPECT_NE(errors.str().find(GetParam().message), std::string::npos) << errors.str();
}

// Every find text must occur in the real sources as they stand. In help_topic_deleted the edit is
// in help/screens.toml, but the fault is expected in forms.toml, where a field still asks for
// topic 43. text_in_program_area, art_not_in_code_page and colour_letter_unknown pin an exact
// line; the other cases accept any line.
const Breakage kBreakages[] = {
    {"duplicate_field", "forms.toml", "{ field = 2, name = \"ChangeDrive\", kind = \"bar\"",
     "{ field = 1, name = \"ChangeDrive\", kind = \"bar\"", R"(forms\.toml:\d+$)", "duplicate field number 1"},
    {"field_out_of_order", "forms.toml", "{ field = 2, name = \"PrinterCode1\", kind = \"entry\", row = 5",
     "{ field = 7, name = \"PrinterCode1\", kind = \"entry\", row = 5", R"(forms\.toml:\d+$)", "out of order"},
    {"offset_past_record", "forms.toml", "caption = \"Return\", hot_key = \"R\", row = 18, column = 46, group = 1, offset = 12",
     "caption = \"Return\", hot_key = \"R\", row = 18, column = 46, group = 1, offset = 13", R"(forms\.toml:\d+$)",
     "runs past the form record of 14 bytes"},
    {"text_fields_overlap", "forms.toml", "type = \"digits\", offset = 41", "type = \"digits\", offset = 35",
     R"(forms\.toml:\d+$)", "overlaps that of field 2"},
    {"size_not_width", "forms.toml", "width = 12, type = \"text\", offset = 0, size = 12",
     "width = 12, type = \"text\", offset = 0, size = 11", R"(forms\.toml:\d+$)", "does not fit its value"},
    {"menu_help_missing", "menus.toml", "hot_key = \"L\", help = 25", "hot_key = \"L\", help = 99",
     R"(menus\.toml:\d+$)", "help topic 99 is not in the help file"},
    {"field_help_missing", "forms.toml", "help = 46 }", "help = 999 }", R"(forms\.toml:\d+$)",
     "help topic 999 is not in the help file"},
    {"help_topic_deleted", "help/screens.toml", "topic = 43\n", "topic = 143\n", R"(forms\.toml:\d+$)",
     "help topic 43 is not in the help file"},
    {"screen_too_small", "screens/06.toml", "rows = 21", "rows = 18", R"(06\.toml:\d+$)",
     "the program needs at least 17 x 61"},
    {"text_in_program_area", "screens/02.txt", "┴──\n\n", "┴──\n     PICTURES\n", R"(02\.txt:8$)",
     "file area"},
    {"field_outside_window", "forms.toml", "row = 19, column = 48", "row = 20, column = 48", R"(forms\.toml:\d+$)",
     "does not fit inside screen 6"},
    {"field_in_program_area", "forms.toml", "row = 3, column = 28", "row = 3, column = 20", R"(forms\.toml:\d+$)",
     "lies in the print notice"},
    {"button_narrower_than_drawn", "forms.toml", "row = 19, column = 48", "row = 19, column = 58, width = 4",
     R"(forms\.toml:\d+$)", "narrower than the button, which takes 10 columns"},
    {"fields_on_top_of_each_other", "forms.toml", "row = 19, column = 24", "row = 19, column = 10",
     R"(forms\.toml:\d+$)", "lies over field 1"},
    {"main_menu_item_not_choosable", "menus.toml", "{ kind = \"item\", name = \"ListCatalogue\"",
     "{ kind = \"disabled\", name = \"ListCatalogue\"", R"(menus\.toml:\d+$)", "choosable item 5 (code 1105)"},
    {"drive_field_too_short", "forms.toml", "width = 22, type = \"text\", offset = 0, size = 22",
     "width = 20, type = \"text\", offset = 0, size = 20", R"(forms\.toml:\d+$)",
     "text entry field of 22 characters"},
    {"settings_record_moved", "forms.toml", "type = \"digits\", offset = 52, size = 11",
     "type = \"digits\", offset = 53, size = 11", R"(forms\.toml:\d+$)", "offset 52, size 11"},
    {"window_below_status_line", "screens/10.toml", "row = 2", "row = 6", R"(10\.toml:\d+$)",
     "above the status line"},
    {"unknown_key", "forms.toml", "hot_key = \"V\"", "hotkey = \"V\"", R"(forms\.toml:\d+$)",
     "unknown key \"hotkey\""},
    {"hot_key_not_in_caption", "menus.toml", "hot_key = \"Q\"", "hot_key = \"Z\"", R"(menus\.toml:\d+$)",
     "does not occur in its text"},
    {"art_not_in_code_page", "screens/08.txt", "four columns", "four €olumns", R"(08\.txt:2$)",
     "not in code page 437"},
    {"colour_letter_unknown", "screens/12.colours", "...", "..Z", R"(12\.colours:1$)",
     "colour letter \"Z\" is not in the legend"},
    {"toml_syntax", "menus.toml", "normal = 0x1F", "normal = = 0x1F", R"(menus\.toml:\d+$)", ""},
    {"help_line_not_in_code_page", "help/menu.toml", "Opens the delete screen", "Opens the ☃ screen",
     R"(menu\.toml:\d+$)", "not in code page 437"},
    {"name_not_a_name", "forms.toml", "name = \"NextPage\"", "name = \"next page\"", R"(forms\.toml:\d+$)",
     "must be a capital followed by letters and digits"},
    {"title_too_long", "screens/04.toml", "title = \" Default Drive \"",
     "title = \" The Default Drive Entry \"", R"(04\.toml:\d+$)", "at most 20 fit"},
};

// Each instance is named after its breakage, and the same name is used in the SetUp folder path,
// so names must be valid gtest parameter names.
INSTANTIATE_TEST_SUITE_P(Res, BrokenSource, ::testing::ValuesIn(kBreakages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pictdexrc
