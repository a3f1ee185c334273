/*
 * Reads TOML sources strictly: each accessor looks up a key, checks its type and range, and on any
 * problem calls Fail with the file and line of the offending node, or of the enclosing table when
 * the key is absent. The optional accessors test Has first and return the fallback untouched, so
 * only keys that are present get validated. AllowOnly rejects keys outside a given list. TablesOf
 * wraps the tables of an array as TableReaders that share one file name. A TableReader keeps a
 * reference to its table, so the parsed table must outlive the reader.
 */
#include "tools/pictdexrc/toml_source.h"

#include <algorithm>

#include "resources/cp437.h"

namespace pictdexrc {

using resources::Cp437Text;
using resources::Utf8ToCp437;

toml::table ParseTomlFile(const std::filesystem::path& path) {
  try {
    // toml::parse_file reports a syntax fault by throwing parse_error, whose source position gives
    // the line that Fail reports.
    return toml::parse_file(path.string());
  } catch (const toml::parse_error& e) {
    Fail({path.string(), static_cast<int>(e.source().begin.line)}, std::string(e.description()));
  }
}

Origin OriginOf(const toml::node& node, const std::string& file) {
  return {file, static_cast<int>(node.source().begin.line)};
}

const toml::node& TableReader::Node(std::string_view key) const {
  const toml::node* node = table_.get(key);
  // An absent key has no node of its own, so the fault points at the line of the table that should
  // have held it.
  if (node == nullptr) Fail(Where(), "\"" + std::string(key) + "\" is missing");
  return *node;
}

// Falls back to the table's line when the key is absent, so a fault always carries some position.
Origin TableReader::WhereKey(std::string_view key) const {
  const toml::node* node = table_.get(key);
  return node != nullptr ? OriginOf(*node, file_) : Where();
}

int TableReader::Int(std::string_view key, int lo, int hi) const {
  const toml::node& node = Node(key);
  const auto value = node.value<int64_t>();
  // Both the type and the conversion are tested, so only a TOML integer passes.
  if (!node.is_integer() || !value) Fail(WhereKey(key), "\"" + std::string(key) + "\" must be a whole number");
  // The bounds are inclusive: with lo 1 and hi 99, the value 100 fails with "is 100, outside
  // 1..99". Passing this check is what makes the cast to int below lossless.
  if (*value < lo || *value > hi) {
    Fail(WhereKey(key), "\"" + std::string(key) + "\" is " + std::to_string(*value) + ", outside " +
                            std::to_string(lo) + ".." + std::to_string(hi));
  }
  return static_cast<int>(*value);
}

int TableReader::IntOr(std::string_view key, int fallback, int lo, int hi) const {
  // The fallback is returned as given and is not checked against lo and hi.
  return Has(key) ? Int(key, lo, hi) : fallback;
}

bool TableReader::BoolOr(std::string_view key, bool fallback) const {
  if (!Has(key)) return fallback;
  const toml::node& node = Node(key);
  if (!node.is_boolean()) Fail(WhereKey(key), "\"" + std::string(key) + "\" must be true or false");
  // The dereference is sound because is_boolean was checked just above.
  return *node.value<bool>();
}

std::string TableReader::Text(std::string_view key) const {
  const toml::node& node = Node(key);
  if (!node.is_string()) Fail(WhereKey(key), "\"" + std::string(key) + "\" must be a text in quotes");
  return *node.value<std::string>();
}

std::string TableReader::TextOr(std::string_view key, std::string fallback) const {
  return Has(key) ? Text(key) : fallback;
}

std::string TableReader::NameOr(std::string_view key) const {
  if (!Has(key)) return {};
  const std::string name = Text(key);
  // "ReadVolume" passes, while "readVolume", "Read_Volume" and an empty text fail. An absent key
  // returns empty earlier.
  const bool good = !name.empty() && std::isupper(static_cast<unsigned char>(name[0])) &&
                    std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  if (!good) Fail(WhereKey(key), "name \"" + name + "\" must be a capital followed by letters and digits");
  return name;
}

std::string TableReader::Cp437(std::string_view key, size_t maxBytes) const {
  const Cp437Text text = Utf8ToCp437(Text(key));
  if (!text.ok) {
    Fail(WhereKey(key), "\"" + std::string(key) + "\": character " + std::to_string(text.badColumn) + " " +
                            text.problem);
  }
  // The length is measured after conversion, so maxBytes limits the code page 437 bytes and not
  // the UTF-8 input.
  if (text.bytes.size() > maxBytes) {
    Fail(WhereKey(key), "\"" + std::string(key) + "\" is " + std::to_string(text.bytes.size()) +
                            " characters long, at most " + std::to_string(maxBytes) + " fit");
  }
  return text.bytes;
}

std::string TableReader::Cp437Or(std::string_view key, size_t maxBytes, std::string fallback) const {
  return Has(key) ? Cp437(key, maxBytes) : fallback;
}

const toml::table* TableReader::SubTable(std::string_view key) const {
  if (!Has(key)) return nullptr;
  const toml::node& node = Node(key);
  if (!node.is_table()) Fail(WhereKey(key), "\"" + std::string(key) + "\" must be a table");
  return node.as_table();
}

const toml::array* TableReader::Array(std::string_view key) const {
  if (!Has(key)) return nullptr;
  const toml::node& node = Node(key);
  if (!node.is_array()) Fail(WhereKey(key), "\"" + std::string(key) + "\" must be a list in [ ]");
  return node.as_array();
}

void TableReader::AllowOnly(std::initializer_list<std::string_view> keys) const {
  for (const auto& [key, node] : table_) {
    if (std::find(keys.begin(), keys.end(), key.str()) == keys.end()) {
      Fail(OriginOf(node, file_), "unknown key \"" + std::string(key.str()) + "\"");
    }
  }
}

std::vector<TableReader> TablesOf(const toml::array& array, const std::string& file, const Origin& where,
                                  std::string_view what) {
  std::vector<TableReader> tables;
  for (const toml::node& node : array) {
    if (!node.is_table()) Fail(node.source().begin.line ? OriginOf(node, file) : where,
                               std::string(what) + " must be a table { ... }");
    // Each reader refers to a table inside `array`, so the array must outlive the returned vector.
    tables.emplace_back(*node.as_table(), file);
  }
  return tables;
}

}  // namespace pictdexrc
