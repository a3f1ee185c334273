/*
 * ParseRow walks a captured row and keeps a pen holding the current colours and attributes. An
 * escape sequence that ends in 'm' updates the pen. Every other sequence is dropped. Each
 * remaining character becomes a ScreenCell copied from the pen, and the UTF-8 lead byte decides
 * how many bytes make up one glyph.
 */
#pragma once
// Turns a row of `tmux capture-pane -e` output into cells with colours, so
// tests can check what a person sees, colours included.
#include <string>
#include <vector>

namespace e2e {

struct ScreenCell {
  std::string glyph;   // one UTF-8 character
  // 30-37 give 0-7 and 90-97 give 8-15, but 38;5;n stores n as given, so values above 15 can
  // appear.
  int fg = -1;         // ANSI colour 0-15; -1 default
  int bg = -1;
  bool bold = false;
  bool blink = false;
};

inline std::vector<ScreenCell> ParseRow(const std::string& row) {
  std::vector<ScreenCell> cells;
  ScreenCell pen;
  for (size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      size_t end = row.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      // A sequence with no final letter ends the row, and nothing after it becomes a cell.
      if (end == std::string::npos) break;
      if (row[end] == 'm') {
        std::vector<int> params;
        std::string body = row.substr(i + 2, end - i - 2);
        // A bare "ESC[m" counts as a reset.
        if (body.empty()) body = "0";
        size_t start = 0;
        while (start <= body.size()) {
          size_t semi = body.find(';', start);
          std::string part = body.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
          // Empty parameters, as in "1;;31", count as 0, which resets the pen.
          params.push_back(part.empty() ? 0 : std::stoi(part));
          if (semi == std::string::npos) break;
          start = semi + 1;
        }
        for (size_t p = 0; p < params.size(); ++p) {
          int v = params[p];
          if (v == 0) pen = ScreenCell{};
          else if (v == 1) pen.bold = true;
          else if (v == 5) pen.blink = true;
          else if (v == 22) pen.bold = false;
          else if (v == 25) pen.blink = false;
          else if (v >= 30 && v <= 37) pen.fg = v - 30;
          else if (v == 39) pen.fg = -1;
          else if (v >= 40 && v <= 47) pen.bg = v - 40;
          else if (v == 49) pen.bg = -1;
          else if (v >= 90 && v <= 97) pen.fg = v - 90 + 8;
          else if (v >= 100 && v <= 107) pen.bg = v - 100 + 8;
          else if ((v == 38 || v == 48) && p + 2 < params.size() && params[p + 1] == 5) {
            (v == 38 ? pen.fg : pen.bg) = params[p + 2];
            // Skips the 5 and the index, so "38;5;196" sets fg to 196.
            p += 2;
          }
        }
      }
      // Sequences that are not 'm', such as cursor moves, leave no cell.
      i = end + 1;
      continue;
    }
    size_t len = 1;
    unsigned char c = row[i];
    // A lead byte of 0xE2 gives 3 bytes, so "═" is one cell.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    ScreenCell cell = pen;
    cell.glyph = row.substr(i, len);
    cells.push_back(cell);
    i += len;
  }
  return cells;
}

}  // namespace e2e
