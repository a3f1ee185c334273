#pragma once
// Reading PICTDEX.API: the directory and sections 1, 2, 3 and 5. Every count,
// length and pointer is checked against the bytes: a damaged file loads
// nothing and reports kLoadNotFound, never reading outside the buffer. Limits
// of the kit's tables count as damage too: more than 64 sections, a menu of
// more than 45 items or with a negative width, a form of more than 64 fields.
// Resource number 0 reads a bare body from the first byte, negative ones are
// not found.
#include <span>
#include <variant>

#include "resources/model.h"

namespace resources {

template <class T>
struct Loaded {
  int error = kLoadOk;           // kLoadOk, kLoadFileMissing or kLoadNotFound
  std::optional<T> value;
};

// `file` is nullopt when the file does not exist.
Loaded<MenuSettings> ReadMenuSettings(const std::optional<std::vector<uint8_t>>& file, int resource);
Loaded<Menu> ReadMenu(const std::optional<std::vector<uint8_t>>& file, int resource);
Loaded<std::vector<Menu>> ReadMenuSet(const std::optional<std::vector<uint8_t>>& file, int resource);
Loaded<Form> ReadForm(const std::optional<std::vector<uint8_t>>& file, int resource);

}  // namespace resources
