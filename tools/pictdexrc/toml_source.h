#pragma once
// Reading the TOML sources strictly: every value is checked for its type and
// range, and a key the compiler does not know is a fault (a misspelt key
// would otherwise be silently ignored). Faults carry file and line.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <toml++/toml.h>

#include "tools/pictdexrc/fault.h"

namespace pictdexrc {

// Parses a TOML file; a syntax fault becomes a SourceError at its line.
toml::table ParseTomlFile(const std::filesystem::path& path);

Origin OriginOf(const toml::node& node, const std::string& file);

class TableReader {
 public:
  TableReader(const toml::table& table, std::string file) : table_(table), file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  Origin Where() const { return OriginOf(table_, file_); }
  Origin WhereKey(std::string_view key) const;
  bool Has(std::string_view key) const { return table_.contains(key); }

  int Int(std::string_view key, int lo, int hi) const;
  int IntOr(std::string_view key, int fallback, int lo, int hi) const;
  bool BoolOr(std::string_view key, bool fallback) const;
  std::string Text(std::string_view key) const;
  std::string TextOr(std::string_view key, std::string fallback) const;
  // A text converted to code page 437 bytes, at most maxBytes long.
  std::string Cp437(std::string_view key, size_t maxBytes) const;
  std::string Cp437Or(std::string_view key, size_t maxBytes, std::string fallback) const;
  // The name the program knows an item by ("ReadVolume"): a capital, then
  // letters and digits, as it becomes a name in the generated contract. Empty
  // when absent.
  std::string NameOr(std::string_view key) const;
  const toml::table* SubTable(std::string_view key) const;     // nullptr when absent
  const toml::array* Array(std::string_view key) const;        // nullptr when absent

  void AllowOnly(std::initializer_list<std::string_view> keys) const;

 private:
  const toml::node& Node(std::string_view key) const;
  const toml::table& table_;
  std::string file_;
};

// The elements of an array that must all be tables (inline or not).
std::vector<TableReader> TablesOf(const toml::array& array, const std::string& file,
                                  const Origin& where, std::string_view what);

}  // namespace pictdexrc
