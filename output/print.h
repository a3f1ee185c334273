#pragma once
// The printed catalogue: the printer check, the print screen and its jobs.
#include "context/context.h"

namespace output {

// Asks until LPT1 is ready or the user gives up; sets PrinterOnLine.
void CheckPrinter(context::Context& ctx);

// The command of the main menu: the print screen, from which each press of
// the print button prints the whole catalogue.
void PrintCatalogue(context::Context& ctx);

// One print job: the set-up characters, then the catalogue's pages, read
// from the catalogue file a page at a time. Esc before a row of a full page
// ends it there. LPT1 must be ready.
void PrintJob(context::Context& ctx);

}  // namespace output
