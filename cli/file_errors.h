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

// A folder with neither a catalogue nor settings: every command says so in
// these words, naming what starts one; the exit status of trouble.
int NoCatalogue(Io io, const Folder& folder);
// True when `folder` has neither GIF.CAT nor GIF.CFG, in any case of their names.
bool HasNoCatalogue(const Folder& folder);

}  // namespace cli
