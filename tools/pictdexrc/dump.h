#pragma once
// A compiled resource or help file back as text a person can read: every
// resource the directory lists, read through the program's own readers, so a
// dump shows what the program will see.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pictdexrc {

enum class FileKind { kApi, kHelp };

// By the name's extension (.API, .HLP in any case); nullopt when neither.
std::optional<FileKind> KindOfFile(const std::string& name);

std::string DumpApi(const std::vector<uint8_t>& bytes);
std::string DumpHelp(const std::vector<uint8_t>& bytes);

}  // namespace pictdexrc
