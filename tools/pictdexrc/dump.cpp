/*
 * Turns the bytes of a compiled resource or help file back into readable text. Small helpers
 * decode little-endian numbers and format hex values, quoted code page 437 text and hot keys.
 * DumpApi reads the section count and each section's entry count from the header, then passes
 * every entry to the matching resources reader. DumpHelp walks the table of topic positions and
 * reads each topic. Each read result goes through Report, which prints the load error in place of
 * the dump, and all output collects in one ostringstream that the Dump helpers write into and that
 * is returned as a string.
 */
#include "tools/pictdexrc/dump.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>

#include "resources/api_reader.h"
#include "resources/help_reader.h"
#include "resources/cp437.h"
#include "tools/pictdexrc/form_source.h"
#include "tools/pictdexrc/menu_source.h"

namespace pictdexrc {

using resources::Cp437ToUtf8;
namespace {

// Header offsets: the section count is at 84, followed by one entry-count word per section from
// 86; the help topic count is at 80, followed by a table of 4-byte topic positions from 82.
constexpr size_t kApiSectionCount = 84;
constexpr size_t kApiCounts = 86;
// The highest section count DumpApi accepts as a resource file.
constexpr int kMaxSections = 64;
constexpr size_t kHelpTopicCount = 80;
constexpr size_t kHelpTable = 82;

// A signed 16-bit little-endian word, or nullopt when fewer than two bytes remain at `at`; for
// example, the bytes FF 7F give 32767 and FF FF give -1.
std::optional<int> Word(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) return std::nullopt;
  return static_cast<int16_t>(b[at] | b[at + 1] << 8);
}

// An unsigned 32-bit little-endian value, or nullopt when fewer than four bytes remain. The top
// byte is widened before its shift so that bit 31 is set on an unsigned value.
std::optional<uint32_t> Long(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return std::nullopt;
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// Keeps only the low 16 bits and zero-pads to at least `digits` hex digits: Hex(5) gives "0x05",
// Hex(0x1F) gives "0x1F", and Hex(-1, 4) gives "0xFFFF".
std::string Hex(int value, int digits = 2) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, value & 0xFFFF);
  return buf;
}

// A text in quotes, its code page 437 bytes shown as their glyphs.
std::string Quoted(const std::string& cp437) { return "\"" + Cp437ToUtf8(cp437) + "\""; }
// Key code 0 means the item has no hot key, and it prints as an empty quoted string.
std::string Key(uint8_t key) { return key == 0 ? "\"\"" : Quoted(std::string(1, static_cast<char>(key))); }

// The attribute accessors are printed in hex, and then every raw word of the settings is printed
// in order.
void DumpSettings(std::ostringstream& out, int r, const resources::MenuSettings& s) {
  out << "[menu settings " << r << "]\n"
      << "normal " << Hex(s.NormalAttr()) << "  highlight " << Hex(s.HighlightAttr()) << "  hot_key "
      << Hex(s.HotKeyAttr()) << "  separator " << Hex(s.SeparatorAttr()) << "  marker " << Hex(s.MarkerAttr())
      << "  frame " << s.FrameStyle() << "  shadow " << s.ShadowPosition() << "\nwords";
  for (int16_t w : s.words) out << ' ' << w;
  out << "\n\n";
}

void DumpMenu(std::ostringstream& out, const std::string& name, const resources::Menu& m) {
  out << "[" << name << "] items " << m.Count() << ", width " << m.width << "\n";
  for (size_t i = 0; i < m.items.size(); ++i) {
    const resources::MenuItem& item = m.items[i];
    char head[64];
    // The fixed field widths keep the item columns lined up: the index takes two places, the kind
    // name is left-aligned in nine, and the help topic takes five.
    std::snprintf(head, sizeof head, "item %2zu  %-9s  help %5d  hot_key ", i,
                  MenuItemKindName(item.kind).c_str(), item.helpTopic);
    out << head << Key(item.hotKey) << "  " << Quoted(item.text) << "\n";
  }
  out << "\n";
}

void DumpForm(std::ostringstream& out, int r, const resources::Form& form) {
  out << "[form " << r << "] fields " << form.fields.size() << "\n";
  for (const resources::FieldRecord& f : form.fields) {
    // Works on a copy, so the trailing blanks that pad a caption can be trimmed without changing
    // the form.
    std::string caption = f.caption;
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    out << "field " << f.fieldNumber << "  " << FieldKindName(f.kind) << "  caption " << Quoted(caption)
        << "  hot_key " << Key(f.hotKey) << "\n    row " << f.row << "  column " << f.column << "  width "
        << f.width << "  decimals " << f.decimals << "  attr " << Hex(f.attr) << "  focus " << Hex(f.focusAttr)
        << "  help " << f.helpTopic << "  group " << f.group << "  type " << f.valueType << "  list "
        << f.listFirst << "  window " << f.window << "  state " << f.state << "  work " << f.workFlag
        << "  offset " << f.offset << "  size " << f.size << "\n";
  }
  out << "\n";
}

template <class T>
bool Report(std::ostringstream& out, const std::string& what, const resources::Loaded<T>& loaded) {
  if (loaded.value) return true;
  out << "[" << what << "] cannot be read (load error " << loaded.error << ")\n\n";
  return false;
}

// The attributes of a topic as letters, with their legend.
void DumpColours(std::ostringstream& out, const resources::Topic& t) {
  // Sixty-two letters are available; any attribute after the 62nd distinct one prints as '?'.
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::map<uint8_t, char> letters;
  std::vector<uint8_t> order;
  for (uint8_t a : t.attrs) {
    if (!letters.contains(a)) {
      // Since C++17 the right side of this assignment is evaluated before the map inserts the key,
      // so the first attribute seen gets 'a', the second gets 'b', and so on.
      letters[a] = letters.size() < kLetters.size() ? kLetters[letters.size()] : '?';
      order.push_back(a);
    }
  }
  out << "colours";
  for (uint8_t a : order) out << "  " << letters[a] << " = " << Hex(a);
  out << "\n";
  for (int r = 0; r < t.contentRows; ++r) {
    out << '|';
    // The attributes are stored row by row, so attrs must hold at least contentRows ×
    // contentColumns entries.
    for (int c = 0; c < t.contentColumns; ++c) out << letters[t.attrs[static_cast<size_t>(r) * t.contentColumns + c]];
    out << "|\n";
  }
}

void DumpTopic(std::ostringstream& out, int number, const resources::Topic& t) {
  const resources::TopicHeader& h = t.header;
  out << "[topic " << number << "] " << (h.IsHelpWindow() ? "help" : "screen") << ", title " << Quoted(t.title)
      << " at " << static_cast<int>(h.titlePosition) << "\n"
      << "window row " << static_cast<int>(h.row) << "  column " << static_cast<int>(h.column) << "  rows "
      << static_cast<int>(h.rows) << "  columns " << static_cast<int>(h.columns) << "  attr " << Hex(h.attr)
      << "  frame " << h.FrameStyle() << "  shadow " << h.ShadowPosition() << "  option " << h.WindowOption()
      << "  flags " << Hex(h.flags, 4) << "\n"
      << "contents " << t.contentRows << " x " << t.contentColumns << "\n";
  for (int r = 0; r < t.contentRows; ++r) {
    // The characters are stored row by row, contentColumns to a row, and each row prints between
    // bars.
    const auto begin = t.chars.begin() + static_cast<long>(r) * t.contentColumns;
    out << '|' << Cp437ToUtf8(std::string(begin, begin + t.contentColumns)) << "|\n";
  }
  DumpColours(out, t);
  out << "\n";
}

}  // namespace

// The name is lower-cased before the suffix test, so "X.Api" and "x.API" both count as resource
// files.
std::optional<FileKind> KindOfFile(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  auto endsWith = [&](std::string_view tail) {
    return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (endsWith(".api")) return FileKind::kApi;
  if (endsWith(".hlp")) return FileKind::kHelp;
  return std::nullopt;
}

std::string DumpApi(const std::vector<uint8_t>& bytes) {
  std::ostringstream out;
  const auto n = Word(bytes, kApiSectionCount);
  // Counts from 0 to kMaxSections are accepted; a file too short to hold the word is also rejected
  // here.
  if (!n || *n < 0 || *n > kMaxSections) {
    out << "not a resource file: no section count at offset 84\n";
    return out.str();
  }
  out << "# resource file: " << *n << " sections, " << bytes.size() << " bytes\n\n";
  // The readers take the file as an optional byte vector, so one is built before the loop and
  // shared by every read.
  const std::optional<std::vector<uint8_t>> file = bytes;
  for (int s = 1; s <= *n; ++s) {
    // Section s keeps its count at 86 + 2(s − 1); for example, section 3's count is at 90.
    const auto count = Word(bytes, kApiCounts + 2 * (s - 1));
    // A missing or negative count ends the dump at that point, and the text written so far is
    // still returned.
    if (!count || *count < 0) {
      out << "section " << s << ": the entry count is damaged\n";
      return out.str();
    }
    // Entries are numbered from 1 within each section, and that number is passed to the reader.
    for (int r = 1; r <= *count; ++r) {
      switch (s) {
        case resources::kSectionMenuSettings: {
          const auto l = resources::ReadMenuSettings(file, r);
          if (Report(out, "menu settings " + std::to_string(r), l)) DumpSettings(out, r, *l.value);
          break;
        }
        case resources::kSectionMenu: {
          const auto l = resources::ReadMenu(file, r);
          if (Report(out, "menu " + std::to_string(r), l)) DumpMenu(out, "menu " + std::to_string(r), *l.value);
          break;
        }
        case resources::kSectionMenuSet: {
          const auto l = resources::ReadMenuSet(file, r);
          if (!Report(out, "menu set " + std::to_string(r), l)) break;
          // The menus of a set are numbered from 1 in their headings.
          for (size_t m = 0; m < l.value->size(); ++m) {
            DumpMenu(out, "menu set " + std::to_string(r) + ", menu " + std::to_string(m + 1), (*l.value)[m]);
          }
          break;
        }
        case resources::kSectionForm: {
          const auto l = resources::ReadForm(file, r);
          if (Report(out, "form " + std::to_string(r), l)) DumpForm(out, r, *l.value);
          break;
        }
        default:
          // Sections without a reader here are still listed, one line per entry.
          out << "[section " << s << ", resource " << r << "] not used by the program\n\n";
      }
    }
  }
  return out.str();
}

std::string DumpHelp(const std::vector<uint8_t>& bytes) {
  std::ostringstream out;
  const auto count = Word(bytes, kHelpTopicCount);
  // Only a negative or unreadable count is rejected. Topics are numbered from 0.
  if (!count || *count < 0) {
    out << "not a help file: no topic count at offset 80\n";
    return out.str();
  }
  out << "# help file: " << *count << " topics, " << bytes.size() << " bytes\n\n";
  const std::optional<std::vector<uint8_t>> file = bytes;
  // Every topic is read with one default-constructed request.
  const resources::HelpRequest request;
  const auto first = Long(bytes, kHelpTable);
  for (int t = 0; t < *count; ++t) {
    // Topic t's position is at 82 + 4t; for example, topic 2's position is at 90.
    const auto position = Long(bytes, kHelpTable + 4 * static_cast<size_t>(t));
    // Later topics that share topic 0's position are reported as copies and not read. Topic 0
    // itself is always read.
    if (t > 0 && position && position == first) {
      out << "[topic " << t << "] the same as topic 0\n\n";
      continue;
    }
    const auto loaded = resources::ReadTopic(file, t, request);
    if (Report(out, "topic " + std::to_string(t), loaded)) DumpTopic(out, t, *loaded.value);
  }
  return out.str();
}

}  // namespace pictdexrc
