#pragma once
// Failures of the catalogue files as the command line reports them: the
// file's name and what went wrong, from the DOS layer's error number.
#include <string>
#include <string_view>

#include "cli/commands.h"

namespace cli {

std::string DosErrorText(int number);

// Says so on err; the exit status of trouble.
int FileError(Io io, std::string_view name, int dosError);

}  // namespace cli
