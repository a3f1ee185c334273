#pragma once
// Writing PICTDEX.API and PICTDEX.HLP in the formats the readers take: used by
// the resource compiler and by tests that need hand-made files.
#include <map>
#include <stdexcept>

#include "resources/model.h"

namespace resources {

// Contents that the file formats cannot hold (a resource past the first
// 65,535 bytes, a menu of more than 45 items, a caption over 20 bytes, cells
// that do not match the contents size, ...) are refused with this.
struct WriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ApiContents {
  std::map<int, MenuSettings> menuSettings;   // section 5, by resource number
  std::map<int, Menu> menus;                  // section 3
  std::map<int, Form> forms;                  // section 1
};

std::vector<uint8_t> WriteApi(const ApiContents& contents);

// Topics 0..T-1 by number; a missing number is filled with topic 0, which
// must exist.
std::vector<uint8_t> WriteHelp(const std::map<int, Topic>& topics);

// One topic as it stands in its own file (file mode other than 0). The
// header's contents size decides the cells: chars and attrs must hold
// CutContentRows(rows, columns) x columns cells; the title and stream lengths
// in the header are taken from the data.
std::vector<uint8_t> WriteTopic(const Topic& topic);

// Run-length coding of one stream with its escape byte (136 attributes, 28 characters).
std::vector<uint8_t> EncodeRle(std::span<const uint8_t> cells, uint8_t escape);

}  // namespace resources
