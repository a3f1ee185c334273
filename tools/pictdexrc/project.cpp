/*
 * Loads every source under res/ into one Project, then checks the sources against each other and
 * against the fixed needs of the program. LoadProject runs LoadAll first; a SourceError from any
 * reader ends the load with that single fault and skips every check. Otherwise CheckMenus,
 * CheckScreens and CheckForms each append to p.faults and carry on, so one run reports all they
 * find. Screens and help pages share one topic-number space: TopicExists looks in both maps, and
 * Topics merges them for output. Api gathers the compiled menu settings, menus and forms.
 */
#include "tools/pictdexrc/project.h"

#include <algorithm>
#include <set>

#include "tools/pictdexrc/requirements.h"

namespace pictdexrc {
namespace {

namespace fs = std::filesystem;

// Returns the regular .toml files directly inside dir, sorted by path. A folder that does not
// exist gives an empty list, not an error, and subfolders are not searched.
std::vector<fs::path> TomlFilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".toml") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());   // the same order, and so the same faults, on every machine
  return files;
}

// Order matters here. Screens load before help, so a help topic whose number a screen already
// holds is reported as given twice, as is one repeated across help files. A screen's own recorded
// faults are kept before its duplicate check runs.
void LoadAll(const fs::path& res, Project& p) {
  p.menus = LoadMenuFile(res / "menus.toml");
  p.forms = LoadFormFile(res / "forms.toml");
  for (const fs::path& file : TomlFilesIn(res / "screens")) {
    ScreenSource s = LoadScreen(file);
    p.faults.insert(p.faults.end(), s.faults.begin(), s.faults.end());
    const int n = s.number;
    if (!p.screens.emplace(n, std::move(s)).second) Fail({file.string(), 1}, "topic " + std::to_string(n) + " given twice");
  }
  for (const fs::path& file : TomlFilesIn(res / "help")) {
    for (HelpSource& h : LoadHelpFile(file)) {
      const int n = h.number;
      const Origin at = h.where;
      if (p.screens.contains(n) || !p.help.emplace(n, std::move(h)).second) {
        Fail(at, "topic " + std::to_string(n) + " given twice");
      }
    }
  }
}

// A topic counts as present if it is either a screen or a help page.
bool TopicExists(const Project& p, int topic) { return p.screens.contains(topic) || p.help.contains(topic); }

// Covers rows row to row + rows - 1 and columns column to column + columns - 1.
struct Rect {
  int row, column, rows, columns;
  // Strict comparisons mean touching rectangles do not overlap: a field on columns 1 to 5 and one
  // starting at column 6 pass.
  bool Overlaps(const Rect& o) const {
    return row < o.row + o.rows && o.row < row + rows && column < o.column + o.columns && o.column < column + columns;
  }
};

// A vertical scroll field counts as one column wide whatever its width; its height comes from
// FieldHeight.
Rect FieldRect(const resources::FieldRecord& f) {
  return {f.row, f.column, FieldHeight(f), f.kind == kVScroll ? 1 : f.width};
}

// The file area at row 8, column 6, 11 rows by 67 columns reads "the file area (row 8, columns 6
// to 72, 11 rows)"; one-row areas omit the row count.
std::string Describe(const Area& a) {
  return std::string(a.what) + " (row " + std::to_string(a.row) + ", columns " + std::to_string(a.column) + " to " +
         std::to_string(a.column + a.columns - 1) +
         (a.rows > 1 ? ", " + std::to_string(a.rows) + " rows" : std::string()) + ")";
}

// Checks that settings resource 1 exists, that every item after item 0 of every menu names an
// existing topic, and that the main menu exists, has each needed item choosable, and fits on
// screen. A missing main menu ends the check early, since the later checks read it.
void CheckMenus(Project& p) {
  const MenuNeed& need = MainMenuNeed();
  if (!p.menus.settings.contains(kMenuSettingsResource)) {
    p.faults.push_back({{(p.resDir / "menus.toml").string(), 0}, "menu settings " + std::to_string(kMenuSettingsResource) + " are missing"});
  }
  for (const auto& [number, m] : p.menus.menus) {
    // Starts at 1 because item 0 is never shown; itemOrigins shares the same indexing as items.
    for (size_t i = 1; i < m.menu.items.size(); ++i) {
      const resources::MenuItem& item = m.menu.items[i];
      if (!TopicExists(p, item.helpTopic)) {
        p.faults.push_back({m.itemOrigins[i], "menu " + std::to_string(number) + ", item " + std::to_string(i) +
                                                  ": help topic " + std::to_string(item.helpTopic) +
                                                  " is not in the help file"});
      }
    }
  }
  const auto it = p.menus.menus.find(need.resource);
  if (it == p.menus.menus.end()) {
    p.faults.push_back({{(p.resDir / "menus.toml").string(), 0}, "the main menu, menu " + std::to_string(need.resource) + ", is missing"});
    return;
  }
  const MenuSource& main = it->second;
  for (int item : need.items) {
    // The bound test comes first, so a menu too short for the item gets a fault instead of being
    // indexed past its end.
    const bool ok = item < static_cast<int>(main.menu.items.size()) &&
                    (main.menu.items[item].kind == resources::kItemNormal ||
                     main.menu.items[item].kind == resources::kItemChecked);
    if (!ok) {
      // Rebuilds the code as 11 followed by a two-digit item number: item 3 gives 1103 and item 11
      // gives 1111.
      p.faults.push_back({main.where, "the main menu needs a choosable item " + std::to_string(item) +
                                          " (code 11" + (item < 10 ? "0" : "") + std::to_string(item) + ")"});
    }
  }
  // The pop-up is Count + 2 rows from its top row and must end above the status line.
  if (need.popupRow + main.menu.Count() + 2 - 1 > 24) {
    // With popupRow 9, a Count() of 14 ends at row 24 and passes; 15 would reach row 25, the
    // status line, and fails.
    p.faults.push_back({main.where, "the main menu has too many items to fit between row " +
                                        std::to_string(need.popupRow) + " and the status line"});
  }
}

// For each screen the program needs, this checks that the screen exists, is large enough inside,
// and holds only blanks in every area the program writes into. An undersized screen skips the area
// scan, because the areas could then fall outside chars. Topic 0 is checked last.
void CheckScreens(Project& p) {
  for (const ScreenNeed& need : ScreenNeeds()) {
    const auto it = p.screens.find(need.topic);
    if (it == p.screens.end()) {
      p.faults.push_back({{(p.resDir / "screens").string(), 0}, "screen topic " + std::to_string(need.topic) + " is missing"});
      continue;
    }
    const ScreenSource& s = it->second;
    const int rows = s.topic.contentRows, columns = s.topic.contentColumns;
    if (rows < need.minRows || columns < need.minColumns) {
      p.faults.push_back({s.where, "screen " + std::to_string(need.topic) + " is " + std::to_string(rows) + " x " +
                                       std::to_string(columns) + " inside; the program needs at least " +
                                       std::to_string(need.minRows) + " x " + std::to_string(need.minColumns)});
      continue;
    }
    for (const Area& a : need.areas) {
      for (int r = a.row; r < a.row + a.rows; ++r) {
        for (int c = a.column; c < a.column + a.columns; ++c) {
          // chars is row-major with rows and columns counted from 1; row 8, column 6 on a
          // 72-column interior is index 7 * 72 + 5 = 509.
          if (s.topic.chars[static_cast<size_t>(r - 1) * columns + (c - 1)] != ' ') {
            p.faults.push_back({{s.artFile, r}, "column " + std::to_string(c) + " holds fixed text inside " +
                                                    Describe(a) + ", which the program writes into"});
            r = a.row + a.rows;   // one fault per area is enough
            break;
          }
        }
      }
    }
  }
  if (!TopicExists(p, kIndexTopic)) {
    p.faults.push_back({{(p.resDir / "help").string(), 0}, "topic 0, shown for any topic the file lacks, is missing"});
  }
}

// The first pass runs CheckForm on each form, then checks every field's help topic. For shown
// fields on a found screen, it also checks the fit, overlap with earlier fields, and overlap with
// needed areas. The second pass checks each needed form's screen, record size and needed fields.
void CheckForms(Project& p) {
  for (const auto& [number, form] : p.forms) {
    CheckForm(form, p.faults);
    const auto& fields = form.form.fields;
    const auto screen = p.screens.find(form.screen);
    for (size_t i = 0; i < fields.size(); ++i) {
      const resources::FieldRecord& f = fields[i];
      const Origin& at = form.fieldOrigins[i];
      const std::string me = "form " + std::to_string(number) + ", field " + std::to_string(f.fieldNumber);
      if (!TopicExists(p, f.helpTopic)) {
        p.faults.push_back({at, me + ": help topic " + std::to_string(f.helpTopic) + " is not in the help file"});
      }
      // Help topics are checked for every field; the layout checks need both a found screen and a
      // shown field.
      if (screen == p.screens.end() || !IsShown(f)) continue;
      const Rect r = FieldRect(f);
      const int rows = screen->second.topic.contentRows, columns = screen->second.topic.contentColumns;
      if (r.row + r.rows - 1 > rows || r.column + r.columns - 1 > columns) {
        p.faults.push_back({at, me + " at row " + std::to_string(r.row) + ", columns " + std::to_string(r.column) +
                                    " to " + std::to_string(r.column + r.columns - 1) +
                                    " does not fit inside screen " + std::to_string(form.screen) + " (" +
                                    std::to_string(rows) + " x " + std::to_string(columns) + ")"});
      }
      // Comparing only with earlier fields reports each overlapping pair once, on the later field.
      for (size_t j = 0; j < i; ++j) {
        if (IsShown(fields[j]) && r.Overlaps(FieldRect(fields[j]))) {
          p.faults.push_back({at, me + " lies over field " + std::to_string(fields[j].fieldNumber) + " on screen"});
        }
      }
      // The areas that count are those of the screen the form is loaded into; the scan goes
      // through every need and matches by topic.
      for (const ScreenNeed& need : ScreenNeeds()) {
        if (need.topic != form.screen) continue;
        for (const Area& a : need.areas) {
          if (r.Overlaps({a.row, a.column, a.rows, a.columns})) {
            p.faults.push_back({at, me + " lies in " + Describe(a) + ", which the program writes into"});
          }
        }
      }
    }
    // A missing screen is reported once per form, after its fields have been checked.
    if (screen == p.screens.end()) {
      p.faults.push_back({form.where, "form " + std::to_string(number) + " names screen " +
                                          std::to_string(form.screen) + ", which is not in res/screens"});
    }
  }
  for (const FormNeed& need : FormNeeds()) {
    const auto it = p.forms.find(need.form);
    if (it == p.forms.end()) {
      p.faults.push_back({{(p.resDir / "forms.toml").string(), 0}, "form " + std::to_string(need.form) + " is missing"});
      continue;
    }
    const FormSource& form = it->second;
    const std::string me = "form " + std::to_string(need.form);
    if (form.screen != need.screen) {
      p.faults.push_back({form.where, me + " is loaded into screen " + std::to_string(need.screen) + ", not " +
                                          std::to_string(form.screen)});
    }
    if (form.recordSize != need.recordSize) {
      p.faults.push_back({form.where, me + ": the program gives it a record of " + std::to_string(need.recordSize) +
                                          " bytes, not " + std::to_string(form.recordSize)});
    }
    for (const FieldNeed& fn : need.fields) {
      const auto& fields = form.form.fields;
      const std::string field = me + ", field " + std::to_string(fn.field);
      // The need's field number is used as a 1-based position in fields, so any number past the
      // list's length is reported missing.
      if (fn.field > static_cast<int>(fields.size())) {
        p.faults.push_back({form.where, field + " is missing"});
        continue;
      }
      const resources::FieldRecord& f = fields[fn.field - 1];
      const Origin& at = form.fieldOrigins[fn.field - 1];
      if (fn.kind == Need::kButton && !(IsButton(f.kind) && IsShown(f))) {
        p.faults.push_back({at, field + " must be a button the user can press"});
      }
      if (fn.kind == Need::kEntry && (f.kind != kEntry || !IsTextType(f.valueType) || f.width != fn.width || !IsShown(f))) {
        p.faults.push_back({at, field + " must be a text entry field of " + std::to_string(fn.width) + " characters"});
      }
      // An offset or size of -1 means any and skips that half of the test; Print needs neither, so
      // only its kind is checked.
      if ((fn.offset >= 0 && f.offset != fn.offset) || (fn.size >= 0 && f.size != fn.size)) {
        p.faults.push_back({at, field + " must keep its value at offset " + std::to_string(fn.offset) + ", size " +
                                    std::to_string(fn.size) + " of the form record"});
      }
    }
  }
}

}  // namespace

// Copies out only the compiled records, leaving names and origins behind.
resources::ApiContents Project::Api() const {
  resources::ApiContents api;
  api.menuSettings = menus.settings;
  for (const auto& [n, m] : menus.menus) api.menus[n] = m.menu;
  for (const auto& [n, f] : forms) api.forms[n] = f.form;
  return api;
}

// After LoadAll no number is both a screen and a help topic, so the second loop only adds entries.
std::map<int, resources::Topic> Project::Topics() const {
  std::map<int, resources::Topic> topics;
  for (const auto& [n, s] : screens) topics[n] = s.topic;
  for (const auto& [n, h] : help) topics[n] = h.topic;
  return topics;
}

// resDir is stored before loading because the checks build the file paths in their faults from it.
Project LoadProject(const fs::path& resDir) {
  Project p;
  p.resDir = resDir;
  try {
    LoadAll(resDir, p);
  } catch (const SourceError& e) {
    p.faults.push_back(e.GetFault());
    return p;
  }
  CheckMenus(p);
  CheckScreens(p);
  CheckForms(p);
  return p;
}

}  // namespace pictdexrc
