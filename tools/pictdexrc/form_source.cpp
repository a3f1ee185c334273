/*
 * Reads a TOML file of forms into FormSource records and checks each form's layout. Every field
 * table becomes a FieldRecord: kind and type names map to codes through small tables, and missing
 * values take defaults from the optional colours table or from rules that depend on the kind.
 * Parse problems throw through Fail at the first one. CheckForm, called on a loaded form, instead
 * appends every fault it finds to a list. FieldKindName reverses the kind table for the dump.
 */
#include "tools/pictdexrc/form_source.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "tools/pictdexrc/toml_source.h"

namespace pictdexrc {
namespace {

struct Named {
  std::string_view name;
  int code;
};
// Maps the kind names of the source to FieldKind codes. FieldKindName searches the same table in
// reverse.
constexpr std::array<Named, 10> kKinds = {{
    {"entry", kEntry}, {"push", kPush}, {"check", kCheck}, {"option", kOption}, {"none", kNone},
    {"vscroll", kVScroll}, {"hscroll", kHScroll}, {"boxed", kBoxed}, {"list", kList}, {"bar", kBar},
}};
// "mask" is looked up like the other types, and ReadField then replaces this code through
// MaskType.
constexpr int kMaskType = -1;   // "mask": the type follows from the mask given
constexpr std::array<Named, 10> kTypes = {{
    {"text", 1}, {"capitals", 2}, {"upper", 3}, {"lower", 4}, {"digits", 5},
    {"int16", 6}, {"int32", 7}, {"single", 8}, {"double", 9}, {"mask", kMaskType},
}};
// The same code as "int16" in kTypes; buttons and scroll bars always get it.
constexpr int kButtonType = 6;
// Every caption is limited to this many code page 437 bytes and padded with blanks to exactly this
// length.
constexpr int kCaptionBytes = 20;

// Returns the code for the name found under `key`. An unknown name fails at that key, and the
// message quotes both the key and the name.
template <size_t N>
int Lookup(const std::array<Named, N>& table, const TableReader& t, std::string_view key) {
  const std::string name = t.Text(key);
  for (const Named& n : table) {
    if (n.name == name) return n.code;
  }
  Fail(t.WhereKey(key), "unknown " + std::string(key) + " \"" + name + "\"");
}

// Buttons take their width from the caption: "< " caption " >", or the
// caption between two half blocks and blanks.
int ButtonWidth(const std::string& caption) {
  std::string shown = caption;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return static_cast<int>(shown.size()) + 4;
}

// The masked type whose mask in the kit's table is the one given.
int MaskType(const TableReader& t) {
  const std::string mask = t.Text("mask");
  for (size_t i = 0; i < resources::kEditMasks.size(); ++i) {
    if (resources::kEditMasks[i] == mask) return resources::kValueFirstMask + static_cast<int>(i);
  }
  std::string known;
  for (std::string_view m : resources::kEditMasks) known += (known.empty() ? "\"" : ", \"") + std::string(m) + "\"";
  Fail(t.WhereKey("mask"), "mask \"" + mask + "\" is not in the kit's table (" + known + ")");
}

// Defaults for field colours, used when the file has no [colours] table or the table leaves a key
// out.
struct Colours {
  int button = 0x1F, buttonFocus = 0x3F, entry = 0x70, entryFocus = 0x3F;
};

resources::FieldRecord ReadField(const TableReader& t, const Colours& c) {
  // Any key outside this list is rejected.
  t.AllowOnly({"field", "name", "kind", "caption", "hot_key", "row", "column", "width", "decimals", "attr", "focus",
               "help", "group", "type", "mask", "offset", "size", "hidden"});
  resources::FieldRecord f;
  f.fieldNumber = static_cast<int16_t>(t.Int("field", 1, 64));
  f.kind = static_cast<int16_t>(Lookup(kKinds, t, "kind"));
  f.caption = t.Cp437Or("caption", kCaptionBytes, "");
  f.caption.resize(kCaptionBytes, ' ');
  const std::string hot = t.Cp437Or("hot_key", 1, "");
  // An absent hot key is stored as 0.
  f.hotKey = hot.empty() ? 0 : static_cast<uint8_t>(hot[0]);
  const bool button = IsButton(f.kind);
  const bool hiddenKind = f.kind == kNone;
  // Row and column are required for every kind except none, which defaults both to 1.
  f.row = static_cast<int16_t>(t.IntOr("row", hiddenKind ? 1 : 0, 1, 255));
  if (!t.Has("row") && !hiddenKind) t.Int("row", 1, 255);   // reports it missing
  f.column = static_cast<int16_t>(t.IntOr("column", 1, 1, 255));
  if (!t.Has("column") && !hiddenKind) t.Int("column", 1, 255);
  // Buttons default to their caption's width and kind none defaults to 0. Other kinds get -1,
  // below the allowed range, so the next line reports the width as missing.
  f.width = static_cast<int16_t>(button ? t.IntOr("width", ButtonWidth(f.caption), 1, 255)
                                        : t.IntOr("width", hiddenKind ? 0 : -1, hiddenKind ? 0 : 1, 255));
  if (f.width < 0) t.Int("width", 1, 255);
  // The kit never draws a button narrower than its caption needs, so a
  // narrower width would hide the real extent from the fit checks.
  if (button) {
    // A boxed button is drawn two columns narrower: with the caption "OK", a push button needs 6
    // columns and a boxed one needs 4.
    const int drawn = ButtonWidth(f.caption) - (f.kind == kBoxed ? 2 : 0);
    if (f.width < drawn) {
      Fail(t.WhereKey("width"), "width " + std::to_string(f.width) + " is narrower than the button, which takes " +
                                    std::to_string(drawn) + " columns");
    }
  }
  f.decimals = static_cast<int16_t>(t.IntOr("decimals", 0, 0, 255));
  // The default colours depend on whether the field is a button.
  f.attr = static_cast<int16_t>(t.IntOr("attr", button ? c.button : c.entry, 0, 255));
  f.focusAttr = static_cast<int16_t>(t.IntOr("focus", button ? c.buttonFocus : c.entryFocus, 0, 255));
  f.helpTopic = static_cast<int16_t>(t.Int("help", 0, 32767));
  f.group = static_cast<int16_t>(t.IntOr("group", 0, 0, 32767));
  // Buttons and scroll bars always take type 6, whatever "type" says. Other kinds take the named
  // type, or 0 when none is given.
  const bool keepsInteger = button || IsScrollBar(f.kind);
  f.valueType = static_cast<int16_t>(keepsInteger ? kButtonType : t.Has("type") ? Lookup(kTypes, t, "type") : 0);
  if (f.kind == kEntry && f.valueType == 0) Lookup(kTypes, t, "type");   // reports it missing
  // Must come after the type lookup so that the mask key is read only for type "mask".
  if (f.valueType == kMaskType) f.valueType = static_cast<int16_t>(MaskType(t));
  if (f.valueType != 0 && resources::EditMask(f.valueType).empty() && t.Has("mask"))
    Fail(t.WhereKey("mask"), "a mask goes with type \"mask\" only");
  f.offset = static_cast<int16_t>(t.IntOr("offset", 0, 0, 32767));
  f.size = static_cast<int16_t>(t.IntOr("size", 0, 0, 32767));
  // Entries, buttons and scroll bars must give offset and size. Other kinds default both to 0.
  if ((keepsInteger || f.kind == kEntry) && !t.Has("offset")) t.Int("offset", 0, 32767);
  if ((keepsInteger || f.kind == kEntry) && !t.Has("size")) t.Int("size", 0, 32767);
  // A scroll bar is its two arrows and a track of at least one cell.
  if (IsScrollBar(f.kind) && f.width < 3) Fail(t.WhereKey("width"), "a scroll bar needs a width of 3 or more");
  // A state of -1 marks the field hidden. Fields of kind none are hidden unless "hidden" says
  // otherwise.
  f.state = static_cast<int16_t>(t.BoolOr("hidden", hiddenKind) ? -1 : 0);
  return f;
}

// Each key present overrides its default, and every value must lie between 0 and 255.
Colours ReadColours(const TableReader& t) {
  t.AllowOnly({"button", "button_focus", "entry", "entry_focus"});
  Colours c;
  c.button = t.IntOr("button", c.button, 0, 255);
  c.buttonFocus = t.IntOr("button_focus", c.buttonFocus, 0, 255);
  c.entry = t.IntOr("entry", c.entry, 0, 255);
  c.entryFocus = t.IntOr("entry_focus", c.entryFocus, 0, 255);
  return c;
}

// The bytes a value of this type takes in the form record.
int ValueSize(const resources::FieldRecord& f) {
  if (const std::string_view mask = resources::EditMask(f.valueType); !mask.empty()) return static_cast<int>(mask.size());
  switch (f.valueType) {
    case 6: return 2;
    case 7: case 8: return 4;
    case 9: return 8;
    default: return f.width;
  }
}

}  // namespace

// These five kinds each keep a 16-bit integer value.
bool IsButton(int kind) { return kind == kPush || kind == kBoxed || kind == kBar || kind == kCheck || kind == kOption; }
bool IsScrollBar(int kind) { return kind == kVScroll || kind == kHScroll; }
bool IsTextType(int valueType) { return valueType >= 1 && valueType <= 5; }
// A boxed button is three rows tall. A vertical scroll bar or list is as tall as its width value,
// and every other kind is one row.
int FieldHeight(const resources::FieldRecord& f) {
  if (f.kind == kBoxed) return 3;
  if (f.kind == kVScroll || f.kind == kList) return f.width;
  return 1;
}
// A field is shown when it is not hidden (state ≥ 0) and its kind is not none.
bool IsShown(const resources::FieldRecord& f) { return f.state >= 0 && f.kind != kNone; }

std::string FieldKindName(int kind) {
  for (const Named& n : kKinds) {
    if (n.code == kind) return std::string(n.name);
  }
  return "kind " + std::to_string(kind);
}

// The colours are read before any form, so their defaults apply to every field in the file. Each
// [[form]] requires a number, a screen and a record size. Its fields keep their given order, with
// each field's origin and name pushed at the same index. Forms are keyed by number, so iteration
// follows the numbers, and a second form with the same number fails at its number key. A file
// without [[form]] gives an empty map.
std::map<int, FormSource> LoadFormFile(const std::filesystem::path& path) {
  const std::string file = path.string();
  const toml::table root = ParseTomlFile(path);
  const TableReader top(root, file);
  top.AllowOnly({"colours", "form"});
  const Colours colours = top.SubTable("colours") ? ReadColours(TableReader(*top.SubTable("colours"), file)) : Colours{};
  std::map<int, FormSource> forms;
  const toml::array* list = top.Array("form");
  if (list == nullptr) return forms;
  for (const TableReader& t : TablesOf(*list, file, top.Where(), "a form")) {
    t.AllowOnly({"number", "name", "screen", "record", "fields"});
    FormSource s;
    s.where = t.Where();
    s.number = t.Int("number", 1, 32767);
    s.screen = t.Int("screen", 0, 32767);
    s.recordSize = t.Int("record", 0, 32767);
    s.name = t.NameOr("name");
    if (const toml::array* fields = t.Array("fields")) {
      for (const TableReader& ft : TablesOf(*fields, file, s.where, "a field")) {
        s.form.fields.push_back(ReadField(ft, colours));
        s.fieldOrigins.push_back(ft.Where());
        s.fieldNames.push_back(ft.NameOr("name"));
      }
    }
    if (!forms.emplace(s.number, s).second) Fail(t.WhereKey("number"), "form " + std::to_string(s.number) + " given twice");
  }
  return forms;
}

// Relies on fieldOrigins having one entry per field, as LoadFormFile builds it. hotKeys maps each
// upper-cased hot key to the first shown field that uses it.
void CheckForm(const FormSource& form, Faults& faults) {
  const std::string name = "form " + std::to_string(form.number) + ", field ";
  const auto& fields = form.form.fields;
  std::map<int, int> hotKeys;   // upper-case key -> field
  for (size_t i = 0; i < fields.size(); ++i) {
    const resources::FieldRecord& f = fields[i];
    const Origin& at = form.fieldOrigins[i];
    const int expected = static_cast<int>(i) + 1;
    const std::string me = name + std::to_string(f.fieldNumber);
    // The kit gives record k field number k: the numbers must count 1, 2, ...
    if (f.fieldNumber != expected) {
      // A number that already occurred earlier counts as a duplicate. With fields numbered 1, 1,
      // the second is a duplicate; with 2, 1, the first is out of order because field 1 must come
      // first.
      const bool duplicate = std::any_of(fields.begin(), fields.begin() + i,
                                         [&](const auto& g) { return g.fieldNumber == f.fieldNumber; });
      faults.push_back({at, duplicate ? "duplicate field number " + std::to_string(f.fieldNumber)
                                      : me + " is out of order: field " + std::to_string(expected) +
                                            " must come here"});
    }
    // For example, offset 10 and size 4 in a 12-byte record end at 14, which is past the record.
    if (f.offset + f.size > form.recordSize) {
      faults.push_back({at, me + ": its value at offset " + std::to_string(f.offset) + ", size " +
                                std::to_string(f.size) + " runs past the form record of " +
                                std::to_string(form.recordSize) + " bytes"});
    }
    // The size given must match what ValueSize computes for the field's type and width.
    if ((f.kind == kEntry || IsButton(f.kind) || IsScrollBar(f.kind)) && f.size != ValueSize(f)) {
      faults.push_back({at, me + ": size " + std::to_string(f.size) + " does not fit its value, which takes " +
                                std::to_string(ValueSize(f)) + " bytes"});
    }
    // Only shown fields are checked. The caption search is case-sensitive, but the uniqueness test
    // compares upper case, so 'a' and 'A' clash.
    if (f.hotKey != 0 && IsShown(f)) {
      if (f.caption.find(static_cast<char>(f.hotKey)) == std::string::npos) {
        faults.push_back({at, me + ": hot key does not occur in its caption (same case)"});
      }
      if (auto [it, fresh] = hotKeys.emplace(std::toupper(f.hotKey), f.fieldNumber); !fresh) {
        faults.push_back({at, me + ": hot key already used by field " + std::to_string(it->second)});
      }
    }
    // Values must not share bytes, except buttons of one group, which share one value.
    for (size_t j = 0; j < i; ++j) {
      const resources::FieldRecord& g = fields[j];
      // Fields that keep no value can never overlap.
      if (f.size == 0 || g.size == 0) continue;
      // The ranges are half-open: offset 0 size 2 and offset 2 size 2 touch but do not overlap.
      const bool overlap = f.offset < g.offset + g.size && g.offset < f.offset + f.size;
      if (!overlap) continue;
      const bool sameGroup = IsButton(f.kind) && IsButton(g.kind) && f.group > 0 && f.group == g.group;
      // The only overlap allowed is two buttons of the same positive group at the same offset with
      // the same size.
      if (!sameGroup || f.offset != g.offset || f.size != g.size) {
        faults.push_back({at, me + ": its value overlaps that of field " + std::to_string(g.fieldNumber) +
                                  " in the form record"});
      }
    }
  }
}

}  // namespace pictdexrc
