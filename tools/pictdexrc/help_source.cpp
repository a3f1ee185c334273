/*
 * Builds help topics from a TOML file. The [window] table gives the window's look once, and that
 * look is checked to fit. Each [[topic]] has its text converted to code page 437, wrapped to the
 * window interior minus a margin on each side, and written into grids of characters and
 * attributes. Each topic also gets a header made from the same look. The first problem throws
 * through Fail, and WrapText can also be used on its own.
 */
#include "tools/pictdexrc/help_source.h"

#include <sstream>

#include "resources/cp437.h"
#include "tools/pictdexrc/screen_source.h"
#include "tools/pictdexrc/toml_source.h"

namespace pictdexrc {

using resources::Cp437Text;
using resources::Utf8ToCp437;
namespace {

// Set in the header bits of every topic built here.
constexpr uint16_t kHelpWindowBit = 1u << 14;
constexpr uint16_t kFooterFlag = 0x400;
constexpr int kFooterRows = 2;       // the footer line and "< Ok >" cover the last two rows inside
constexpr int kMargin = 1;           // one blank column on either side of the text

struct Look {
  int row = 0, column = 0, rows = 0, columns = 0;
  int attr = 0, text = 0, heading = 0, frame = 0, shadow = 0, option = 0;
};

// The window must allow at least 5 rows (3 plus the footer) and 5 columns (3 plus both margins).
// The text colour defaults to attr and the heading colour to text. A non-empty answer from
// WindowFitProblem fails at the table.
Look ReadLook(const TableReader& t) {
  t.AllowOnly({"row", "column", "rows", "columns", "attr", "text", "heading", "frame", "shadow", "option"});
  Look l;
  l.row = t.Int("row", 1, 24);
  l.column = t.Int("column", 1, 80);
  l.rows = t.Int("rows", 3 + kFooterRows, 24);
  l.columns = t.Int("columns", 3 + 2 * kMargin, 80);
  l.attr = t.Int("attr", 0, 255);
  l.text = t.IntOr("text", l.attr, 0, 255);
  l.heading = t.IntOr("heading", l.text, 0, 255);
  l.frame = t.Int("frame", 0, 15);
  l.shadow = t.Int("shadow", 0, 4);
  l.option = t.IntOr("option", 0, 0, 15);
  if (const std::string p = WindowFitProblem(l.row, l.column, l.rows, l.columns, l.shadow); !p.empty()) {
    Fail(t.Where(), p);
  }
  return l;
}

// The text as code page 437 lines; a fault names the line of the file.
std::string TextLines(const TableReader& t) {
  const std::string text = t.Text("text");
  const Origin start = t.WhereKey("text");
  std::string out;
  std::istringstream in(text);
  std::string line;
  for (int i = 1; std::getline(in, line); ++i) {
    const Cp437Text converted = Utf8ToCp437(line);
    if (!converted.ok) {
      Fail({start.file, start.line + i}, "character " + std::to_string(converted.badColumn) + " " + converted.problem);
    }
    out += converted.bytes + '\n';
  }
  return out;
}

void Trim(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

}  // namespace

// Trailing blanks are trimmed from each source line, while leading ones are kept. Words are added
// to a line while the line, a blank and the next word fit in `width`. With width 10, "aa bbb cccc"
// gives "aa bbb" and then "cccc", because adding "cccc" would make 11 columns. A word longer than
// `width` goes alone on a line, and blank lines at the end are dropped.
std::vector<std::string> WrapText(const std::string& text, int width) {
  std::vector<std::string> out;
  std::string line;     // the paragraph line being filled
  auto flush = [&] {
    if (!line.empty()) out.push_back(line);
    line.clear();
  };
  std::istringstream in(text);
  std::string source;
  while (std::getline(in, source)) {
    Trim(source);
    if (source.empty()) {
      // A blank source line ends the paragraph and adds one empty line.
      flush();
      out.emplace_back();
      continue;
    }
    if (source[0] == ' ' || source.rfind("# ", 0) == 0) {
      flush();
      out.push_back(source);
      continue;
    }
    std::istringstream words(source);
    std::string word;
    while (words >> word) {
      if (line.empty()) {
        line = word;
      } else if (static_cast<int>(line.size() + 1 + word.size()) <= width) {
        line += ' ' + word;
      } else {
        out.push_back(line);
        line = word;
      }
    }
  }
  flush();
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::vector<HelpSource> LoadHelpFile(const std::filesystem::path& path) {
  const std::string file = path.string();
  const toml::table root = ParseTomlFile(path);
  const TableReader top(root, file);
  top.AllowOnly({"window", "topic"});
  const toml::table* window = top.SubTable("window");
  if (window == nullptr) Fail({file, 1}, "\"[window]\", the look of the help windows, is missing");
  const Look look = ReadLook(TableReader(*window, file));
  const int inner = Interior(look.columns);
  const int textWidth = inner - 2 * kMargin;
  const int shownRows = Interior(look.rows) - kFooterRows;

  std::vector<HelpSource> topics;
  const toml::array* list = top.Array("topic");
  if (list == nullptr) return topics;
  for (const TableReader& t : TablesOf(*list, file, top.Where(), "a help topic")) {
    t.AllowOnly({"topic", "title", "text"});
    HelpSource h;
    h.where = t.Where();
    h.number = t.Int("topic", 0, 32767);
    resources::Topic& topic = h.topic;
    topic.title = t.Cp437Or("title", 20, "");
    std::vector<std::string> lines = WrapText(TextLines(t), textWidth);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Only lines kept as they stand, or single long words, can be wider than this.
      if (static_cast<int>(lines[i].size()) > textWidth) {
        Fail(t.WhereKey("text"), "help topic " + std::to_string(h.number) + ": the line \"" + lines[i] +
                                     "\" is wider than the " + std::to_string(textWidth) + " columns of the window");
      }
    }
    // The footer covers the last two rows inside; blank rows after the text
    // let the pager scroll its last line into view above it.
    const int rows = std::max(static_cast<int>(lines.size()), shownRows) + kFooterRows;
    // The header stores the row count in a byte, hence the limit of 255.
    if (rows * inner > resources::kMaxTopicCells || rows > 255) {
      Fail(t.WhereKey("text"), "help topic " + std::to_string(h.number) + " is too long for one window");
    }
    topic.contentRows = rows;
    topic.contentColumns = inner;
    topic.chars.assign(static_cast<size_t>(rows) * inner, ' ');
    topic.attrs.assign(static_cast<size_t>(rows) * inner, static_cast<uint8_t>(look.text));
    for (size_t r = 0; r < lines.size(); ++r) {
      std::string text = lines[r];
      uint8_t attr = static_cast<uint8_t>(look.text);
      // "# " marks a heading line, drawn in the heading colour.
      if (text.rfind("# ", 0) == 0) {
        text = text.substr(2);
        attr = static_cast<uint8_t>(look.heading);
      }
      for (size_t c = 0; c < text.size(); ++c) {
        // Text starts after the one-column left margin. The cells not written stay blank.
        topic.chars[r * inner + kMargin + c] = static_cast<uint8_t>(text[c]);
      }
      // Only heading rows are recoloured, across the whole interior width including the margins.
      if (attr != look.text) {
        std::fill(topic.attrs.begin() + static_cast<long>(r * inner),
                  topic.attrs.begin() + static_cast<long>((r + 1) * inner), attr);
      }
    }
    resources::TopicHeader& hd = topic.header;
    // Frame, shadow and option are combined with the help-window bit into the header bits.
    hd.bits = static_cast<uint16_t>(look.frame | look.shadow << 4 | look.option << 6 | kHelpWindowBit);
    hd.attr = static_cast<int16_t>(look.attr);
    hd.row = static_cast<uint8_t>(look.row);
    hd.column = static_cast<uint8_t>(look.column);
    hd.rows = static_cast<uint8_t>(look.rows);
    hd.columns = static_cast<uint8_t>(look.columns);
    hd.contentRows = static_cast<uint8_t>(rows);
    hd.contentColumns = static_cast<uint8_t>(inner);
    hd.flags = kFooterFlag;
    // The title starts at position 2 when there is one; otherwise the position is 0.
    hd.titlePosition = topic.title.empty() ? 0 : 2;
    hd.titleLength = static_cast<uint8_t>(topic.title.size());
    topics.push_back(std::move(h));
  }
  return topics;
}

}  // namespace pictdexrc
