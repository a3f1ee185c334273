// Reading PICTDEX.API. The directory gives each resource's position; the body
// parsers trust nothing in the file: a count or length that does not fit the
// bytes, or breaks a limit of the kit's tables, makes the resource not found.
#include "resources/api_reader.h"

#include "resources/byte_reader.h"

namespace resources {
namespace {

using FileBytes = std::optional<std::vector<uint8_t>>;

constexpr size_t kSectionCountOffset = 84;
constexpr size_t kCountsOffset = 86;
constexpr int kMaxSections = 64;

// Where the body of resource `resource` of `section` begins, or nothing when
// the directory does not hold it or is damaged. Resource 0 names a file
// without a directory whose body starts at the first byte.
std::optional<size_t> FindBody(std::span<const uint8_t> file, int section, int resource) {
  if (resource < 0) return std::nullopt;
  if (resource == 0) return 0;

  ByteReader in(file, kSectionCountOffset);
  const int n = in.I16();
  if (!in.Ok() || n < 0 || n > kMaxSections || section < 1 || section > n) return std::nullopt;

  int count = 0;
  size_t before = 0, total = 0;  // pointers of earlier sections; of all sections
  for (int s = 1; s <= n; ++s) {
    const int c = in.I16();
    if (c < 0) return std::nullopt;
    if (s < section) before += static_cast<size_t>(c);
    if (s == section) count = c;
    total += static_cast<size_t>(c);
  }
  const size_t pointers = kCountsOffset + 2 * static_cast<size_t>(n);
  if (!in.Ok() || pointers + 2 * total > file.size() || resource > count) return std::nullopt;

  in.Seek(pointers + 2 * (before + static_cast<size_t>(resource) - 1));
  const uint16_t position = in.U16();
  if (!in.Ok() || position == 0) return std::nullopt;
  // A position counts from 1; the body follows one skipped integer.
  const size_t body = static_cast<size_t>(position) - 1 + 2;
  if (body > file.size()) return std::nullopt;
  return body;
}

std::optional<MenuSettings> ParseMenuSettings(ByteReader& in) {
  MenuSettings settings;
  for (auto& word : settings.words) word = in.I16();
  if (!in.Ok()) return std::nullopt;
  return settings;
}

std::optional<Menu> ParseMenu(ByteReader& in) {
  const int count = in.I16();
  Menu menu;
  menu.width = in.I16();
  if (!in.Ok() || count < 0 || count > kMaxMenuItems || menu.width < 0) return std::nullopt;
  for (int i = 0; i <= count; ++i) {
    MenuItem item;
    item.kind = in.U8();
    item.helpTopic = in.I16();
    item.hotKey = in.U8();
    const int length = in.I16();
    if (length < 0) return std::nullopt;
    auto text = in.Take(static_cast<size_t>(length));
    if (!in.Ok()) return std::nullopt;
    item.text.assign(text.begin(), text.end());
    menu.items.push_back(std::move(item));
  }
  return menu;
}

std::optional<std::vector<Menu>> ParseMenuSet(ByteReader& in) {
  const int count = in.I16();
  if (!in.Ok() || count < 0) return std::nullopt;
  std::vector<Menu> menus;
  for (int m = 0; m < count; ++m) {
    auto menu = ParseMenu(in);
    if (!menu) return std::nullopt;
    menus.push_back(std::move(*menu));
  }
  return menus;
}

FieldRecord ParseField(ByteReader& in) {
  FieldRecord f;
  auto caption = in.Take(kCaptionSize);
  f.caption.assign(caption.begin(), caption.end());
  f.hotKey = in.U8();
  for (int16_t* word : {&f.row, &f.column, &f.width, &f.decimals, &f.attr, &f.focusAttr, &f.helpTopic,
                        &f.group, &f.kind, &f.valueType, &f.listFirst, &f.fieldNumber, &f.window,
                        &f.state, &f.workFlag, &f.offset, &f.size})
    *word = in.I16();
  return f;
}

std::optional<Form> ParseForm(ByteReader& in) {
  const int count = in.I16();
  if (!in.Ok() || count < 0 || count > kMaxFormFields) return std::nullopt;
  if (in.Remaining() < kFieldRecordSize * static_cast<size_t>(count)) return std::nullopt;
  Form form;
  for (int k = 0; k < count; ++k) form.fields.push_back(ParseField(in));
  if (!in.Ok()) return std::nullopt;
  return form;
}

template <class T, class Parse>
Loaded<T> Load(const FileBytes& file, int section, int resource, Parse parse) {
  Loaded<T> loaded;
  if (!file) {
    loaded.error = kLoadFileMissing;
    return loaded;
  }
  const auto body = FindBody(*file, section, resource);
  if (!body) {
    loaded.error = kLoadNotFound;
    return loaded;
  }
  ByteReader in(*file, *body);
  loaded.value = parse(in);
  if (!loaded.value) loaded.error = kLoadNotFound;
  return loaded;
}

}  // namespace

Loaded<MenuSettings> ReadMenuSettings(const FileBytes& file, int resource) {
  return Load<MenuSettings>(file, kSectionMenuSettings, resource, ParseMenuSettings);
}

Loaded<Menu> ReadMenu(const FileBytes& file, int resource) {
  return Load<Menu>(file, kSectionMenu, resource, ParseMenu);
}

Loaded<std::vector<Menu>> ReadMenuSet(const FileBytes& file, int resource) {
  return Load<std::vector<Menu>>(file, kSectionMenuSet, resource, ParseMenuSet);
}

Loaded<Form> ReadForm(const FileBytes& file, int resource) {
  return Load<Form>(file, kSectionForm, resource, ParseForm);
}

}  // namespace resources
