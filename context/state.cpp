/*
 * Maps SettingsRecord's cells onto its 67 bytes: four blank-padded text cells at offsets 0, 30, 41
 * and 52, then two little-endian 16-bit integers at 63 and 65. Each accessor checks the cell
 * number first and throws out_of_range outside 1-4 or 5-6.
 */
#include "context/state.h"

#include <algorithm>
#include <stdexcept>

namespace context {
namespace {

struct TextCell {
  size_t offset, width;
};
constexpr std::array<TextCell, 4> kTextCellLayout{{{0, 30}, {30, 11}, {41, 11}, {52, 11}}};
constexpr std::array<size_t, 2> kIntegerOffsets{63, 65};

const TextCell& TextCellAt(int cell) {
  if (cell < 1 || cell > SettingsRecord::kTextCells) throw std::out_of_range("settings record text cell");
  return kTextCellLayout[cell - 1];
}

size_t IntegerOffset(int cell) {
  if (cell < 5 || cell > 6) throw std::out_of_range("settings record integer cell");
  return kIntegerOffsets[cell - 5];
}

}  // namespace

SettingsRecord::SettingsRecord() {
  // A new record holds blanks in all four text cells; the integers stay zero.
  for (int cell = 1; cell <= kTextCells; ++cell) SetText(cell, "");
}

std::string SettingsRecord::Text(int cell) const {
  const TextCell& c = TextCellAt(cell);
  return std::string(bytes.begin() + c.offset, bytes.begin() + c.offset + c.width);
}

void SettingsRecord::SetText(int cell, std::string_view text) {
  const TextCell& c = TextCellAt(cell);
  std::string fixed(text.substr(0, c.width));
  fixed.resize(c.width, ' ');
  std::copy(fixed.begin(), fixed.end(), bytes.begin() + c.offset);
}

int16_t SettingsRecord::Integer(int cell) const {
  size_t at = IntegerOffset(cell);
  // Low byte first: bytes 0x34 and 0x12 read as 0x1234, and 0xFF and 0xFF read as -1.
  return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void SettingsRecord::SetInteger(int cell, int16_t value) {
  size_t at = IntegerOffset(cell);
  auto bits = static_cast<uint16_t>(value);
  bytes[at] = static_cast<uint8_t>(bits & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace context
