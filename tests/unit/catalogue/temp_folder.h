#pragma once
// A fresh catalogue folder per test, with raw file access beside the DOS
// layer, and an error callback that records the error numbers it sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/files.h"
#include "dos/dos.h"
#include "support/fixture.h"

namespace catalogue::testing_support {

// Thrown by the recording callback so that the failing operation is given up.
struct Abandoned {
  int number;
};

using testsupport::TempFolder;

// The bytes the program writes for these texts, one quoted line each.
inline std::string Quoted(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += "\"" + t + "\"\r\n";
  return out;
}

// One start of the program on the folder: its DOS layer and file operations.
class Session {
 public:
  explicit Session(const std::filesystem::path& folder)
      : dos(folder,
            [this](int number) {
              errors.push_back(number);
              throw Abandoned{number};
            }),
        files(dos) {}
  // Every item of a file, read to its end as the program reads files.
  std::vector<std::string> Items(std::string_view name) {
    int handle = files.Open(name, dos::OpenMode::Input);
    std::vector<std::string> items;
    while (!files.AtEnd(handle)) items.push_back(files.ReadItem(handle));
    files.Close(handle);
    return items;
  }

  dos::Dos dos;
  CatalogueFiles files;
  std::vector<int> errors;
};

}  // namespace catalogue::testing_support
