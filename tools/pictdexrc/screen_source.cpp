/*
 * Builds one screen topic from three sibling files. The .toml holds the window header and the
 * colour legend, the .txt holds the character art, and the .colours file is a map of legend
 * letters. LoadScreen reads and range-checks the header and checks the window's fit through
 * WindowFitProblem. It then fills a blank interior grid from the art and paints attributes from
 * the map. Bad values, unreadable files, bad characters and unknown colour letters go to Fail. Art
 * or map lines that overflow the interior are recorded in the screen's own faults and cut off.
 */
#include "tools/pictdexrc/screen_source.h"

#include <fstream>
#include <map>
#include <sstream>

#include "resources/cp437.h"
#include "tools/pictdexrc/toml_source.h"

namespace pictdexrc {

using resources::Cp437Text;
using resources::Utf8ToCp437;
namespace {

constexpr int kLastRow = 24;        // row 25 is the status line
constexpr int kLastColumn = 80;
constexpr int kTitleBytes = 20;     // the kit cuts longer titles

// Reads the whole file as lines and drops one trailing carriage return from each, so CRLF and LF
// files give the same lines.
std::vector<std::string> ReadLines(const std::filesystem::path& path, const Origin& from) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(from, "cannot read " + path.string());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// Returns an empty string when the window fits; otherwise returns one message for the first
// failing test, in the order size, rows, columns. Row 20 with 5 rows and a shadow gives 20 + 5 - 1
// + 1 = 25 > 24 and fails, though without the shadow it would end at row 24. The column test
// leaves two shadow columns on both the left and the right.
std::string WindowFitProblem(int row, int column, int rows, int columns, int shadow) {
  // A shadow takes one row below and two columns on one side.
  const int shadowRows = shadow != 0 ? 1 : 0;
  const int shadowColumns = shadow != 0 ? 2 : 0;
  std::ostringstream out;
  if (rows < 3 || columns < 3) {
    out << "a window of " << rows << " x " << columns << " has no room inside its frame";
  } else if (row < 1 || row + rows - 1 + shadowRows > kLastRow) {
    out << "rows " << row << " to " << row + rows - 1 << (shadowRows ? " and the shadow" : "")
        << " do not fit rows 1 to " << kLastRow << " above the status line";
  } else if (column - shadowColumns < 1 || column + columns - 1 + shadowColumns > kLastColumn) {
    out << "columns " << column << " to " << column + columns - 1 << (shadowColumns ? " and the shadow" : "")
        << " do not fit the 80 columns of the screen";
  }
  return out.str();
}

ScreenSource LoadScreen(const std::filesystem::path& tomlPath) {
  const std::string file = tomlPath.string();
  const toml::table root = ParseTomlFile(tomlPath);
  const TableReader t(root, file);
  t.AllowOnly({"topic", "name", "title", "title_position", "row", "column", "rows", "columns", "attr", "frame",
               "shadow", "option", "flags", "colours"});
  ScreenSource s;
  s.where = {file, 1};
  resources::TopicHeader& h = s.topic.header;
  s.number = t.Int("topic", 0, 32767);
  s.name = t.NameOr("name");
  const int frame = t.Int("frame", 0, 15);
  const int shadow = t.Int("shadow", 0, 4);
  const int option = t.IntOr("option", 0, 0, 15);
  h.bits = static_cast<uint16_t>(frame | shadow << 4 | option << 6);   // bit 14 clear: a screen
  h.attr = static_cast<int16_t>(t.Int("attr", 0, 255));
  h.row = static_cast<uint8_t>(t.Int("row", 1, 24));
  h.column = static_cast<uint8_t>(t.Int("column", 1, 80));
  h.rows = static_cast<uint8_t>(t.Int("rows", 3, 24));
  h.columns = static_cast<uint8_t>(t.Int("columns", 3, 80));
  // Interior derives the inner size from the frame size; the grids and the art and map limits
  // below all use these.
  h.contentRows = static_cast<uint8_t>(Interior(h.rows));
  h.contentColumns = static_cast<uint8_t>(Interior(h.columns));
  h.flags = static_cast<uint16_t>(t.IntOr("flags", 0, 0, 0xFFFF));
  if (h.flags & 0x1000) Fail(t.WhereKey("flags"), "flag 0x1000 is the kit's own mark and must be clear");
  s.topic.title = t.Cp437Or("title", kTitleBytes, "");
  // The title position defaults to 2 when there is a title and 0 when there is none.
  h.titlePosition = static_cast<uint8_t>(t.IntOr("title_position", s.topic.title.empty() ? 0 : 2, 0, 6));
  h.titleLength = static_cast<uint8_t>(s.topic.title.size());
  // Fit is checked on the frame's position and size with the shadow counted; the fault points at
  // the rows key whichever dimension fails.
  if (const std::string p = WindowFitProblem(h.row, h.column, h.rows, h.columns, shadow); !p.empty()) {
    Fail(t.WhereKey("rows"), p);
  }

  // The colour legend: one character to one attribute.
  std::map<char, uint8_t> legend;
  const toml::table* colours = t.SubTable("colours");
  if (colours == nullptr) Fail(s.where, "\"colours\", the legend of the colour map, is missing");
  for (const auto& [key, node] : *colours) {
    const Origin at = OriginOf(node, file);
    // Keys must be one character from 33 to 126, so no key is a space, and a space in the map
    // fails the legend lookup below.
    if (key.str().size() != 1 || static_cast<unsigned char>(key.str()[0]) < 33 ||
        static_cast<unsigned char>(key.str()[0]) > 126) {
      Fail(at, "colour letter \"" + std::string(key.str()) + "\" must be one visible ASCII character");
    }
    const auto value = node.value<int64_t>();
    if (!node.is_integer() || !value || *value < 0 || *value > 255) Fail(at, "a colour must be an attribute 0..255");
    legend[key.str()[0]] = static_cast<uint8_t>(*value);
  }

  const int rows = h.contentRows, columns = h.contentColumns;
  s.topic.contentRows = rows;
  s.topic.contentColumns = columns;
  // Cells start blank in the window's own attribute, so art or map lines shorter than the interior
  // leave the rest blank in that colour.
  s.topic.chars.assign(static_cast<size_t>(rows) * columns, ' ');
  s.topic.attrs.assign(static_cast<size_t>(rows) * columns, static_cast<uint8_t>(h.attr));

  std::filesystem::path art = tomlPath;
  art.replace_extension(".txt");
  s.artFile = art.string();
  const auto artLines = ReadLines(art, s.where);
  if (static_cast<int>(artLines.size()) > rows) {
    s.faults.push_back({{s.artFile, rows + 1}, "the art has " + std::to_string(artLines.size()) +
                                                   " lines, the window " + std::to_string(rows) + " rows inside"});
  }
  for (size_t r = 0; r < artLines.size() && static_cast<int>(r) < rows; ++r) {
    const Origin at{s.artFile, static_cast<int>(r) + 1};
    // The art is UTF-8 converted to code page 437 bytes, and the width test below counts those
    // bytes.
    Cp437Text line = Utf8ToCp437(artLines[r]);
    if (!line.ok) Fail(at, "character " + std::to_string(line.badColumn) + " " + line.problem);
    if (static_cast<int>(line.bytes.size()) > columns) {
      s.faults.push_back({at, "the line is " + std::to_string(line.bytes.size()) + " characters long, the window " +
                                  std::to_string(columns) + " columns inside"});
      // Cutting the line after recording the fault lets the rest of the art load.
      line.bytes.resize(columns);
    }
    // Line r starts at index r * columns in the row-major grid.
    std::copy(line.bytes.begin(), line.bytes.end(), s.topic.chars.begin() + static_cast<long>(r) * columns);
  }

  std::filesystem::path map = tomlPath;
  map.replace_extension(".colours");
  const std::string mapFile = map.string();
  const auto mapLines = ReadLines(map, s.where);
  if (static_cast<int>(mapLines.size()) > rows) {
    s.faults.push_back({{mapFile, rows + 1}, "the colour map has more lines than the window has rows inside"});
  }
  for (size_t r = 0; r < mapLines.size() && static_cast<int>(r) < rows; ++r) {
    const Origin at{mapFile, static_cast<int>(r) + 1};
    // Extra letters in an overlong line are reported here and skipped by the column bound of the
    // loop below.
    if (static_cast<int>(mapLines[r].size()) > columns) {
      s.faults.push_back({at, "the line is longer than the window is wide inside"});
    }
    for (size_t c = 0; c < mapLines[r].size() && static_cast<int>(c) < columns; ++c) {
      // The map is matched byte by byte without UTF-8 conversion, so each column holds exactly one
      // legend letter.
      const auto it = legend.find(mapLines[r][c]);
      if (it == legend.end()) {
        Fail(at, "column " + std::to_string(c + 1) + ": colour letter \"" + std::string(1, mapLines[r][c]) +
                     "\" is not in the legend of " + file);
      }
      s.topic.attrs[r * columns + c] = it->second;
    }
  }
  h.attrStreamLength = 0;   // the writer fills the stream lengths
  h.charStreamLength = 0;
  return s;
}

}  // namespace pictdexrc
