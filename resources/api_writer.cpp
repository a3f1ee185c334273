// Writing PICTDEX.API: a text header, the directory of sections 1 to 5, then
// every resource behind one integer that the loaders skip.
#include <string>

#include "resources/byte_writer.h"
#include "resources/writer.h"

namespace resources {
namespace {

// kHeaderText is blank-padded to kHeaderSize bytes. With the unused integer after it, the section
// count lands at byte 84 and the counts at 86, which is where the reader looks.
constexpr std::string_view kHeaderText = "PICTDEX menus and forms";
constexpr size_t kHeaderSize = 82;
constexpr int kSections = 5;
// A position is one unsigned 16-bit word, so no body can start beyond it.
constexpr size_t kMaxPosition = 0xFFFF;
// Lengths and resource numbers are stored as signed 16-bit words. Above this value they would read
// back negative, and the reader treats that as damage.
constexpr int kMaxInt16 = 0x7FFF;

void PutMenuSettings(ByteWriter& out, const MenuSettings& settings) {
  for (int16_t word : settings.words) out.I16(word);
}

void PutMenu(ByteWriter& out, const Menu& menu) {
  // The reader takes items 0 through the stored count, so a menu without item 0 could not be read
  // back.
  if (menu.items.empty()) throw WriteError("a menu needs its item 0");
  if (menu.Count() > kMaxMenuItems) throw WriteError("a menu holds at most 45 items");
  if (menu.width < 0) throw WriteError("a menu's width cannot be negative");
  out.I16(static_cast<int16_t>(menu.Count()));
  out.I16(menu.width);
  for (const MenuItem& item : menu.items) {
    if (item.text.size() > kMaxInt16) throw WriteError("a menu item's text is too long");
    out.U8(item.kind);
    out.I16(item.helpTopic);
    out.U8(item.hotKey);
    out.I16(static_cast<int16_t>(item.text.size()));
    out.Text(item.text, item.text.size());
  }
}

void PutForm(ByteWriter& out, const Form& form) {
  if (form.fields.size() > kMaxFormFields) throw WriteError("a form holds at most 64 fields");
  out.I16(static_cast<int16_t>(form.fields.size()));
  for (const FieldRecord& f : form.fields) {
    // Checked here because Text would otherwise cut a longer caption silently to kCaptionSize
    // bytes.
    if (f.caption.size() > kCaptionSize) throw WriteError("a field caption holds at most 20 bytes");
    out.Text(f.caption, kCaptionSize);
    out.U8(f.hotKey);
    for (int16_t word : {f.row, f.column, f.width, f.decimals, f.attr, f.focusAttr, f.helpTopic, f.group,
                         f.kind, f.valueType, f.listFirst, f.fieldNumber, f.window, f.state, f.workFlag,
                         f.offset, f.size})
      out.I16(word);
  }
}

// The resources of one section by number, each already written as a body;
// numbers without a resource stay empty and get pointer 0.
using Section = std::map<int, std::vector<uint8_t>>;

template <class T, class Put>
Section Bodies(const std::map<int, T>& resources, Put put) {
  Section section;
  for (const auto& [number, resource] : resources) {
    if (number < 1 || number > kMaxInt16) throw WriteError("resource number out of range: " + std::to_string(number));
    ByteWriter body;
    put(body, resource);
    section[number] = std::move(body.Bytes());
  }
  return section;
}

}  // namespace

std::vector<uint8_t> WriteApi(const ApiContents& contents) {
  std::map<int, Section> sections;
  sections[kSectionForm] = Bodies(contents.forms, PutForm);
  sections[kSectionMenu] = Bodies(contents.menus, PutMenu);
  sections[kSectionMenuSettings] = Bodies(contents.menuSettings, PutMenuSettings);

  ByteWriter out;
  out.Text(kHeaderText, kHeaderSize);
  out.I16(0);  // not used by the loaders
  out.I16(kSections);
  // A section's count is its highest resource number, not how many it holds. Numbers in between
  // keep pointer 0, which the reader reports as not found.
  for (int s = 1; s <= kSections; ++s)
    out.I16(static_cast<int16_t>(sections[s].empty() ? 0 : sections[s].rbegin()->first));

  // Pointers for every number of every section, filled in as bodies follow.
  std::map<std::pair<int, int>, size_t> pointerAt;
  for (int s = 1; s <= kSections; ++s) {
    const int count = sections[s].empty() ? 0 : sections[s].rbegin()->first;
    for (int r = 1; r <= count; ++r) {
      pointerAt[{s, r}] = out.Size();
      out.U16(0);
    }
  }
  // Sections come in ascending order, including the empty ones that operator[] inserted above,
  // which add no bodies.
  for (const auto& [s, section] : sections) {
    for (const auto& [r, body] : section) {
      // Example: a body written when the image is 1000 bytes long gets position 1001. The reader
      // subtracts 1 and skips the 2-byte integer, reaching 1002, where Append puts the body.
      const size_t position = out.Size() + 1;  // positions count from 1
      // A throw abandons the whole image, so no partly patched file is returned.
      if (position > kMaxPosition) throw WriteError("resources do not fit in the first 65,535 bytes");
      out.PatchU16(pointerAt.at({s, r}), static_cast<uint16_t>(position));
      out.I16(0);  // skipped by the loaders
      out.Append(body);
    }
  }
  return std::move(out.Bytes());
}

}  // namespace resources
