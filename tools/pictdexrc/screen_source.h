#pragma once
// res/screens/NN.toml with NN.txt and NN.colours: a command screen of the
// help file drawn as text art, with a colour map of one letter per cell.
#include <filesystem>

#include "resources/model.h"
#include "tools/pictdexrc/fault.h"

namespace pictdexrc {

struct ScreenSource {
  int number = 0;               // the topic number
  std::string name;             // the program's name for it, empty: none
  resources::Topic topic;       // header, title and contents (rows x columns cells)
  Origin where;                 // the .toml
  std::string artFile;          // the .txt, for faults about its cells
  Faults faults;                // art that does not fit is cut and reported here
};

ScreenSource LoadScreen(const std::filesystem::path& tomlPath);

// Rows and columns inside the frame of a window of the given size.
constexpr int Interior(int outer) { return outer - 2; }

// A window of rows x columns at row, column (frame included) fits the screen
// above the status line, with room for its shadow. Empty when it does.
std::string WindowFitProblem(int row, int column, int rows, int columns, int shadow);

}  // namespace pictdexrc
