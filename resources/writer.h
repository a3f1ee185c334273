#pragma once
// Writing PICTDEX.API and PICTDEX.HLP in the formats the readers take: used by
// the resource compiler and by tests that need hand-made files.
#include <map>

#include "resources/model.h"

namespace resources {

struct ApiContents {
  std::map<int, MenuSettings> menuSettings;   // section 5, by resource number
  std::map<int, Menu> menus;                  // section 3
  std::map<int, Form> forms;                  // section 1
};

std::vector<uint8_t> WriteApi(const ApiContents& contents);

// Topics 0..T-1 by number; a missing number is filled with topic 0.
std::vector<uint8_t> WriteHelp(const std::map<int, Topic>& topics);

// One topic as it stands in its own file (file mode other than 0).
std::vector<uint8_t> WriteTopic(const Topic& topic);

// Run-length coding of one stream with its escape byte (136 attributes, 28 characters).
std::vector<uint8_t> EncodeRle(std::span<const uint8_t> cells, uint8_t escape);

}  // namespace resources
