/*
 * Reads the menu source file into settings records and menus, both keyed by resource number, and
 * checks each value as it is read. LoadMenuFile walks the top-level "settings" and "menu" arrays.
 * It hands each settings table to ReadSettings and each menu table to ReadMenu. ReadMenu reads
 * every item through ReadItem, then checks the item count, hot keys repeated across items, and the
 * width. Item 0 is read and stored like the others, but it skips the per-item checks and is left
 * out of the width and hot-key tallies. One kind table maps source names to item codes in both
 * directions.
 */
#include "tools/pictdexrc/menu_source.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "tools/pictdexrc/toml_source.h"

namespace pictdexrc {
namespace {

// Pairs a source kind name with the item code stored for it; MenuItemKindCode and MenuItemKindName
// both scan this one table.
struct KindName {
  std::string_view name;
  uint8_t code;
};
// Lookups scan in order and return the first match. "blank" stores a space as its code, and
// MenuItemKindName also falls back to "blank" for any code not listed.
constexpr std::array<KindName, 6> kKinds = {{
    {"item", resources::kItemNormal},
    {"checked", resources::kItemChecked},
    {"disabled", resources::kItemDisabled},
    {"separator", resources::kItemSeparator},
    {"shade", resources::kItemShade},
    {"blank", ' '},
}};

// Counts items after item 0, so a menu's items array may hold up to 46 tables.
constexpr int kMaxItems = 45;
constexpr int kMaxWidth = 76;        // the pop-up is W + 4 columns on an 80-column screen

// Only normal and checked items can be chosen; these alone need a hot key and a help topic, and
// only they enter the duplicate hot-key check.
bool Choosable(uint8_t kind) { return kind == resources::kItemNormal || kind == resources::kItemChecked; }
// Disabled items still show text and so must have it, but they need no hot key or help topic.
bool HasText(uint8_t kind) { return Choosable(kind) || kind == resources::kItemDisabled; }

// Fills only the listed slots of words. Separator and marker default to the normal and highlight
// values just read, so leaving out separator with normal = 7 stores 7 in both. The resource key is
// allowed here because LoadMenuFile reads it from the same table.
resources::MenuSettings ReadSettings(const TableReader& t) {
  t.AllowOnly({"resource", "normal", "highlight", "hot_key", "separator", "marker", "frame", "shadow"});
  resources::MenuSettings s;
  s.words[8] = static_cast<int16_t>(t.Int("normal", 0, 255));
  s.words[9] = static_cast<int16_t>(t.Int("highlight", 0, 255));
  s.words[10] = static_cast<int16_t>(t.Int("hot_key", 0, 255));
  s.words[11] = static_cast<int16_t>(t.IntOr("separator", s.words[8], 0, 255));
  s.words[12] = static_cast<int16_t>(t.IntOr("marker", s.words[9], 0, 255));
  s.words[15] = static_cast<int16_t>(t.Int("frame", 0, 1255));
  s.words[16] = static_cast<int16_t>(t.Int("shadow", 0, 4));
  return s;
}

// The number is the item's position in the items array; it is used in messages and to exempt item
// 0 from the checks below.
MenuItemSource ReadItem(const TableReader& t, int number) {
  t.AllowOnly({"kind", "name", "text", "hot_key", "help"});
  const std::string kindName = t.Text("kind");
  const auto kind = MenuItemKindCode(kindName);
  if (!kind) Fail(t.WhereKey("kind"), "item " + std::to_string(number) + ": unknown kind \"" + kindName + "\"");
  MenuItemSource s;
  s.where = t.Where();
  s.item.kind = *kind;
  s.name = t.NameOr("name");
  s.item.text = t.Cp437Or("text", 32767, "");
  s.item.helpTopic = static_cast<int16_t>(t.IntOr("help", 0, 0, 32767));
  const std::string hot = t.Cp437Or("hot_key", 1, "");
  // Only the first byte of the hot key text is kept; an absent key leaves 0, which a choosable
  // item then fails on.
  s.item.hotKey = hot.empty() ? 0 : static_cast<uint8_t>(hot[0]);
  if (number == 0) return s;   // item 0 is kept but never shown
  if (HasText(*kind) && s.item.text.empty()) Fail(s.where, "item " + std::to_string(number) + " has no text");
  if (Choosable(*kind)) {
    if (s.item.hotKey == 0) Fail(s.where, "item " + std::to_string(number) + " has no hot_key");
    if (!t.Has("help")) Fail(s.where, "item " + std::to_string(number) + " names no help topic");
    // The search is case-sensitive: hot key "r" fails for text "Read", even though ReadMenu
    // compares keys across items in upper case.
    if (s.item.text.find(static_cast<char>(s.item.hotKey)) == std::string::npos) {
      Fail(t.WhereKey("hot_key"), "item " + std::to_string(number) + ": hot key \"" + hot +
                                      "\" does not occur in its text (same case)");
    }
  }
  return s;
}

// Builds one menu. loaded_as is optional (0: not said), items must be a non-empty array of tables,
// and width defaults to the longest item text after item 0.
MenuSource ReadMenu(const TableReader& t) {
  t.AllowOnly({"resource", "name", "loaded_as", "width", "items"});
  MenuSource m;
  m.where = t.Where();
  m.name = t.NameOr("name");
  m.loadedAs = t.IntOr("loaded_as", 0, 1, 327);
  const toml::array* items = t.Array("items");
  if (items == nullptr || items->empty()) Fail(m.where, "a menu needs \"items\", item 0 first");
  const auto tables = TablesOf(*items, t.File(), m.where, "a menu item");
  // tables is non-empty here, so size() - 1 cannot wrap; 47 tables give 46 > 45 and fail.
  if (tables.size() - 1 > kMaxItems) {
    Fail(m.where, "a menu holds at most " + std::to_string(kMaxItems) + " items after item 0");
  }
  int widest = 0;
  std::map<int, int> hotKeys;   // upper-case hot key -> item
  for (size_t i = 0; i < tables.size(); ++i) {
    MenuItemSource s = ReadItem(tables[i], static_cast<int>(i));
    if (i > 0) {
      widest = std::max(widest, static_cast<int>(s.item.text.size()));
      if (Choosable(s.item.kind)) {
        // Folding to upper case makes "r" in one item and "R" in another collide; the map keeps
        // the first item so the message can name it.
        const int key = std::toupper(s.item.hotKey);
        if (auto [it, fresh] = hotKeys.emplace(key, static_cast<int>(i)); !fresh) {
          Fail(s.where, "item " + std::to_string(i) + ": hot key already used by item " + std::to_string(it->second));
        }
      }
    }
    // Item 0 is pushed too, so items, itemOrigins and itemNames stay indexed by item number.
    m.menu.items.push_back(s.item);
    m.itemOrigins.push_back(s.where);
    m.itemNames.push_back(s.name);
  }
  // The text starts at the second interior column of W + 2, so W + 1 fit;
  // W defaults to the longest text, which leaves one blank on either side.
  const int width = t.IntOr("width", widest, 1, kMaxWidth);
  // Text may be one longer than the width: widest 20 passes with width 19 and fails with width 18.
  // Without a width key, W equals widest and always passes.
  if (widest > width + 1) {
    Fail(t.WhereKey("width"), "width " + std::to_string(width) + " is too narrow for a text of " +
                                  std::to_string(widest) + " characters");
  }
  m.menu.width = static_cast<int16_t>(width);
  return m;
}

}  // namespace

std::optional<uint8_t> MenuItemKindCode(std::string_view name) {
  for (const KindName& k : kKinds) {
    if (k.name == name) return k.code;
  }
  return std::nullopt;
}

std::string MenuItemKindName(uint8_t kind) {
  for (const KindName& k : kKinds) {
    if (k.code == kind) return std::string(k.name);
  }
  return "blank";
}

MenuFile LoadMenuFile(const std::filesystem::path& path) {
  const std::string file = path.string();
  const toml::table root = ParseTomlFile(path);
  const TableReader top(root, file);
  top.AllowOnly({"settings", "menu"});
  MenuFile result;
  if (const toml::array* list = top.Array("settings")) {
    for (const TableReader& t : TablesOf(*list, file, top.Where(), "a settings record")) {
      const int r = t.Int("resource", 1, 32767);
      if (!result.settings.emplace(r, ReadSettings(t)).second) {
        Fail(t.WhereKey("resource"), "menu settings " + std::to_string(r) + " given twice");
      }
    }
  }
  if (const toml::array* list = top.Array("menu")) {
    for (const TableReader& t : TablesOf(*list, file, top.Where(), "a menu")) {
      const int r = t.Int("resource", 1, 32767);
      if (!result.menus.emplace(r, ReadMenu(t)).second) {
        Fail(t.WhereKey("resource"), "menu " + std::to_string(r) + " given twice");
      }
    }
  }
  return result;
}

}  // namespace pictdexrc
