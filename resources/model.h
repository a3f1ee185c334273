#pragma once
// The contents of PICTDEX.API and PICTDEX.HLP as plain data: what the readers
// produce, what the writers and the resource compiler consume. No terminal,
// no kit state here. Texts are code page 437 bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// Error codes the kit keeps for loads (separate from DOS run-time errors).
enum LoadError : int { kLoadOk = 0, kLoadFileMissing = 53, kLoadNotFound = 63 };

// ---- PICTDEX.API ---------------------------------------------------------

// Limits of the file format.
constexpr int kMaxMenuItems = 45;       // items 1..45 of a menu
constexpr int kMaxFormFields = 64;      // fields of one form
constexpr size_t kFieldRecordSize = 55;
constexpr size_t kCaptionSize = 20;

enum ApiSection : int { kSectionForm = 1, kSectionMenuSet = 2, kSectionMenu = 3, kSectionMenuSettings = 5 };

// The 46-byte menu settings record, kept whole; the named words are the ones
// the pop-up menu code uses.
struct MenuSettings {
  std::array<int16_t, 23> words{};
  int NormalAttr() const { return words[8]; }       // offset 16
  int HighlightAttr() const { return words[9]; }    // offset 18
  int HotKeyAttr() const { return words[10]; }      // offset 20
  int SeparatorAttr() const { return words[11]; }   // offset 22
  int MarkerAttr() const { return words[12]; }      // offset 24
  int FrameStyle() const { return words[15]; }      // offset 30
  int ShadowPosition() const { return words[16]; }  // offset 32
  bool operator==(const MenuSettings&) const = default;
};

enum ItemKind : uint8_t { kItemDisabled = 128, kItemNormal = 129, kItemChecked = 130,
                          kItemSeparator = '}', kItemShade = '~' };

struct MenuItem {
  uint8_t kind = 0;
  int16_t helpTopic = 0;
  uint8_t hotKey = 0;
  std::string text;
  bool operator==(const MenuItem&) const = default;
};

struct Menu {
  int16_t width = 0;             // W: the window is C + 2 rows by W + 4 columns
  std::vector<MenuItem> items;   // items 0..C; item 0 is kept but not shown
  int Count() const { return items.empty() ? 0 : static_cast<int>(items.size()) - 1; }
  bool operator==(const Menu&) const = default;
};

// One 55-byte field record, fields as named in the file layout.
struct FieldRecord {
  std::string caption;           // 20 bytes, blank padded
  uint8_t hotKey = 0;
  int16_t row = 0, column = 0, width = 0, decimals = 0;
  int16_t attr = 0, focusAttr = 0, helpTopic = 0, group = 0;
  int16_t kind = 0, valueType = 0, listFirst = 0, fieldNumber = 0;
  int16_t window = 0, state = 0, workFlag = 0, offset = 0, size = 0;
  bool operator==(const FieldRecord&) const = default;
};

// Value types of entry fields: texts 1-5, numbers 6-9, masked texts 11-32.
// The kit's mask table holds masks for types 11 to 17 (a value is as long as
// its mask); the other masked types have none.
enum ValueType : int16_t {
  kValueText = 1, kValueWordCapitals = 2, kValueUpper = 3, kValueLower = 4, kValueDigits = 5,
  kValueInt16 = 6, kValueInt32 = 7, kValueSingle = 8, kValueDouble = 9,
  kValueFirstMask = 11, kValueLastMask = 32,
};
constexpr std::array<std::string_view, 7> kEditMasks = {
    "L", "99-99-9999", "99:99", "999-9999", "999-99-9999", "9999-9999-9999-9999", "99999-9999",
};
// The mask of a value type; empty when it has none.
constexpr std::string_view EditMask(int valueType) {
  const int i = valueType - kValueFirstMask;
  return i >= 0 && i < static_cast<int>(kEditMasks.size()) ? kEditMasks[static_cast<size_t>(i)] : std::string_view{};
}

struct Form {
  std::vector<FieldRecord> fields;  // record k carries field number k
  bool operator==(const Form&) const = default;
};

// A directory view of a resource file: section counts and pointers.
struct ApiFile {
  std::vector<uint8_t> bytes;
};

// ---- PICTDEX.HLP ---------------------------------------------------------

struct HelpRequest {
  int16_t displayMode = 2;
  int16_t fileMode = 0;
  std::string fileName = "PICTDEX.HLP ";                   // 12 characters
  std::string directory = std::string(52, ' ');            // 52 characters
  std::string extension = ".ggg";                          // 4 characters
};

struct TopicHeader {
  uint16_t bits = 0;        // 0-3 frame, 4-5 shadow, 6-9 option, 14 help window
  int16_t attr = 0;
  int16_t unused = 0;
  uint8_t row = 0, column = 0, rows = 0, columns = 0;
  uint8_t contentRows = 0, contentColumns = 0;
  uint16_t attrStreamLength = 0, charStreamLength = 0;
  uint16_t flags = 0;       // 0x400 footer; 0x1000 help-window mark (clear in file)
  uint8_t titlePosition = 0, titleLength = 0;

  int FrameStyle() const { return bits & 0x0F; }
  int ShadowPosition() const { return (bits >> 4) & 0x03; }
  int WindowOption() const { return (bits >> 6) & 0x0F; }
  bool IsHelpWindow() const { return (bits >> 14) & 1; }
  bool operator==(const TopicHeader&) const = default;
};

constexpr int kMaxTopicCells = 8192;

// The rows of a topic's contents that the kit keeps: a window holds at most
// 8,192 cells, so larger contents lose their last rows.
constexpr int CutContentRows(int rows, int columns) {
  return rows * columns > kMaxTopicCells ? kMaxTopicCells / columns : rows;
}

struct Topic {
  TopicHeader header;
  std::string title;             // as stored (the kit cuts it to 20 when drawn)
  int contentRows = 0;           // after the 8,192-cell cut
  int contentColumns = 0;
  std::vector<uint8_t> chars;    // contentRows * contentColumns
  std::vector<uint8_t> attrs;    // contentRows * contentColumns
  bool operator==(const Topic&) const = default;
};

}  // namespace resources
