#pragma once
// A fresh folder per test and a Dos on it whose error callback records the
// numbers and unwinds, as the program's handler does when it gives up.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "support/fixture.h"

namespace dos_test {

struct Unwound {
  int number;
};

using testsupport::TempFolder;

class DosTest : public ::testing::Test {
 protected:
  DosTest()
      : dos(folder.Path(), [this](int n) {
          errors.push_back(n);
          throw Unwound{n};
        }) {}
  TempFolder folder;
  dos::Dos dos;
  std::vector<int> errors;
};

}  // namespace dos_test
